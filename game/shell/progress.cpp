#include "game/shell/progress.h"

#include <algorithm>
#include <iterator>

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

}  // namespace

int saturating_add(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int& star_fill(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return scratch_int = 0;
  return star_fills[case_no - 1][scene - 1][star - 1];
}

settings_handle& star_fill_handle(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return scratch_handle = nullptr;
  return star_fill_handles[case_no - 1][scene - 1][star - 1];
}

std::string star_fill_key(int case_no, int scene, int star) {
  if (!valid_star(case_no, scene, star)) return {};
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
    int scene = case_selector(c);
    if (in_range(scene, 1, 4)) return {c, scene};
  }
  return {};
}

void reset_progress_globals() {
  coin_store = 0;
  hint_store = 5;
  coin_store_default = nullptr;
  hint_store_default = nullptr;
  for (int c = 1; c <= 6; ++c)
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) {
        star_fill(c, l, s) = 0;
        star_fill_handle(c, l, s) = nullptr;
      }
  for (int c = 1; c <= 6; ++c) {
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
