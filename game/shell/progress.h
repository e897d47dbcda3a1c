// The player's progress and the current position in the game.
//
// Each persisted integer is mirrored in a plain global of the same name as its
// settings key, written through its own settings handle the moment it changes.
// Unlocks live only in the store and are read into caches by the screens that show
// them. The position globals are never persisted.
#pragma once

#include <string>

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
int& star_fill(int case_no, int scene, int star);
settings_handle& star_fill_handle(int case_no, int scene, int star);
// The settings key, which is also the global's name ("case_4_star_2_manage_3").
std::string star_fill_key(int case_no, int scene, int star);
// The handle's name ("case_6_progress_4_star_3_store").
std::string star_fill_handle_name(int case_no, int scene, int star);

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
// The cache and the handle array of case 1..6.
bool* level_open_of_case(int case_no);
settings_handle* level_lock_of_case(int case_no);
// "level%d" for case 1, "case_C_level%d" for the others.
const char* scene_unlock_format(int case_no);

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

// The selector of case 1..6.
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
