/*
 * Moves progress between plain globals and the settings store. One table ties each persisted
 * integer's key to its global, handle and start value; the launch read and the reset walk it, and
 * coins and hints are saved and reread through it. The star functions build the same keys from
 * case, scene and star instead. Unlocks stay out of the table: storing one writes the store alone,
 * and its cache changes when the unlocks are next read or reset.
 */
#include "game/shell/progress.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/format.h"

namespace {

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool valid_star(int case_no, int scene, int star) {
  return in_range(case_no, 1, 6) && in_range(scene, 1, 4) && in_range(star, 1, 3);
}

// "case_C_" for cases 2..6; case 1 has no prefix.
std::string case_prefix(int case_no) {
  return case_no == 1 ? std::string() : "case_" + std::to_string(case_no) + "_";
}

// "L_" for scenes 2..4; scene 1 has no part.
std::string scene_part(int scene) {
  return scene == 1 ? std::string() : std::to_string(scene) + "_";
}

// Out-of-range lookups land here; each lookup starts it afresh, so it reads as the
// start value and what is written into it is lost.
int scratch_int;
settings_handle scratch_handle;

constexpr const char* case_unlock_format = "level_screen_lock_open%d";

// The handle when the screens have set it, the store itself otherwise.
settings_handle writer(settings_handle h) { return h ? h : platform::settings_store::instance(); }

std::vector<persisted_value> make_persisted_values() {
  // Coins and hints must stay first and second, because coins_value and hints_value pick them by
  // index.
  std::vector<persisted_value> out{{"coin_store", &coin_store, &coin_store_default, 0},
                                   {"hint_store", &hint_store, &hint_store_default, 5}};
  // These bounds match valid_star, so no entry points at a scratch cell. 6 * 4 * 3 star fills and
  // the two above make 74 entries.
  for (int c = 1; c <= 6; ++c)
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s)
        out.push_back({star_fill_key(c, l, s), &star_fill(c, l, s), &star_fill_handle(c, l, s), 0});
  return out;
}

const persisted_value& coins_value() { return persisted_values()[0]; }
const persisted_value& hints_value() { return persisted_values()[1]; }

void save(const persisted_value& v) { writer(*v.handle)->set_integer(v.key, *v.global); }

// The global's current value is the default, so a key that was never stored leaves it unchanged.
int reread(const persisted_value& v) {
  *v.global = platform::settings_store::instance()->get_integer(v.key, *v.global);
  return *v.global;
}

}  // namespace

const std::vector<persisted_value>& persisted_values() {
  // Built on the first call and kept; the entries point at globals that live as long as the
  // program, so the pointers stay valid.
  static const std::vector<persisted_value> values = make_persisted_values();
  return values;
}

void load_progress() {
  // Setting the handle here makes later saves go through it. On a first launch nothing is stored,
  // so hint_store keeps its 5.
  for (const persisted_value& v : persisted_values()) {
    *v.handle = platform::settings_store::instance();
    (*v.handle)->flush();
    *v.global = (*v.handle)->get_integer(v.key, *v.global);
  }
}

void save_coins() { save(coins_value()); }
void save_hints() { save(hints_value()); }

void save_star_fills(int case_no, int scene) {
  // Star 1 is always in range, so this tests only the case and the scene.
  if (!valid_star(case_no, scene, 1)) return;
  for (int s = 1; s <= 3; ++s)
    writer(star_fill_handle(case_no, scene, s))
        ->set_integer(star_fill_key(case_no, scene, s), star_fill(case_no, scene, s));
}

int reread_coins() { return reread(coins_value()); }
int reread_hints() { return reread(hints_value()); }

void reread_star_fills(int case_no) {
  if (!in_range(case_no, 1, 6)) return;
  platform::settings_store* store = platform::settings_store::instance();
  for (int l = 1; l <= 4; ++l)
    for (int s = 1; s <= 3; ++s)
      star_fill(case_no, l, s) =
          store->get_integer(star_fill_key(case_no, l, s), star_fill(case_no, l, s));
}

std::string scene_unlock_key(int case_no, int scene) {
  if (!in_range(case_no, 1, 6) || !in_range(scene, 2, 4)) return {};
  // Case 3, scene 2 gives "case_3_level2"; case 1, scene 2 gives "level2".
  return engine::format(scene_unlock_format(case_no), scene);
}

std::string case_unlock_key(int case_no) {
  if (!in_range(case_no, 2, 6)) return {};
  return engine::format(case_unlock_format, case_no);
}

void store_scene_unlock(int case_no, int scene) {
  const std::string key = scene_unlock_key(case_no, scene);
  // An empty key marks a bad case or scene, so this check also keeps the null array that
  // level_lock_of_case gives for a bad case from being indexed.
  if (key.empty()) return;
  // The cache is not touched: level_open_of_case(case_no)[scene] shows the unlock only after
  // read_scene_unlocks.
  writer(level_lock_of_case(case_no)[scene])->set_bool(key, true);
}

void store_case_unlock(int case_no) {
  const std::string key = case_unlock_key(case_no);
  // Also keeps the index into level_screen_lock within 2..6.
  if (key.empty()) return;
  writer(level_screen_lock[case_no])->set_bool(key, true);
}

void read_scene_unlocks(int case_no) {
  if (!in_range(case_no, 1, 6)) return;
  settings_handle* handles = level_lock_of_case(case_no);
  bool* cache = level_open_of_case(case_no);
  // Scene 1 has no unlock key, so entries 0 and 1 of both arrays are left as they are.
  for (int k = 2; k <= 4; ++k) {
    handles[k] = platform::settings_store::instance();
    handles[k]->flush();
    cache[k] = handles[k]->get_bool(scene_unlock_key(case_no, k), false);
  }
}

void read_case_unlocks() {
  for (int k = 2; k <= 6; ++k) {
    level_screen_lock[k] = platform::settings_store::instance();
    level_screen_lock[k]->flush();
    level_screen_lock_open[k] = level_screen_lock[k]->get_bool(case_unlock_key(k), false);
  }
}

int& star_fill(int case_no, int scene, int star) {
  // The assignment yields the cell itself, so the caller gets a reference to it, just zeroed. Two
  // bad lookups share that cell, and the second clears what was written through the first.
  if (!valid_star(case_no, scene, star)) return scratch_int = 0;
  return star_fills[case_no - 1][scene - 1][star - 1];
}

settings_handle& star_fill_handle(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return scratch_handle = nullptr;
  return star_fill_handles[case_no - 1][scene - 1][star - 1];
}

std::string star_fill_key(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return {};
  // Case 4, scene 2, star 3 joins "case_4_", "star_", "2_", "manage_" and "3"; case 1, scene 1,
  // star 1 is just "star_manage_1".
  return case_prefix(case_no) + "star_" + scene_part(scene) + "manage_" + std::to_string(star);
}

std::string star_fill_handle_name(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return {};
  return case_prefix(case_no) + "progress_" + scene_part(scene) + "star_" + std::to_string(star) +
         "_store";
}

bool* level_open_of_case(int case_no) {
  bool* caches[] = {level_open,        case_2_level_open, case_3_level_open,
                    case_4_level_open, case_5_level_open, case_6_level_open};
  return in_range(case_no, 1, 6) ? caches[case_no - 1] : nullptr;
}

settings_handle* level_lock_of_case(int case_no) {
  settings_handle* arrays[] = {level_lock,        case_2_level_lock, case_3_level_lock,
                               case_4_level_lock, case_5_level_lock, case_6_level_lock};
  return in_range(case_no, 1, 6) ? arrays[case_no - 1] : nullptr;
}

const char* scene_unlock_format(int case_no) {
  static constexpr const char* formats[] = {"level%d",        "case_2_level%d", "case_3_level%d",
                                            "case_4_level%d", "case_5_level%d", "case_6_level%d"};
  return in_range(case_no, 1, 6) ? formats[case_no - 1] : nullptr;
}

int& case_selector(int case_no) {
  int* selectors[] = {&CASE_1_OBJECT, &CASE_2_OBJECT, &CASE_3_OBJECT,
                      &CASE_4_OBJECT, &CASE_5_OBJECT, &CASE_6_OBJECT};
  if (!in_range(case_no, 1, 6)) return scratch_int = 0;
  return *selectors[case_no - 1];
}

scene_choice current_scene_choice() {
  for (int c = 1; c <= 6; ++c) {
    // Selectors outside 1..4, such as the 0 they start with, are passed over. If several qualify
    // the lowest case wins: CASE_2_OBJECT 3 and CASE_5_OBJECT 1 give case 2, scene 3.
    int scene = case_selector(c);
    if (in_range(scene, 1, 4)) return {c, scene};
  }
  // Case 0, for which valid() is false.
  return {};
}

void reset_progress_globals() {
  // Only memory is reset; the store keeps its values, so a later load_progress brings them back.
  // With null handles, saves go to the store directly.
  for (const persisted_value& v : persisted_values()) {
    *v.global = v.start;
    *v.handle = nullptr;
  }
  for (int c = 1; c <= 6; ++c) {
    // All five entries, including 0 and 1, which the unlock reads never fill.
    std::fill_n(level_open_of_case(c), 5, false);
    std::fill_n(level_lock_of_case(c), 5, nullptr);
  }
  std::fill(std::begin(level_screen_lock_open), std::end(level_screen_lock_open), false);
  std::fill(std::begin(level_screen_lock), std::end(level_screen_lock), nullptr);
  for (int c = 1; c <= 6; ++c) case_selector(c) = 0;
  NEXT_HINT_BLINK = 0;
  hint_pointer = 0;
  open_check = 0;
  evidence_fail = false;
  Device_Resosultion_Height = 0;
}
