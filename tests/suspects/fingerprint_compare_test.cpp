// Case 3's fingerprint comparison: opened from evidence item 5 once both profiles
// are read, three panels dragged onto their own targets, the scan, and the hand-over
// to evidence matching; then the case is closed as a player closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "tests/suspects/comparison_kit.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using namespace comparison_test;
using strings = std::vector<std::string>;
using finger_code = evidence_screen::finger_code;

constexpr engine::vec2 popup_place{512, 384};
constexpr engine::vec2 demo_from{223.55f, 583.20f};
constexpr engine::vec2 demo_to{560.68f, 307.20f};
constexpr engine::vec2 ready_text_place{686.87f, 487.20f};
constexpr engine::vec2 away{2000, 2000};

// The node's rotation as a turn of 0 to 360 degrees.
float turn_of(const engine::node* n) {
  const float r = std::fmod(n->rotation(), 360.0f);
  return r < 0 ? r + 360 : r;
}

class fingerprint_test : public suspect_test {
 protected:
  engine::node* popup() const { return kit::find("match_pop.png"); }
  // Found at the build, in the order they were made: a held panel draws above the
  // others.
  engine::node* panel(int j) const { return panels_[j - 1]; }
  engine::node* scan_start() const { return kit::find("case_3_finger_Start_button.png"); }
  engine::node* ready_text() const { return kit::find("fingerprint_matching_taxt.png"); }
  engine::node* spinner() const { return kit::find("loding.png"); }
  engine::node* result() const { return kit::find("Match_finger_taxt.png"); }

  // Case 3 with both profiles read: the comparison is armed and taps answer.
  evidence_screen* armed() {
    evidence_screen* s = build(3);
    const std::vector<engine::node*> found = kit::find_all("print_panel.png");
    for (int k = 0; k < 3; ++k) panels_[k] = found[k];
    start_briefing();
    open_profiles();
    return s;
  }
  // The popup open, its panels in place and the lock clear.
  evidence_screen* opened() {
    evidence_screen* s = armed();
    tap_node(item(5));
    kit::step_seconds(0.8);
    return s;
  }
  // All three placed and the scan's Start answering.
  evidence_screen* ready() {
    evidence_screen* s = opened();
    for (int j = 1; j <= 3; ++j) place_panel(j);
    return s;
  }

  engine::node* panels_[3] = {};
};

TEST_F(fingerprint_test, OnlyCaseThreeArmsItAndOnlyItemFiveOpensIt) {
  // Before both profiles are read item 5 opens nothing.
  expect_opened_only_once_armed(
      3, 5, [this] { return screen()->finger_state_now(); }, finger_code::idle, finger_code::armed,
      finger_code::choose_panel);

  // In the other cases it never runs; item 5 is only evidence.
  for (int c : {1, 2, 4, 5, 6}) {
    SCOPED_TRACE(c);
    kit::reset_all();
    evidence_screen* other = build(c);
    to_matching();
    tap_node(item(5));
    kit::step_seconds(1);
    EXPECT_EQ(other->finger_state_now(), finger_code::idle);
    expect_at(popup(), park);
    for (engine::node* p : kit::find_all("print_panel.png")) expect_at(p, park);
  }
}

TEST_F(fingerprint_test, OpeningBringsThePopupItsPanelsAndTheDemonstration) {
  evidence_screen* s = armed();
  const auto from = audio_mark();
  tap_node(item(5));
  EXPECT_TRUE(s->locked());
  EXPECT_EQ(s->step_now(), step_code::comparing);
  EXPECT_FALSE(kit::shown(hand()));
  expect_at(hand(), demo_from);
  kit::step_frames(1);
  EXPECT_EQ(effects_since(from), strings{"ui_popup.mp3"});
  kit::step_seconds(0.45);
  EXPECT_FALSE(kit::shown(hand()));
  kit::step_seconds(0.1);
  EXPECT_TRUE(kit::shown(hand()));
  expect_at(popup(), popup_place);
  for (int j = 1; j <= 3; ++j) {
    expect_at(panel(j), panel_rows[j - 1].place);
    EXPECT_TRUE(kit::shown(panel(j)));
    EXPECT_EQ(panel(j)->opacity(), pick_code::free);
  }
  // The lock holds for 0.8 s.
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.25);
  EXPECT_FALSE(s->locked());
  // Panel 1 onto target 1: a wait of 0.5 s, then a move of 1 s.
  kit::step_seconds(1.2);
  expect_at(hand(), demo_to);
  // Evidence items still pick nothing.
  tap_node(item(1));
  EXPECT_EQ(item(1)->opacity(), pick_code::free);
  EXPECT_EQ(s->step_now(), step_code::comparing);
}

TEST_F(fingerprint_test, APickedPanelLiesTurnedWhileTheHandBobsAboveItsTarget) {
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    kit::reset_all();
    evidence_screen* s = opened();
    const auto from = audio_mark();
    press_panel(j);
    EXPECT_EQ(effects_since(from), strings{"ui_button.mp3"});
    EXPECT_EQ(s->finger_state_now(), finger_code::panel_held);
    EXPECT_TRUE(s->locked());
    EXPECT_EQ(panel(j)->opacity(), pick_code::held);
    EXPECT_FLOAT_EQ(panel(j)->scale_x(), 0.4f);
    EXPECT_FLOAT_EQ(panel(j)->scale_y(), 0.8f);
    EXPECT_FLOAT_EQ(panel(j)->rotation(), 90);
    EXPECT_TRUE(kit::shown(hand()));
    expect_bobbing(hand(), panel_rows[j - 1].hand, 12);
    // It follows the finger above the popup and the other panels.
    kit::move(400, 400);
    expect_at(panel(j), {400, 400});
    EXPECT_EQ(panel(j)->local_z(), 5);
    // The lock keeps a second panel out while one is held.
    const int other = j == 1 ? 2 : 1;
    tap_at(panel_rows[other - 1].place);
    EXPECT_EQ(panel(other)->opacity(), pick_code::free);
  }
}

TEST_F(fingerprint_test, OnlyThePanelsOwnTargetTakesIt) {
  evidence_screen* s = opened();
  press_panel(1);
  for (int other : {2, 3}) {
    const engine::vec2 t = panel_rows[other - 1].target;
    kit::move(t.x, t.y);
    EXPECT_EQ(panel(1)->opacity(), pick_code::held);
    EXPECT_EQ(s->finger_state_now(), finger_code::panel_held);
  }
  const engine::vec2 own = panel_rows[0].target;
  const auto from = audio_mark();
  kit::move(own.x + 30, own.y);  // the boxes just meet
  EXPECT_EQ(panel(1)->opacity(), pick_code::placed);
  EXPECT_EQ(s->finger_state_now(), finger_code::panel_placed);
  EXPECT_FALSE(kit::shown(hand()));
  // Further moves and the release leave it to its placement.
  kit::move(500, 600);
  kit::release(500, 600);
  EXPECT_EQ(s->finger_state_now(), finger_code::panel_placed);
  kit::step_seconds(0.5);
  // The find sound: "ho_find.mp3" and one bonus sound.
  ASSERT_EQ(effects_since(from).size(), 2u);
  EXPECT_EQ(effects_since(from)[0], "ho_find.mp3");
  EXPECT_EQ(s->finger_state_now(), finger_code::choose_panel);
  expect_at(panel(1), own);
  // It keeps its turned, narrowed look on the target.
  EXPECT_FLOAT_EQ(panel(1)->rotation(), 90);
  EXPECT_FLOAT_EQ(panel(1)->scale_x(), 0.4f);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.2);
  EXPECT_FALSE(s->locked());

  // Placed for good: it cannot be picked again.
  const auto later = audio_mark();
  tap_at(own);
  EXPECT_EQ(panel(1)->opacity(), pick_code::placed);
  EXPECT_EQ(s->finger_state_now(), finger_code::choose_panel);
  EXPECT_TRUE(effects_since(later).empty());
  EXPECT_FALSE(kit::shown(hand()));
}

// Let go anywhere but on its target, or taken away by the platform, the panel goes
// back upright; the demonstration returns only while nothing is placed.
TEST_F(fingerprint_test, ALetGoPanelReturnsUprightToItsPlace) {
  for (lift how : {lift::release, lift::cancel}) {
    for (bool one_placed : {false, true}) {
      SCOPED_TRACE(testing::Message() << name(how) << (one_placed ? ", one placed" : ""));
      kit::reset_all();
      evidence_screen* s = opened();
      if (one_placed) place_panel(1);
      press_panel(2);
      kit::move(400, 650);
      const auto from = audio_mark();
      end_touch(how, {400, 650});
      EXPECT_EQ(effects_since(from), strings{"return_tool.mp3"});
      EXPECT_EQ(s->finger_state_now(), finger_code::choose_panel);
      EXPECT_EQ(panel(2)->opacity(), pick_code::free);
      EXPECT_FLOAT_EQ(panel(2)->rotation(), 0);
      EXPECT_FLOAT_EQ(panel(2)->scale_x(), 0.8f);
      EXPECT_FLOAT_EQ(panel(2)->scale_y(), 0.8f);
      EXPECT_EQ(panel(2)->local_z(), 0);
      EXPECT_FALSE(kit::shown(hand()));
      EXPECT_TRUE(s->locked());
      kit::step_seconds(0.55);
      expect_at(panel(2), panel_rows[1].place);
      EXPECT_EQ(kit::shown(hand()), !one_placed);
      if (!one_placed) expect_at(hand(), demo_from);
      kit::step_seconds(0.05);
      EXPECT_FALSE(s->locked());
      kit::step_seconds(3);
      EXPECT_EQ(kit::shown(hand()), !one_placed);
      // And it can be picked and placed again.
      place_panel(2);
      EXPECT_EQ(panel(2)->opacity(), pick_code::placed);
    }
  }
}

TEST_F(fingerprint_test, TheThirdPlacementShowsTheScanStartWhichAnswersOnceTheLockClears) {
  evidence_screen* s = opened();
  place_panel(1);
  place_panel(2);
  press_panel(3);
  kit::move(panel_rows[2].target.x, panel_rows[2].target.y);
  EXPECT_TRUE(kit::shown(scan_start()));
  EXPECT_TRUE(kit::shown(ready_text()));
  expect_at(scan_start(), scan_start_place);
  expect_at(ready_text(), ready_text_place);
  kit::release(panel_rows[2].target.x, panel_rows[2].target.y);
  // Placed, then at 0.5 s ready: never back to choosing a panel in between.
  std::vector<int> seen;
  for (int f = 0; f < 40; ++f) {
    if (seen.empty() || seen.back() != s->finger_state_now()) {
      seen.push_back(s->finger_state_now());
    }
    kit::step_frames(1);
  }
  EXPECT_EQ(seen, (std::vector<int>{finger_code::panel_placed, finger_code::ready_to_scan}));
  // 0.68 s: ready, but still locked.
  tap_at(scan_start_place);
  EXPECT_EQ(s->finger_state_now(), finger_code::ready_to_scan);
  EXPECT_TRUE(kit::shown(scan_start()));
  kit::step_seconds(0.05);
  tap_at(scan_start_place);
  EXPECT_EQ(s->finger_state_now(), finger_code::scanned);
}

TEST_F(fingerprint_test, TheScanTurnsForSixSecondsWithItsLoopingSoundThenMatchingOpens) {
  evidence_screen* s = ready();
  const auto from = audio_mark();
  tap_at(scan_start_place);
  EXPECT_EQ(s->finger_state_now(), finger_code::scanned);
  EXPECT_TRUE(s->locked());
  for (engine::node* n : {scan_start(), ready_text()}) {
    EXPECT_FALSE(n->visible());
    EXPECT_FLOAT_EQ(n->position().x, away.x);
    EXPECT_FLOAT_EQ(n->position().y, away.y);
  }
  EXPECT_TRUE(kit::shown(spinner()));
  EXPECT_FALSE(kit::shown(result()));
  std::vector<sound_call> scan = calls_for("serchingSound.mp3", from);
  ASSERT_EQ(scan.size(), 1u);
  EXPECT_EQ(scan[0].call, "play_effect");
  EXPECT_TRUE(scan[0].loop);

  // One full turn every 2 s, three times.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    kit::step_seconds(1.0);
    EXPECT_NEAR(turn_of(spinner()), 180, 4);
    kit::step_seconds(1.0);
    EXPECT_NEAR(std::min(turn_of(spinner()), 360 - turn_of(spinner())), 0, 4);
  }
  // 6 s: the sound stops, the result shows and the spinner hides.
  kit::step_seconds(0.1);
  scan = calls_for("serchingSound.mp3", from);
  ASSERT_EQ(scan.size(), 2u);
  EXPECT_EQ(scan[1].call, "stop_effect");
  EXPECT_EQ(scan[1].id, scan[0].id);
  EXPECT_NEAR(scan[1].t - scan[0].t, 6.0, 0.02);
  EXPECT_TRUE(kit::shown(result()));
  EXPECT_FALSE(kit::shown(spinner()));
  EXPECT_EQ(s->step_now(), step_code::comparing);

  // 6.5 s: matching opens; the popup leaves from 7.0 s to 7.5 s.
  kit::step_seconds(0.4);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  const auto leaving = audio_mark();
  kit::step_seconds(0.5);
  EXPECT_EQ(effects_since(leaving), strings{"ui_popup.mp3"});
  expect_at(popup(), popup_place);
  kit::step_seconds(0.55);
  for (engine::node* n : {popup(), panel(1), panel(2), panel(3), result(), spinner()}) {
    expect_at(n, park);
  }
  // 7.55 s: the hand shows item 5 going to its owner; the lock clears at 7.6 s.
  EXPECT_TRUE(kit::shown(hand()));
  expect_at(hand(), {940.17f, 132.00f});
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.1);
  EXPECT_FALSE(s->locked());
  kit::step_seconds(1.5);
  expect_at(hand(), {763.49f, 300.00f});

  // Played once: item 5 is only evidence now.
  EXPECT_EQ(s->finger_state_now(), finger_code::scanned);
  place(5);
  EXPECT_EQ(item(5)->opacity(), pick_code::placed);
  expect_at(popup(), park);
}

TEST_F(fingerprint_test, CaseThreeClosesThroughItsComparisonAtEitherPictureSize) {
  // The test kit's 100 x 100 pictures, then the sizes the host gives missing ones.
  for (bool placeholders : {false, true}) {
    SCOPED_TRACE(placeholders ? "placeholder sizes" : "100 x 100");
    kit::reset_all();
    if (placeholders) use_placeholder_sizes();
    evidence_screen* s = armed();
    play_fingerprints();
    ASSERT_EQ(s->step_now(), step_code::choose_item);
    close_from_matching("next_button.png");
    EXPECT_EQ(CASE_3_OBJECT, 0);
    EXPECT_EQ(CASE_4_OBJECT, 1);
    EXPECT_TRUE(platform::settings_store::instance()->get_bool("level_screen_lock_open4", false));
  }
}

}  // namespace
