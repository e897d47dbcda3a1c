// The player's progress and the current position in the game, and the one owner
// of their persistence: every settings key of the game is spelt here and nowhere
// else.
//
// Decisions:
// - Each persisted integer is mirrored in a plain global of the same name as its
//   settings key, written through its own settings handle the moment it changes
//   (the store itself while a handle is still null, so a value is never lost).
//   persisted_values() lists them once, for the launch, the host's dump and tests.
// - Unlocks live only in the store and are read into caches by the screens that
//   show them. The position globals are never persisted.
// - Writes never flush; the launch and the unlock reads flush before each read.
#pragma once

#include <string>
#include <vector>

#include "platform/settings_store.h"

using settings_handle = platform::settings_store*;

// --- coins and hints ---
inline int coin_store = 0;
inline int hint_store = 5;
inline settings_handle coin_store_default = nullptr;
inline settings_handle hint_store_default = nullptr;

// --- star fills: three per scene, case 1..6, scene 1..4, star 1..3 ---
inline int star_fills[6][4][3] = {};
inline settings_handle star_fill_handles[6][4][3] = {};
// Case 1..6, scene 1..4, star 1..3. Outside those a scratch cell, which no name
// shares, so a bad index never writes over another scene's stars.
int& star_fill(int case_no, int scene, int star);
settings_handle& star_fill_handle(int case_no, int scene, int star);
// The settings key, which is also the global's name ("case_4_star_2_manage_3").
std::string star_fill_key(int case_no, int scene, int star);
// The handle's name ("case_6_progress_4_star_3_store").
std::string star_fill_handle_name(int case_no, int scene, int star);

// The names the game uses for the cells above, from one row per scene: case and
// scene (0-based), the key's prefix and the handle's prefix. Each row names its
// three stars, e.g. star_3_manage_1 and progress_3_star_1_store; a macro because
// names cannot be made any other way.
#define VELKRIN_STAR_FILL_SCENES(X)           \
  X(0, 0, star_, progress_)                   \
  X(0, 1, star_2_, progress_2_)               \
  X(0, 2, star_3_, progress_3_)               \
  X(0, 3, star_4_, progress_4_)               \
  X(1, 0, case_2_star_, case_2_progress_)     \
  X(1, 1, case_2_star_2_, case_2_progress_2_) \
  X(1, 2, case_2_star_3_, case_2_progress_3_) \
  X(1, 3, case_2_star_4_, case_2_progress_4_) \
  X(2, 0, case_3_star_, case_3_progress_)     \
  X(2, 1, case_3_star_2_, case_3_progress_2_) \
  X(2, 2, case_3_star_3_, case_3_progress_3_) \
  X(2, 3, case_3_star_4_, case_3_progress_4_) \
  X(3, 0, case_4_star_, case_4_progress_)     \
  X(3, 1, case_4_star_2_, case_4_progress_2_) \
  X(3, 2, case_4_star_3_, case_4_progress_3_) \
  X(3, 3, case_4_star_4_, case_4_progress_4_) \
  X(4, 0, case_5_star_, case_5_progress_)     \
  X(4, 1, case_5_star_2_, case_5_progress_2_) \
  X(4, 2, case_5_star_3_, case_5_progress_3_) \
  X(4, 3, case_5_star_4_, case_5_progress_4_) \
  X(5, 0, case_6_star_, case_6_progress_)     \
  X(5, 1, case_6_star_2_, case_6_progress_2_) \
  X(5, 2, case_6_star_3_, case_6_progress_3_) \
  X(5, 3, case_6_star_4_, case_6_progress_4_)

#define VELKRIN_STAR_FILL_NAMES(c, l, key, handle)                           \
  inline int& key##manage_1 = star_fills[c][l][0];                           \
  inline int& key##manage_2 = star_fills[c][l][1];                           \
  inline int& key##manage_3 = star_fills[c][l][2];                           \
  inline settings_handle& handle##star_1_store = star_fill_handles[c][l][0]; \
  inline settings_handle& handle##star_2_store = star_fill_handles[c][l][1]; \
  inline settings_handle& handle##star_3_store = star_fill_handles[c][l][2];
VELKRIN_STAR_FILL_SCENES(VELKRIN_STAR_FILL_NAMES)
#undef VELKRIN_STAR_FILL_NAMES

// --- unlock caches and handle arrays, indexed by scene (2..4) or case (2..6) ---
inline bool level_open[5] = {};
inline bool case_2_level_open[5] = {};
inline bool case_3_level_open[5] = {};
inline bool case_4_level_open[5] = {};
inline bool case_5_level_open[5] = {};
inline bool case_6_level_open[5] = {};
inline bool level_screen_lock_open[7] = {};
inline settings_handle level_lock[5] = {};
inline settings_handle case_2_level_lock[5] = {};
inline settings_handle case_3_level_lock[5] = {};
inline settings_handle case_4_level_lock[5] = {};
inline settings_handle case_5_level_lock[5] = {};
inline settings_handle case_6_level_lock[5] = {};
inline settings_handle level_screen_lock[7] = {};
// The cache and the handle array of case 1..6 (five entries); null for any other case.
bool* level_open_of_case(int case_no);
settings_handle* level_lock_of_case(int case_no);
// "level%d" for case 1, "case_C_level%d" for the others; null for any other case.
const char* scene_unlock_format(int case_no);

// --- persistence ---

// One persisted integer: its key (also its global's name), its global, its handle
// and the value the global starts with.
struct persisted_value {
  std::string key;
  int* global = nullptr;
  settings_handle* handle = nullptr;
  int start = 0;
};
// Coins, hints, then the 72 star fills in case, scene and star order.
const std::vector<persisted_value>& persisted_values();

// The launch's read: for each persisted value, its handle takes the store, the
// store is flushed, and the global reads its key with its own value as default.
void load_progress();

// Each stores its global(s) under its key(s), no flush.
void save_coins();
void save_hints();
void save_star_fills(int case_no, int scene);  // the scene's three; nothing outside 1..6, 1..4

// Read a key again with the global's value as default, no flush; the global takes
// the result, which is answered.
int reread_coins();
int reread_hints();
void reread_star_fills(int case_no);  // the case's twelve

// "level2" ... "level4", "case_2_level2" ... "case_6_level4"; empty outside case
// 1..6, scene 2..4.
std::string scene_unlock_key(int case_no, int scene);
// "level_screen_lock_open2" ... "level_screen_lock_open6"; empty outside 2..6.
std::string case_unlock_key(int case_no);
// Stores true through the case's handle array (element scene), no flush.
void store_scene_unlock(int case_no, int scene);
// Stores true through level_screen_lock[case_no], no flush.
void store_case_unlock(int case_no);
// Scenes 2..4 of the case: the handle takes the store, the store is flushed and
// the unlock is read into the case's cache (default false).
void read_scene_unlocks(int case_no);
// The same for cases 2..6 into level_screen_lock_open.
void read_case_unlocks();

// --- position in the game ---
inline int CASE_1_OBJECT = 0;
inline int CASE_2_OBJECT = 0;
inline int CASE_3_OBJECT = 0;
inline int CASE_4_OBJECT = 0;
inline int CASE_5_OBJECT = 0;
inline int CASE_6_OBJECT = 0;
inline int NEXT_HINT_BLINK = 0;
inline int hint_pointer = 0;
inline int open_check = 0;
inline bool evidence_fail = false;
// The device screen's height in pixels, taken at launch before the design resolution.
inline float Device_Resosultion_Height = 0;

// The selector of case 1..6; a scratch cell for any other case.
int& case_selector(int case_no);

// The current crime scene: the first case whose selector holds 1..4.
struct scene_choice {
  int current_case = 0;   // 0: none
  int current_scene = 0;  // 1..4
  bool valid() const { return current_case != 0; }
};
scene_choice current_scene_choice();

// Every global back to its start value (tests).
void reset_progress_globals();
