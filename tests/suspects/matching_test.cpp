// Evidence matching: picking an item, dragging it onto its owner, letting go of it
// anywhere else, the hand's demonstration, and the turn to the arrest after the
// fifth placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/texture_cache.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using strings = std::vector<std::string>;

using matching_test = suspect_test;

TEST_F(matching_test, ATapOnAnItemSendsItBackAndLocksForAMoment) {
  evidence_screen* s = build(1);
  to_matching();
  const engine::vec2 rest = kit::world_position(item(2));
  const auto from = audio_mark();
  tap_node(item(2));  // down and up in one frame
  EXPECT_EQ(effects_since(from), (strings{"ui_button.mp3", "return_tool.mp3"}));
  EXPECT_EQ(item(2)->opacity(), pick_code::free);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.5);
  tap_node(item(3));
  EXPECT_EQ(effects_since(from).size(), 2u);
  kit::step_seconds(0.1);
  EXPECT_FALSE(s->locked());
  EXPECT_FLOAT_EQ(kit::world_position(item(2)).x, rest.x);
  EXPECT_FLOAT_EQ(kit::world_position(item(2)).y, rest.y);
}

TEST_F(matching_test, OnlyTheItemsOwnTargetTakesIt) {
  evidence_screen* s = build(1);
  to_matching();
  // Item 1 belongs to the right suspect: over the left suspect and over item 2's
  // target it stays under the finger.
  const engine::vec2 rest = kit::world_position(item(1));
  kit::press(rest.x, rest.y);
  EXPECT_EQ(item(1)->opacity(), pick_code::held);
  EXPECT_EQ(s->step_now(), step_code::item_held);
  EXPECT_FALSE(kit::shown(hand()));
  for (engine::node* over : {portrait(suspect_side::left), target(2), target(3)}) {
    const engine::vec2 p = kit::world_position(over);
    kit::move(p.x, p.y);
    EXPECT_FLOAT_EQ(kit::world_position(item(1)).x, p.x);
    EXPECT_FLOAT_EQ(kit::world_position(item(1)).y, p.y);
    EXPECT_EQ(item(1)->opacity(), pick_code::held);
  }
  const auto from = audio_mark();
  kit::release(200, 400);
  EXPECT_EQ(effects_since(from), strings{"return_tool.mp3"});
  kit::step_seconds(0.6);
  EXPECT_FLOAT_EQ(kit::world_position(item(1)).x, rest.x);
  EXPECT_EQ(item(1)->opacity(), pick_code::free);

  // Its own target takes it at the first touch of the boxes.
  const engine::vec2 own = kit::world_position(target(1));
  kit::press(rest.x, rest.y);
  const auto placed_at = audio_mark();
  kit::move(own.x - 60, own.y);
  EXPECT_EQ(item(1)->opacity(), pick_code::placed);
  EXPECT_EQ(s->step_now(), step_code::item_placed);
  kit::release(own.x - 60, own.y);
  EXPECT_EQ(s->step_now(), step_code::item_placed);
  kit::step_seconds(0.1);
  ASSERT_FALSE(effects_since(placed_at).empty());
  EXPECT_EQ(effects_since(placed_at)[0], "ho_find.mp3");
  kit::step_seconds(0.4);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  // It has moved onto the target and shrunk away.
  EXPECT_FLOAT_EQ(kit::world_position(item(1)).x, own.x);
  EXPECT_FLOAT_EQ(kit::world_position(item(1)).y, own.y);
  kit::step_seconds(0.5);
  EXPECT_FLOAT_EQ(item(1)->scale(), 0);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.15);
  EXPECT_FALSE(s->locked());
}

// Dropped on its owner's point, each item of each case is taken and glides onto
// that very point.
TEST_F(matching_test, EveryItemIsTakenOnItsOwnersPointInEveryCase) {
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    kit::reset_all();
    evidence_screen* s = build(c);
    to_matching();
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE(i);
      place(i);
      EXPECT_EQ(item(i)->opacity(), pick_code::placed);
      kit::step_seconds(0.35);  // its 0.3 s glide is over
      EXPECT_FLOAT_EQ(kit::world_position(item(i)).x, drop_point(i).x);
      EXPECT_FLOAT_EQ(kit::world_position(item(i)).y, drop_point(i).y);
      kit::step_seconds(i < 5 ? 0.75 : 4.25);
    }
    EXPECT_EQ(s->step_now(), step_code::all_placed);
  }
}

TEST_F(matching_test, APlacedItemCannotBePickedAgain) {
  evidence_screen* s = build(2);
  to_matching();
  place(4);
  kit::step_seconds(1.1);
  tap_node(item(4));
  EXPECT_EQ(item(4)->opacity(), pick_code::placed);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  EXPECT_FALSE(s->locked());
}

TEST_F(matching_test, OfTwoItemsUnderTheFingerTheLowerNumberedIsPicked) {
  engine::texture_cache::instance().set_size("ev2.png", {400, 100});
  engine::texture_cache::instance().set_size("ev3.png", {400, 100});
  build(2);
  to_matching();
  kit::press(450, 78);  // inside both items 2 and 3
  EXPECT_EQ(item(2)->opacity(), pick_code::held);
  EXPECT_EQ(item(3)->opacity(), pick_code::free);
}

// The demonstration of each case, as it comes back after a release while nothing
// has been placed: put at A, shown after the case's wait, moving on to B.
TEST_F(matching_test, TheHandShowsTheFirstDragAgainUntilSomethingIsPlaced) {
  struct demo {
    int case_no;
    engine::vec2 a, b;
    double wait;
  };
  const demo demos[] = {
      {1, {113.58f, 164.40f}, {810.37f, 433.20f}, 0.5},
      {2, {306.48f, 126.00f}, {291.15f, 477.60f}, 0.5},
      {3, {940.17f, 132.00f}, {763.49f, 300.00f}, 0.5},
      {4, {87.44f, 139.20f}, {715.72f, 290.40f}, 1.0},
      {5, {91.04f, 140.40f}, {294.76f, 288.00f}, 7.0},
      {6, {93.75f, 124.80f}, {306.48f, 278.40f}, 0.5},
  };
  for (const demo& d : demos) {
    SCOPED_TRACE(d.case_no);
    kit::reset_all();
    build(d.case_no);
    to_matching();
    tap_node(item(2));
    EXPECT_FALSE(kit::shown(hand()));
    EXPECT_FLOAT_EQ(kit::world_position(hand()).x, d.a.x);
    EXPECT_FLOAT_EQ(kit::world_position(hand()).y, d.a.y);
    kit::step_seconds(d.wait - 0.05);
    EXPECT_FALSE(kit::shown(hand()));
    kit::step_seconds(0.1);
    EXPECT_TRUE(kit::shown(hand()));
    kit::step_seconds(1.5);  // half a second still, then a second's move
    EXPECT_NEAR(kit::world_position(hand()).x, d.b.x, 0.01);
    EXPECT_NEAR(kit::world_position(hand()).y, d.b.y, 0.01);

    // After one placement a release brings it back no more.
    place(1);
    kit::step_seconds(1.1);
    tap_node(item(3));
    kit::step_seconds(8);
    EXPECT_FALSE(kit::shown(hand()));
  }
}

TEST_F(matching_test, MatchingOpensWithTheDemonstrationInTheCasesWithoutAComparison) {
  build(4);
  start_briefing();
  open_profiles();  // 1.1 s after the second profile
  EXPECT_TRUE(kit::shown(hand()));
  EXPECT_FLOAT_EQ(kit::world_position(hand()).x, 87.44f);
  EXPECT_FLOAT_EQ(kit::world_position(hand()).y, 139.20f);
}

// Before the comparison closes the step is held, so the items pick nothing, and the
// hand bobs over the item that opens the comparison.
TEST_F(matching_test, InTheComparisonCasesItemsWaitForTheComparisonsEnd) {
  struct comparison_case {
    int case_no;
    int opening_item;
    engine::vec2 bob_at;
  };
  for (const comparison_case& c :
       {comparison_case{3, 5, {935.66f, 132.00f}}, comparison_case{5, 1, {91.04f, 162.00f}}}) {
    SCOPED_TRACE(c.case_no);
    kit::reset_all();
    evidence_screen* s = build(c.case_no);
    start_briefing();
    tap_node(portrait(suspect_side::left));
    kit::step_seconds(0.7);
    tap_node(portrait(suspect_side::right));
    kit::step_seconds(0.95);
    EXPECT_FALSE(kit::shown(hand()));
    kit::step_seconds(0.1);
    EXPECT_TRUE(kit::shown(hand()));
    kit::step_seconds(0.1);
    // It bobs 10 units about the point.
    expect_bobbing(hand(), c.bob_at, 10);

    for (int i = 1; i <= 5; ++i) {
      if (i == c.opening_item) continue;
      tap_node(item(i));
      EXPECT_EQ(item(i)->opacity(), pick_code::free);
    }
    EXPECT_EQ(s->step_now(), step_code::comparing);
    end_comparison();
    place(2);
    EXPECT_EQ(item(2)->opacity(), pick_code::placed);
  }
}

TEST_F(matching_test, TheFifthPlacementTurnsToTheArrestAndLocksForFourPointSixSeconds) {
  evidence_screen* s = build(1);
  to_matching();
  for (int i = 1; i <= 4; ++i) {
    place(i);
    kit::step_seconds(1.1);
  }
  const engine::vec2 from = kit::world_position(item(5));
  const engine::vec2 to = kit::world_position(target(5));
  kit::press(from.x, from.y);
  const auto sounds = audio_mark();
  kit::move(to.x, to.y);
  EXPECT_EQ(s->step_now(), step_code::item_placed);
  // Two delayed steps fall due at 0.5 s, the placement's and the transition's: no
  // frame shows choose_item between them.
  for (int f = 0; f < 60; ++f) {
    kit::step_frames(1);
    ASSERT_NE(s->step_now(), step_code::choose_item) << f;
  }
  EXPECT_EQ(s->step_now(), step_code::all_placed);  // 1 s in

  engine::node* card = kit::find("ashlan_corriwell_details2.png");
  engine::node* match_card = kit::find("ashlan_corriwell_details1.png");
  const int card_before = card->opacity();
  kit::step_seconds(0.5);  // 1.5 s: the profile cards start to leave
  kit::step_frames(3);
  EXPECT_LT(card->opacity(), card_before);
  int cse_elements = 0;
  for (const std::string& e : effects_since(sounds)) cse_elements += e == "cse_elements.mp3";
  EXPECT_EQ(cse_elements, 2);
  kit::step_seconds(1.05);  // 2.6 s: the second cards start to come
  EXPECT_EQ(match_card->opacity(), 0);
  kit::step_seconds(0.1);
  EXPECT_GT(match_card->opacity(), 0);

  kit::step_seconds(1.3);  // 4.0 s: the popup has not moved yet
  EXPECT_GT(kit::world_position(kit::find("police_pop1.png")).y, 1000);
  kit::step_seconds(0.5);  // 4.5 s
  shell_test::expect_places({{"police_pop1.png", 512, 384},
                             {"police_Start.png", 585.92f, 346.80f},
                             {"ashlan_corriwell_details1.png", 137.92f, 586.80f},
                             {"Tobiah_detail2.png", 919.44f, 586.80f}});
  EXPECT_EQ(effects_since(sounds).back(), "ui_popup.mp3");
  // The popup and its Start draw above the items and the cards now.
  EXPECT_EQ(kit::find("police_pop1.png")->local_z(), 5);
  EXPECT_EQ(kit::find("police_Start.png")->local_z(), 5);

  tap_at(start_place);  // 4.5 s: still locked
  EXPECT_EQ(s->step_now(), step_code::all_placed);
  kit::step_seconds(0.1);
  tap_at(start_place);
  EXPECT_EQ(s->step_now(), step_code::arrest_choice);
}

TEST_F(matching_test, ATouchThePlatformCancelsEndsAsARelease) {
  evidence_screen* s = build(6);
  to_matching();
  const engine::vec2 rest = kit::world_position(item(3));
  kit::press(rest.x, rest.y);
  kit::move(600, 500);
  engine::director::instance().queue_touch(
      engine::touch_phase::cancelled, 0, engine::director::instance().convert_to_view({600, 500}));
  kit::step_frames(1);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  EXPECT_EQ(item(3)->opacity(), pick_code::free);
  kit::step_seconds(0.6);
  EXPECT_FALSE(s->locked());
  EXPECT_FLOAT_EQ(kit::world_position(item(3)).x, rest.x);
  place(3);
  EXPECT_EQ(item(3)->opacity(), pick_code::placed);
}

}  // namespace
