/*
 * Checks the naming and layout of the progress globals: star fills, their store handles, the
 * unlock caches, the case selectors and the reset. Keys and handle names are generated from case,
 * scene and star numbers, and the tests hold them against written-out tables and against the named
 * globals, so that name, key and array cell stay in step. Numbers given to the functions start at
 * 1, while the star arrays start at 0. Several tests write to shared globals, so they count on the
 * fixture for a fresh start.
 */
#include "game/shell/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_kit.h"

namespace {

using progress_test = kit::engine_test;

TEST_F(progress_test, StarFillNamesFollowTheTableOfStarOne) {
  struct Case {
    int case_no, scene;
    const char* key;
    const char* handle;
  };
  // Two parts of a name drop out: the case prefix for case 1 and the scene number for scene 1.
  // Case 3 scene 2 has both, giving case_3_star_2_manage_1, while case 1 scene 1 has neither,
  // giving star_manage_1. The handle name puts its scene number after progress instead of after
  // star. The keys name values kept in the store, so a changed spelling would lose saved progress.
  const Case cases[] = {
      {1, 1, "star_manage_1", "progress_star_1_store"},
      {1, 2, "star_2_manage_1", "progress_2_star_1_store"},
      {1, 3, "star_3_manage_1", "progress_3_star_1_store"},
      {1, 4, "star_4_manage_1", "progress_4_star_1_store"},
      {2, 1, "case_2_star_manage_1", "case_2_progress_star_1_store"},
      {2, 2, "case_2_star_2_manage_1", "case_2_progress_2_star_1_store"},
      {2, 3, "case_2_star_3_manage_1", "case_2_progress_3_star_1_store"},
      {2, 4, "case_2_star_4_manage_1", "case_2_progress_4_star_1_store"},
      {3, 1, "case_3_star_manage_1", "case_3_progress_star_1_store"},
      {3, 2, "case_3_star_2_manage_1", "case_3_progress_2_star_1_store"},
      {3, 3, "case_3_star_3_manage_1", "case_3_progress_3_star_1_store"},
      {3, 4, "case_3_star_4_manage_1", "case_3_progress_4_star_1_store"},
      {4, 1, "case_4_star_manage_1", "case_4_progress_star_1_store"},
      {4, 2, "case_4_star_2_manage_1", "case_4_progress_2_star_1_store"},
      {4, 3, "case_4_star_3_manage_1", "case_4_progress_3_star_1_store"},
      {4, 4, "case_4_star_4_manage_1", "case_4_progress_4_star_1_store"},
      {5, 1, "case_5_star_manage_1", "case_5_progress_star_1_store"},
      {5, 2, "case_5_star_2_manage_1", "case_5_progress_2_star_1_store"},
      {5, 3, "case_5_star_3_manage_1", "case_5_progress_3_star_1_store"},
      {5, 4, "case_5_star_4_manage_1", "case_5_progress_4_star_1_store"},
      {6, 1, "case_6_star_manage_1", "case_6_progress_star_1_store"},
      {6, 2, "case_6_star_2_manage_1", "case_6_progress_2_star_1_store"},
      {6, 3, "case_6_star_3_manage_1", "case_6_progress_3_star_1_store"},
      {6, 4, "case_6_star_4_manage_1", "case_6_progress_4_star_1_store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(star_fill_key(c.case_no, c.scene, 1), c.key);
    EXPECT_EQ(star_fill_handle_name(c.case_no, c.scene, 1), c.handle);
  }
}

TEST_F(progress_test, StarsTwoAndThreeDifferOnlyInTheirDigit) {
  struct Case {
    int case_no, scene, star;
    const char* key;
    const char* handle;
  };
  // The rows cover the four shapes a name can take: neither part, both parts, a case prefix alone,
  // and the last cell of the table.
  const Case cases[] = {
      {1, 1, 2, "star_manage_2", "progress_star_2_store"},
      {4, 2, 3, "case_4_star_2_manage_3", "case_4_progress_2_star_3_store"},
      {2, 1, 3, "case_2_star_manage_3", "case_2_progress_star_3_store"},
      {6, 4, 3, "case_6_star_4_manage_3", "case_6_progress_4_star_3_store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(star_fill_key(c.case_no, c.scene, c.star), c.key);
    EXPECT_EQ(star_fill_handle_name(c.case_no, c.scene, c.star), c.handle);
  }
}

TEST_F(progress_test, OutOfRangeStarsHaveNoNameAndShareNoCell) {
  struct Case {
    int case_no, scene, star;
  };
  // Each row has one number just outside its range: case 0 or 7, scene 0 or 5, star 0 or 4. The
  // other two are valid, so a missing check on any one of the three would show.
  const Case cases[] = {{0, 1, 1}, {7, 1, 1}, {1, 0, 1}, {1, 5, 1}, {1, 1, 0}, {1, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.case_no << "/" << c.scene << "/" << c.star);
    EXPECT_EQ(star_fill_key(c.case_no, c.scene, c.star), "");
    EXPECT_EQ(star_fill_handle_name(c.case_no, c.scene, c.star), "");
    // An out-of-range call still answers a cell that can be written, so callers need no check of
    // their own. The next call must read 0 again: the 77 may not carry over to another bad lookup.
    star_fill(c.case_no, c.scene, c.star) = 77;
    EXPECT_EQ(star_fill(c.case_no, c.scene, c.star), 0);
    EXPECT_EQ(star_fill_handle(c.case_no, c.scene, c.star), nullptr);
  }
  // Reads the 72 real cells after the stray writes; a 77 here would mean that a bad index had
  // landed in a neighbour's cell.
  for (int c = 1; c <= 6; ++c)
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) EXPECT_EQ(star_fill(c, l, s), 0);
}

// Every code name is the array cell whose generated key spells that name.
TEST_F(progress_test, CodeNamesAreTheCellsTheirKeysName) {
  int checked = 0;
// Expanded once per scene row of the list. The row's c and l count from zero, hence the + 1 in the
// calls. Pasting joins the row's prefix to the rest of a name, so the prefix star_3_ gives the
// variable star_3_manage_1, and stringizing the same prefix gives the text its generated key must
// equal. Variable, cell and key are thus tied together from one source.
#define CHECK_ROW(c, l, key, handle)                                               \
  for (int s = 1; s <= 3; ++s) {                                                   \
    int* fills[] = {&key##manage_1, &key##manage_2, &key##manage_3};               \
    settings_handle* handles[] = {&handle##star_1_store, &handle##star_2_store,    \
                                  &handle##star_3_store};                          \
    EXPECT_EQ(fills[s - 1], &star_fill(c + 1, l + 1, s));                          \
    EXPECT_EQ(handles[s - 1], &star_fill_handle(c + 1, l + 1, s));                 \
    EXPECT_EQ(#key "manage_" + std::to_string(s), star_fill_key(c + 1, l + 1, s)); \
    EXPECT_EQ(#handle "star_" + std::to_string(s) + "_store",                      \
              star_fill_handle_name(c + 1, l + 1, s));                             \
    ++checked;                                                                     \
  }
  VELKRIN_STAR_FILL_SCENES(CHECK_ROW)
#undef CHECK_ROW
  EXPECT_EQ(checked, 72);
  // Three cells spelled out by index, apart from the macro: case, scene and star each less one, so
  // case 4 scene 2 star 3 is [3][1][2].
  EXPECT_EQ(&star_3_manage_1, &star_fills[0][2][0]);
  EXPECT_EQ(&case_4_star_2_manage_3, &star_fills[3][1][2]);
  EXPECT_EQ(&progress_2_star_1_store, &star_fill_handles[0][1][0]);
}

TEST_F(progress_test, CachesHandlesAndFormatsByCase) {
  struct Case {
    int case_no;
    bool* cache;
    settings_handle* handles;
    const char* format;
  };
  // The pointers are compared, not the contents, so each case must answer its own array. Numbers
  // outside 1 to 6 answer null for the cache, the handles and the format, which callers have to
  // check before indexing.
  const Case cases[] = {
      {1, level_open, level_lock, "level%d"},
      {2, case_2_level_open, case_2_level_lock, "case_2_level%d"},
      {3, case_3_level_open, case_3_level_lock, "case_3_level%d"},
      {4, case_4_level_open, case_4_level_lock, "case_4_level%d"},
      {5, case_5_level_open, case_5_level_lock, "case_5_level%d"},
      {6, case_6_level_open, case_6_level_lock, "case_6_level%d"},
      {0, nullptr, nullptr, nullptr},
      {7, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.case_no);
    EXPECT_EQ(level_open_of_case(c.case_no), c.cache);
    EXPECT_EQ(level_lock_of_case(c.case_no), c.handles);
    if (c.format)
      EXPECT_STREQ(scene_unlock_format(c.case_no), c.format);
    else
      EXPECT_EQ(scene_unlock_format(c.case_no), nullptr);
  }
}

TEST_F(progress_test, CurrentSceneIsTheFirstCaseWithASceneNumber) {
  struct Case {
    const char* name;
    int selectors[6];
    int want_case, want_scene;
  };
  // Selectors are searched from case 1 upwards and count when they hold a scene number from 1 to
  // 4. In the fifth row case 2 holds 5 and is passed over, so case 4 with scene 1 is the answer;
  // in the last row case 2 wins over case 5.
  const Case cases[] = {
      {"none", {0, 0, 0, 0, 0, 0}, 0, 0},
      {"case 3 scene 2", {0, 0, 2, 0, 0, 0}, 3, 2},
      {"case 1 scene 1", {1, 0, 0, 0, 0, 0}, 1, 1},
      {"case 6 scene 4", {0, 0, 0, 0, 0, 4}, 6, 4},
      {"not a scene number is skipped", {0, 5, 0, 1, 0, 0}, 4, 1},
      {"negative is skipped", {-1, 0, 0, 0, 3, 0}, 5, 3},
      {"the first of two wins", {0, 2, 0, 0, 4, 0}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All six are written for each row, so nothing set by the row before can be found first.
    for (int i = 0; i < 6; ++i) case_selector(i + 1) = c.selectors[i];
    scene_choice got = current_scene_choice();
    EXPECT_EQ(got.current_case, c.want_case);
    EXPECT_EQ(got.current_scene, c.want_scene);
    EXPECT_EQ(got.valid(), c.want_case != 0);
  }
  // case_selector gives a reference to the named global itself, so writing through it changes what
  // the screens read.
  EXPECT_EQ(&case_selector(1), &CASE_1_OBJECT);
  EXPECT_EQ(&case_selector(6), &CASE_6_OBJECT);
}

TEST_F(progress_test, ResetPutsEveryGlobalBackToItsStartValue) {
  // Any non-null handle will do here: it makes the later null checks mean something.
  settings_handle store = platform::settings_store::instance();
  coin_store = 900;
  hint_store = 0;
  coin_store_default = hint_store_default = store;
  for (int c = 1; c <= 6; ++c) {
    // The values written from here on differ from the start values, so a global that the reset
    // leaves out is caught below.
    case_selector(c) = c;
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) {
        star_fill(c, l, s) = 50;
        star_fill_handle(c, l, s) = store;
      }
    // Five slots, since scenes 1 to 4 index the array directly and slot 0 exists beside them; the
    // reset must clear that one too.
    for (int k = 0; k < 5; ++k) {
      level_open_of_case(c)[k] = true;
      level_lock_of_case(c)[k] = store;
    }
  }
  // Seven slots for the same reason: cases 1 to 6 plus slot 0.
  for (int k = 0; k < 7; ++k) {
    level_screen_lock_open[k] = true;
    level_screen_lock[k] = store;
  }
  NEXT_HINT_BLINK = 3;
  hint_pointer = 2;
  open_check = 1;
  evidence_fail = true;
  Device_Resosultion_Height = 1080;

  reset_progress_globals();

  EXPECT_EQ(coin_store, 0);
  // Hints are the exception among the numbers: a fresh start gives 5 of them, not 0, matching the
  // start value in the persisted list.
  EXPECT_EQ(hint_store, 5);
  EXPECT_EQ(coin_store_default, nullptr);
  EXPECT_EQ(hint_store_default, nullptr);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(case_selector(c), 0);
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(star_fill(c, l, s), 0);
        EXPECT_EQ(star_fill_handle(c, l, s), nullptr);
      }
    for (int k = 0; k < 5; ++k) {
      EXPECT_FALSE(level_open_of_case(c)[k]);
      EXPECT_EQ(level_lock_of_case(c)[k], nullptr);
    }
  }
  for (int k = 0; k < 7; ++k) {
    EXPECT_FALSE(level_screen_lock_open[k]);
    EXPECT_EQ(level_screen_lock[k], nullptr);
  }
  EXPECT_EQ(NEXT_HINT_BLINK, 0);
  EXPECT_EQ(hint_pointer, 0);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(evidence_fail);
  EXPECT_EQ(Device_Resosultion_Height, 0);
}

}  // namespace
