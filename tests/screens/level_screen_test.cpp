/*
 * Runs the case board and checks which cases open, what a touch changes and how the hand, lamp and
 * music behave. Progress goes into the settings store or the globals before open_board, since the
 * build reads it; the tests then tap or drag and step the clock. A press on a case already retires
 * the hand, but the case is chosen only by a release that still counts as a tap. Choosing sets
 * that case's selector to 1 and clears the others, and NEXT_HINT_BLINK carries the hint on to the
 * scene selection.
 */
#include "game/screens/level_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/bg_selection.h"
#include "game/screens/main_screen.h"
#include "game/shell/progress.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

// Indexed by case number, so entry 0 is unused. Cases 4 to 6 lie past x 1024 and have to be
// scrolled into reach before a tap.
constexpr engine::vec2 case_places[7] = {{},          {150, 430},  {512, 220}, {860, 430},
                                         {1220, 220}, {1580, 430}, {1940, 220}};
constexpr const char* click = "bottom_icon_click.mp3";

void unlock_case(int k) {
  platform::settings_store::instance()->set_bool(engine::format("level_screen_lock_open%d", k),
                                                 true);
}

// Comparing all six at once also catches a selector left over from another case.
std::vector<int> selectors() {
  std::vector<int> out;
  for (int c = 1; c <= 6; ++c) out.push_back(case_selector(c));
  return out;
}

class level_screen_test : public kit::engine_test {
 protected:
  // Builds and runs a board.
  level_screen* open_board() {
    kit::run(level_screen::createScene());
    board = kit::screen_as<level_screen>();
    EXPECT_NE(board, nullptr);
    return board;
  }
  // Needs both sprites, so !locked also holds when just one of them shows; the unlock test
  // therefore compares the two separately.
  bool locked(int k) const {
    return kit::shown(board->case_shades[k - 1]) && kit::shown(board->case_locks[k - 1]);
  }

  level_screen* board = nullptr;
};

TEST_F(level_screen_test, EachCaseUnlockIsReadOnItsOwn) {
  struct Case {
    std::vector<int> unlocked;
    std::vector<bool> open;  // cases 1..6
  };
  // The rows have gaps: {4} must open case 4 while 2 and 3 stay shut, so no case depends on the
  // one before it. Case 1 is open with nothing stored.
  const Case cases[] = {
      {{}, {true, false, false, false, false, false}},
      {{4}, {true, false, false, true, false, false}},
      {{2, 6}, {true, true, false, false, false, true}},
      {{2, 3, 4, 5, 6}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    kit::reset_all();
    for (int k : c.unlocked) unlock_case(k);
    ASSERT_NE(open_board(), nullptr);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(testing::Message() << "case " << k << " of " << c.unlocked.size());
      EXPECT_EQ(!locked(k), c.open[k - 1]);
      // Shade and lock go together.
      EXPECT_EQ(kit::shown(board->case_shades[k - 1]), kit::shown(board->case_locks[k - 1]));
      if (k >= 2) {
        EXPECT_EQ(level_screen_lock_open[k], c.open[k - 1]);
      }
    }
  }
}

TEST_F(level_screen_test, BuildFlushesFiveTimesAndFillsTheHandles) {
  const auto before = store_counts();
  open_board();
  // Five flushes go with the five handles of cases 2 to 6. Case 1 needs no unlock, so its entry
  // stays null, like the unused entry 0.
  EXPECT_EQ(store_counts().flushes - before.flushes, 5u);
  EXPECT_EQ(store_counts().writes, before.writes);
  for (int k = 2; k <= 6; ++k)
    EXPECT_EQ(level_screen_lock[k], platform::settings_store::instance());
  EXPECT_EQ(level_screen_lock[0], nullptr);
  EXPECT_EQ(level_screen_lock[1], nullptr);
}

TEST_F(level_screen_test, FirstStartHandBobsOverCaseOneForFourSeconds) {
  open_board();
  struct Case {
    double at;
    bool shown;
    float y;
  };
  // A y of 0 means the height isn't checked. One bob lasts a second: from 430 up to 440 at 0.5 and
  // back at 1.0, which gives 435 at 0.25. The hand still shows at 3.9 and is gone at 4.0.
  const Case cases[] = {{0.25, true, 435}, {0.5, true, 440}, {1.0, true, 430},
                        {3.9, true, 0},    {4.0, false, 0},  {9, false, 0}};
  for (const Case& c : cases) {
    step_to(c.at);
    SCOPED_TRACE(c.at);
    EXPECT_EQ(kit::shown(board->board_hand), c.shown);
    if (c.y != 0) {
      EXPECT_NEAR(board->board_hand->position().y, c.y, 1);
    }
    EXPECT_EQ(board->board_hand->position().x, 150);
  }
  EXPECT_EQ(board->board_hand->running_action_count(), 0);
}

TEST_F(level_screen_test, HandShowsOnlyWhileHintPointerIsZero) {
  for (int pointer : {0, 1, 2}) {
    kit::reset_all();
    hint_pointer = pointer;
    open_board();
    kit::step_frames(1);
    EXPECT_EQ(kit::shown(board->board_hand), pointer == 0) << pointer;
  }
}

TEST_F(level_screen_test, CompletedTapOnAnOpenCaseOpensItsSceneSelection) {
  struct Case {
    int k;
    const char* first_thumbnail;
  };
  const Case cases[] = {{1, "bg1.png"}, {3, "Case3_sub_bg1.png"}, {2, "bg1_c2.png"}};
  for (const Case& c : cases) {
    kit::reset_all();
    unlock_case(c.k);
    CASE_6_OBJECT = 4;  // left over from an earlier case
    open_board();
    const std::size_t sounds = audio_mark();
    kit::tap(case_places[c.k].x, case_places[c.k].y);
    SCOPED_TRACE(c.k);
    std::vector<int> want(6, 0);
    want[c.k - 1] = 1;
    EXPECT_EQ(selectors(), want);
    EXPECT_EQ(NEXT_HINT_BLINK, 1);
    // A 2 keeps the hand off the next board, which shows it only for 0.
    EXPECT_EQ(hint_pointer, 2);
    EXPECT_EQ(effect_count(click, sounds), 1);
    ASSERT_NE(kit::screen_as<bg_selection>(), nullptr);
    EXPECT_NE(kit::find(c.first_thumbnail), nullptr);
  }
}

TEST_F(level_screen_test, TapOnALockedShadeDoesNothing) {
  // Starting from 2 shows that the tap neither clears this selector nor sets it to 1.
  CASE_1_OBJECT = 2;
  open_board();
  const std::size_t sounds = audio_mark();
  kit::tap(case_places[3].x, case_places[3].y);
  EXPECT_EQ(selectors(), (std::vector<int>{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(NEXT_HINT_BLINK, 0);
  EXPECT_EQ(hint_pointer, 0);
  EXPECT_TRUE(audio_since(sounds).empty());
  EXPECT_EQ(kit::screen_as<level_screen>(), board);
  EXPECT_TRUE(kit::shown(board->board_hand));
}

TEST_F(level_screen_test, TapBesideTheShadeOfALockedCaseChoosesItButTheBoardStays) {
  auto& textures = engine::texture_cache::instance();
  // The sizes decide what is hit: the button reaches 100 units from its centre and the shade 50,
  // so a tap 80 to the side misses the shade and lands on the button.
  textures.set_size("level_Case3.png", {200, 200});
  textures.set_size("level_locked_3.png", {100, 100});
  textures.set_size("level_lock.png", {50, 50});
  open_board();
  const std::size_t sounds = audio_mark();
  kit::tap(case_places[3].x + 80, case_places[3].y);
  EXPECT_EQ(selectors(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(NEXT_HINT_BLINK, 1);
  EXPECT_EQ(effect_count(click, sounds), 1);
  kit::step_frames(1);
  EXPECT_EQ(kit::screen_as<level_screen>(), board);
  EXPECT_TRUE(locked(3));
}

TEST_F(level_screen_test, DragFromACaseScrollsTheBoardAndChoosesNothing) {
  open_board();
  const std::size_t sounds = audio_mark();
  kit::press(case_places[1].x, case_places[1].y);
  // The press has already hidden the hand and set hint_pointer to 2. These 60 units of travel then
  // turn the touch into a scroll, so no case is chosen.
  kit::move(case_places[1].x - 60, case_places[1].y);
  kit::release(case_places[1].x - 60, case_places[1].y);
  EXPECT_FLOAT_EQ(board->board_scroll->offset(), -60);
  EXPECT_FALSE(kit::shown(board->board_hand));
  EXPECT_EQ(hint_pointer, 2);
  EXPECT_EQ(selectors(), std::vector<int>(6, 0));
  EXPECT_TRUE(audio_since(sounds).empty());
  EXPECT_EQ(kit::screen_as<level_screen>(), board);
}

TEST_F(level_screen_test, ASmallWobbleStillCountsAsATap) {
  open_board();
  kit::press(case_places[1].x, case_places[1].y);
  // About 7 units of travel, against 60 in the drag test; the limit between tap and drag lies
  // somewhere between.
  kit::move(case_places[1].x + 5, case_places[1].y + 5);
  kit::release(case_places[1].x + 5, case_places[1].y + 5);
  EXPECT_EQ(CASE_1_OBJECT, 1);
  EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
}

TEST_F(level_screen_test, TouchOnACaseHidesTheHandAtOnceAndForGood) {
  open_board();
  step_to(1);
  kit::press(case_places[1].x, case_places[1].y);
  EXPECT_FALSE(kit::shown(board->board_hand));
  EXPECT_EQ(hint_pointer, 2);
  step_to(6);
  EXPECT_FALSE(kit::shown(board->board_hand));
  EXPECT_GT(board->board_hand->position().x, 1024);
  kit::release(600, 600);  // away from the button: cancelled
  EXPECT_EQ(CASE_1_OBJECT, 0);
  // The next build has no hand either.
  open_board();
  kit::step_frames(1);
  EXPECT_FALSE(kit::shown(board->board_hand));
}

TEST_F(level_screen_test, ScrollFromBetweenTheCasesLeavesTheHand) {
  open_board();
  kit::press(330, 430);
  kit::move(230, 430);
  kit::release(230, 430);
  EXPECT_FLOAT_EQ(board->board_scroll->offset(), -100);
  EXPECT_TRUE(kit::shown(board->board_hand));
  // The hand stays at 150 while case 1 moves to 150 - 100 = 50, so it doesn't scroll with the
  // cases.
  EXPECT_NEAR(kit::world_position(board->board_hand).x, 150, 1e-3);
  EXPECT_EQ(hint_pointer, 0);
}

TEST_F(level_screen_test, ScrolledBoardBringsCaseFourWithinReach) {
  unlock_case(4);
  open_board();
  kit::press(330, 600);
  kit::move(0, 600);
  kit::release(0, 600);
  const float offset = board->board_scroll->offset();
  EXPECT_FLOAT_EQ(offset, -330);
  // The tap needs the place after scrolling: 1220 - 330 = 890, which is within 1024.
  kit::tap(case_places[4].x + offset, case_places[4].y);
  EXPECT_EQ(CASE_4_OBJECT, 1);
  EXPECT_NE(kit::find("Case4_sub_bg1.png"), nullptr);
}

TEST_F(level_screen_test, ComingBackFromTheSceneSelectionRestartsTheMenuTrack) {
  CASE_1_OBJECT = 1;
  NEXT_HINT_BLINK = 3;
  kit::run(bg_selection::createScene());
  // The track has to be playing already, so that the log can tell a stop and restart from music
  // that just runs on.
  platform::audio_engine::instance().play_background_music("Bubble-Gum-Puzzler.mp3", true);
  kit::step_seconds(1);
  const std::size_t sounds = audio_mark();
  kit::key();
  ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(NEXT_HINT_BLINK, 0);
  const auto log = audio_since(sounds);
  std::vector<std::string> music;
  for (const auto& e : log)
    if (e.call.find("music") != std::string::npos && e.call != "set_music_volume")
      music.push_back(e.call + " " + e.file);
  ASSERT_EQ(music.size(), 2u);
  // Only the start is compared, because the entry goes on with a space and the logged file.
  EXPECT_EQ(music[0].rfind("stop_music", 0), 0u) << music[0];
  EXPECT_EQ(music[1], "play_music Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
}

TEST_F(level_screen_test, LampSwingsBothWays) {
  open_board();
  struct Case {
    double at;
    float degrees;
  };
  // A full swing takes about 4.2 seconds: -25 at 1.0, through 0 to 25 at 3.1, and -25 again at
  // 5.2.
  const Case cases[] = {{1.0, -25}, {2.1, 0}, {3.1, 25}, {4.2, 0}, {5.2, -25}};
  for (const Case& c : cases) {
    step_to(c.at);
    EXPECT_NEAR(board->board_lamp->rotation(), c.degrees, 0.5) << c.at;
  }
  // Anchored at the middle of its top edge, the lamp turns about its upper end.
  EXPECT_EQ(board->board_lamp->anchor(), (engine::vec2{0.5f, 1}));
}

TEST_F(level_screen_test, AnyKeyGoesBackToTheTitle) {
  open_board();
  kit::key();
  EXPECT_NE(kit::screen_as<main_screen>(), nullptr);
}

}  // namespace
