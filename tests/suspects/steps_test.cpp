// The step machine: the briefing, the two profiles, the second Start, the arrest
// of either suspect in every case, Guilty, and the closing tap.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "game/screens/level_screen.h"
#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/shell/play_layer.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using strings = std::vector<std::string>;

platform::settings_store& store() { return *platform::settings_store::instance(); }

// The case unlocks the store holds as true.
strings stored_unlocks() {
  strings out;
  for (const auto& [key, value] : store().values())
    if (std::holds_alternative<bool>(value) && std::get<bool>(value)) out.push_back(key);
  return out;
}

using steps_test = suspect_test;

TEST_F(steps_test, StartAnswersOnlyOnceTheBriefingHasComeDown) {
  evidence_screen* s = build(1);
  kit::step_seconds(2.0);
  tap_at(start_place);  // still above the screen
  tap_node(portrait(suspect_side::left));
  EXPECT_EQ(s->step_now(), step_code::briefing);
  EXPECT_FALSE(s->locked());

  kit::step_seconds(1.1);
  const auto from = audio_mark();
  tap_at(start_place);
  EXPECT_EQ(s->step_now(), step_code::profiles);
  EXPECT_TRUE(s->locked());
  EXPECT_EQ(effects_since(from), strings{"mm_pinpop.mp3"});
  // The same tap opens no profile, though the step has moved on.
  EXPECT_EQ(kit::find("ashlan_corriwell_details2.png")->opacity(), 0);

  const std::vector<engine::node*> arrows = kit::find_all("point.png");
  EXPECT_FALSE(kit::shown(arrows[0]));
  kit::step_seconds(0.6);
  EXPECT_TRUE(kit::shown(arrows[0]));
  EXPECT_TRUE(kit::shown(arrows[1]));
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.1);
  EXPECT_FALSE(s->locked());
  EXPECT_GT(kit::world_position(kit::find("police_pop1.png")).y, 1000);
}

TEST_F(steps_test, EachProfileOpensOnceAndTheSecondStartsMatchingHalfASecondLater) {
  evidence_screen* s = build(1);
  start_briefing();
  const auto from = audio_mark();
  tap_node(portrait(suspect_side::left));
  EXPECT_EQ(effects_since(from), strings{"ui_suspectinfo.mp3"});
  EXPECT_EQ(s->step_now(), step_code::profile_opening);
  kit::step_seconds(0.5);
  EXPECT_EQ(s->step_now(), step_code::profiles);
  kit::step_seconds(0.5);
  shell_test::expect_places({{"ashlan_corriwell_details2.png", 137.92f, 586.80f}});
  EXPECT_EQ(kit::find("ashlan_corriwell_details2.png")->opacity(), 255);

  // Its arrow is gone, so the same suspect answers no more.
  tap_node(portrait(suspect_side::left));
  EXPECT_EQ(effects_since(from).size(), 1u);
  EXPECT_EQ(s->step_now(), step_code::profiles);

  tap_node(portrait(suspect_side::right));
  EXPECT_EQ(s->step_now(), step_code::profile_opening);
  // The delayed return to the profiles and the start of matching fall due in one
  // frame; the later one wins, and no frame shows the profiles step again.
  for (int f = 0; f < 40; ++f) {
    kit::step_frames(1);
    ASSERT_NE(s->step_now(), step_code::profiles) << f;
  }
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  // The lock holds 1.1 s from the second profile's tap.
  kit::step_seconds(0.4);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.05);
  EXPECT_FALSE(s->locked());
}

TEST_F(steps_test, ATapInsideBothPortraitsOpensBothProfiles) {
  engine::texture_cache::instance().set_size("Ashlan1.png", {600, 300});
  engine::texture_cache::instance().set_size("Tobiah.png", {600, 300});
  evidence_screen* s = build(1);
  start_briefing();
  const auto from = audio_mark();
  kit::tap(550, 360);
  EXPECT_EQ(effects_since(from), (strings{"ui_suspectinfo.mp3", "ui_suspectinfo.mp3"}));
  kit::step_seconds(1.0);
  EXPECT_EQ(kit::find("ashlan_corriwell_details2.png")->opacity(), 255);
  EXPECT_EQ(kit::find("Tobiah_detail1.png")->opacity(), 255);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
}

TEST_F(steps_test, InCasesThreeAndFiveTheStepRestsWhileTheComparisonRuns) {
  for (int c : {3, 5}) {
    SCOPED_TRACE(c);
    kit::reset_all();
    evidence_screen* s = build(c);
    start_briefing();
    tap_node(portrait(suspect_side::left));
    kit::step_seconds(0.7);
    tap_node(portrait(suspect_side::right));
    kit::step_seconds(0.5);
    EXPECT_EQ(s->step_now(), step_code::comparing);
    const int armed = c == 3 ? s->finger_state_now() : s->foot_state_now();
    EXPECT_EQ(armed,
              c == 3 ? evidence_screen::finger_code::armed : evidence_screen::foot_code::armed);
    kit::step_seconds(5);
    EXPECT_EQ(s->step_now(), step_code::comparing);
    end_comparison();
    EXPECT_EQ(s->step_now(), step_code::choose_item);
  }
}

// The cast as the player meets it: the killer's arrest stores the next case's
// unlock and leads to the verdict, the other one to the level-failed popup.
struct arrest_case {
  int case_no;
  suspect_side killer;
  const char* unlock_key;  // null after the last case
};
constexpr arrest_case arrest_cases[] = {
    {1, suspect_side::left, "level_screen_lock_open2"},
    {2, suspect_side::left, "level_screen_lock_open3"},
    {3, suspect_side::right, "level_screen_lock_open4"},
    {4, suspect_side::right, "level_screen_lock_open5"},
    {5, suspect_side::left, "level_screen_lock_open6"},
    {6, suspect_side::left, nullptr},
};

TEST_F(steps_test, TheKillersArrestStoresTheNextCaseAtTheTapInEveryCase) {
  for (const arrest_case& c : arrest_cases) {
    SCOPED_TRACE(c.case_no);
    kit::reset_all();
    evidence_screen* s = build(c.case_no);
    to_arrest();
    const auto from = audio_mark();
    arrest(c.killer);
    EXPECT_EQ(effects_since(from), (strings{"ui_button.mp3", "cse_elements.mp3"}));
    EXPECT_EQ(stored_unlocks(), c.unlock_key ? strings{c.unlock_key} : strings{});
    EXPECT_EQ(s->step_now(), step_code::verdict);
    EXPECT_TRUE(s->locked());
    kit::step_seconds(1);
    EXPECT_FALSE(shows_level_failed(s));
    EXPECT_FALSE(engine::director::instance().is_paused());
    // The other suspect has left the screen; the arrested one stays.
    const suspect_side other = other_side(c.killer);
    EXPECT_GT(std::abs(kit::world_position(portrait(other)).x - 512), 900);
    EXPECT_LT(kit::world_position(portrait(c.killer)).x, 1024);
    EXPECT_FALSE(kit::shown(arrest_button(other)));
    kit::step_seconds(6.8);  // the verdict clears the lock 7.7 s after the tap
    EXPECT_FALSE(s->locked());
    EXPECT_FALSE(evidence_fail);
  }
}

TEST_F(steps_test, TheOtherArrestOpensTheLevelFailedPopupAndStoresNothing) {
  for (const arrest_case& c : arrest_cases) {
    SCOPED_TRACE(c.case_no);
    kit::reset_all();
    evidence_screen* s = build(c.case_no);
    to_arrest();
    const suspect_side wrong = other_side(c.killer);
    const engine::vec2 left_was = kit::world_position(portrait(suspect_side::left));
    const auto from = audio_mark();
    arrest(wrong);
    // The wrong left arrest plays the left arrest's motion; the wrong right one none.
    const strings sounds = wrong == suspect_side::left
                               ? strings{"ui_button.mp3", "cse_elements.mp3"}
                               : strings{"ui_button.mp3"};
    EXPECT_EQ(effects_since(from), sounds);
    EXPECT_EQ(s->step_now(), step_code::verdict);
    EXPECT_TRUE(s->locked());
    EXPECT_FALSE(shows_level_failed(s));
    kit::step_frames(1);  // 0.01 s later
    EXPECT_TRUE(shows_level_failed(s));
    EXPECT_TRUE(evidence_fail);
    EXPECT_TRUE(engine::director::instance().is_paused());
    EXPECT_EQ(effects_since(from).back(), "cse_innocent.mp3");
    EXPECT_TRUE(stored_unlocks().empty());
    EXPECT_EQ(kit::world_position(portrait(suspect_side::left)).x, left_was.x);
    // The popup freezes the screen: nothing moves on, nothing is stored.
    kit::step_seconds(10);
    EXPECT_EQ(s->step_now(), step_code::verdict);
    EXPECT_TRUE(s->locked());
    EXPECT_TRUE(stored_unlocks().empty());
    EXPECT_EQ(case_selector(c.case_no), 4);
  }
}

TEST_F(steps_test, ARetryAfterTheWrongArrestStartsAfreshAndCanCloseTheCase) {
  evidence_screen* first = build(4);
  to_arrest();
  arrest(suspect_side::left);
  kit::step_frames(2);
  ASSERT_TRUE(shows_level_failed(first));

  shell_test::tap_on("reply_button.png");
  evidence_screen* s = kit::screen_as<evidence_screen>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s, first);
  screen_ = s;
  EXPECT_FALSE(evidence_fail);
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_EQ(s->step_now(), step_code::briefing);
  EXPECT_EQ(item(1)->opacity(), 0);  // the intro runs again
  EXPECT_GT(kit::world_position(kit::find("police_Start.png")).y, 1000);

  to_arrest();
  arrest(suspect_side::right);
  EXPECT_EQ(stored_unlocks(), strings{"level_screen_lock_open5"});
  to_story();
  tap_node(kit::find("next_button.png"));
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(CASE_5_OBJECT, 1);
}

TEST_F(steps_test, ArrestButtonsAnswerOnlyTwoSecondsAfterTheSecondStart) {
  evidence_screen* s = build(2);
  to_matching();
  place_all();
  EXPECT_EQ(s->step_now(), step_code::all_placed);
  const auto from = audio_mark();
  tap_at(start_place);
  EXPECT_EQ(s->step_now(), step_code::arrest_choice);
  kit::step_seconds(0.6);
  EXPECT_EQ(effects_since(from), (strings{"ui_button.mp3", "cse_elements.mp3"}));
  kit::step_seconds(1.2);  // faded in, but the lock holds until 2.0 s
  arrest(suspect_side::left);
  EXPECT_EQ(s->step_now(), step_code::arrest_choice);
  kit::step_seconds(0.25);
  EXPECT_EQ(arrest_button(suspect_side::left)->opacity(), 255);
  shell_test::expect_places({{"Arrest.png", 340.73f, 331.20f}});
  EXPECT_EQ(kit::find("rosamelle_details2.png")->opacity(), 0);  // the second cards left
  arrest(suspect_side::left);
  EXPECT_EQ(s->step_now(), step_code::verdict);
}

TEST_F(steps_test, TheUnlockStaysWhenThePlayerLeavesBeforeTheStory) {
  build(1);
  to_arrest();
  arrest(suspect_side::left);
  EXPECT_EQ(stored_unlocks(), strings{"level_screen_lock_open2"});
  kit::step_seconds(1);
  kit::key();
  shell_test::tap_on("exit_yes.png");
  ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_TRUE(store().get_bool("level_screen_lock_open2", false));
  EXPECT_TRUE(level_screen_lock_open[2]);
}

TEST_F(steps_test, GuiltyAnswersOnceItHasFadedIn) {
  evidence_screen* s = build(1);
  to_arrest();
  arrest(suspect_side::left);
  kit::step_seconds(7.2);  // the stamp is still fading in
  tap_at({743.66f, 301.20f});
  EXPECT_EQ(s->step_now(), step_code::verdict);
  kit::step_seconds(0.55);
  const auto from = audio_mark();
  tap_at({743.66f, 301.20f});
  EXPECT_EQ(effects_since(from), strings{"ui_button.mp3"});
  EXPECT_EQ(s->step_now(), step_code::closing_story);
  EXPECT_FALSE(kit::shown(kit::find("Guilty.png")));
  EXPECT_TRUE(s->locked());
}

// Closing case N makes case N + 1 the current one; after case 6 nothing changes.
TEST_F(steps_test, TheClosingTapMovesTheSelectorsOnAndShowsTheCaseBoard) {
  struct closing {
    int case_no;
    std::array<int, 6> selectors;
    int hint_pointer;
  };
  const closing cases[] = {
      {1, {0, 1, 0, 0, 0, 0}, 1}, {2, {0, 0, 1, 0, 0, 0}, 2}, {3, {0, 0, 0, 1, 0, 0}, 2},
      {4, {0, 0, 0, 0, 1, 0}, 2}, {5, {0, 0, 0, 0, 0, 1}, 2}, {6, {0, 0, 0, 0, 0, 4}, 2},
  };
  for (const closing& c : cases) {
    for (const char* button : {"skip_button.png", "next_button.png"}) {
      SCOPED_TRACE(testing::Message() << c.case_no << " " << button);
      kit::reset_all();
      hint_pointer = 2;  // a case button was touched on the way here
      evidence_screen* s = build(c.case_no);
      to_arrest();
      to_story();
      EXPECT_EQ(s->step_now(), step_code::closing_story);
      tap_node(kit::find(button));
      ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
      std::array<int, 6> now{};
      for (int k = 1; k <= 6; ++k) now[k - 1] = case_selector(k);
      EXPECT_EQ(now, c.selectors);
      EXPECT_EQ(hint_pointer, c.hint_pointer);
      EXPECT_EQ(stored_unlocks().size(), c.case_no < 6 ? 1u : 0u);
    }
  }
}

}  // namespace
