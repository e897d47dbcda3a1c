// Case 5's footprint comparison: opened from evidence item 1 once both profiles are
// read, the intro and its Start, a footprint dragged onto the reference, the tablet
// and its scan: footprint 1 is a mismatch and the player chooses again, footprint 2
// a match that opens evidence matching; then the case is closed as a player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/format.h"
#include "platform/settings_store.h"
#include "tests/suspects/comparison_kit.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using namespace comparison_test;
using strings = std::vector<std::string>;
using foot_code = evidence_screen::foot_code;

struct layout_place {
  const char* picture;
  engine::vec2 at;
};
constexpr layout_place intro_places[] = {
    {"case_5_prosess_pop.png", {512, 384}},      {"kill_weapon.png", {348.85f, 330.00f}},
    {"Match_Footprint.png", {689.58f, 598.80f}}, {"back_text.png", {686.87f, 572.40f}},
    {"Start_button.png", {676.96f, 547.20f}},
};
constexpr engine::vec2 tablet_out{2670.65f, 375.60f};
constexpr engine::vec2 demo_from{211.83f, 546.00f};
constexpr engine::vec2 demo_to{678.76f, 482.40f};
constexpr engine::vec2 tablet_hand{550.76f, 576.00f};

class footprint_test : public suspect_test {
 protected:
  engine::node* thumb(int k) const {
    return kit::find(engine::format("foot_print_thumb_%d.png", k));
  }
  // The footprint under the finger; the reference shows the same picture as 2's.
  engine::node* footprint(int k) const {
    return k == 1 ? kit::find("foot_print_use_1.png") : kit::find_all("foot_print_use_2.png")[1];
  }
  engine::node* reference() const { return kit::find_all("foot_print_use_2.png")[0]; }
  engine::node* tablet() const { return kit::find("tab.png"); }
  engine::node* lines() const { return kit::find("tab_lines.png"); }
  // Its picture changes with the verdict.
  engine::node* result() const {
    engine::node* n = kit::find("Miss_Match...png");
    return n ? n : kit::find("Matched...png");
  }
  std::vector<engine::node*> comparison_nodes() const {
    return {kit::find("Fooot_match_pop.png"),
            kit::find_all("back_thum_print.png")[0],
            kit::find_all("back_thum_print.png")[1],
            thumb(1),
            thumb(2),
            footprint(1),
            footprint(2),
            kit::find("print_back.png"),
            reference()};
  }

  // Case 5 with both profiles read: the comparison is armed and taps answer.
  evidence_screen* armed() {
    evidence_screen* s = build(5);
    start_briefing();
    open_profiles();
    return s;
  }
  evidence_screen* choosing() {
    evidence_screen* s = armed();
    open_footprints();
    return s;
  }
};

TEST_F(footprint_test, OnlyCaseFiveArmsItAndOnlyItemOneOpensIt) {
  // Before both profiles are read item 1 opens nothing.
  expect_opened_only_once_armed(
      5, 1, [this] { return screen()->foot_state_now(); }, foot_code::choose_thumbnail,
      foot_code::armed, foot_code::intro);

  // In the other cases the thumbnails stay parked and their places give nothing.
  for (int c : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE(c);
    kit::reset_all();
    evidence_screen* other = build(c);
    to_matching();
    for (int k = 1; k <= 2; ++k) tap_at(thumb_places[k]);
    tap_node(item(1));
    kit::step_seconds(2);
    EXPECT_EQ(other->foot_state_now(), foot_code::choose_thumbnail);
    for (int k = 1; k <= 2; ++k) {
      expect_at(thumb(k), park);
      EXPECT_FALSE(kit::shown(footprint(k)));
    }
    expect_at(kit::find("case_5_prosess_pop.png"), park);
  }
}

TEST_F(footprint_test, TheIntroComesInAndItsStartBringsTheComparison) {
  evidence_screen* s = armed();
  auto from = audio_mark();
  tap_node(item(1));
  EXPECT_EQ(s->foot_state_now(), foot_code::intro);
  EXPECT_TRUE(s->locked());
  EXPECT_FALSE(kit::shown(hand()));
  kit::step_seconds(0.35);
  EXPECT_TRUE(effects_since(from).empty());
  kit::step_seconds(0.1);
  EXPECT_EQ(effects_since(from), strings{"ui_popup.mp3"});
  kit::step_seconds(0.4);  // 0.85 s: in since 0.8 s
  for (const layout_place& p : intro_places) {
    SCOPED_TRACE(p.picture);
    expect_at(kit::find(p.picture), p.at);
  }
  kit::step_seconds(0.3);  // 1.15 s
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.1);
  EXPECT_FALSE(s->locked());

  from = audio_mark();
  tap_at(start_button_place);
  EXPECT_EQ(s->foot_state_now(), foot_code::choose_thumbnail);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.55);
  for (const layout_place& p : intro_places) expect_at(kit::find(p.picture), park);
  EXPECT_EQ(effects_since(from), strings{"ui_popup.mp3"});
  kit::step_seconds(0.5);  // 1.05 s
  EXPECT_EQ(effects_since(from), (strings{"ui_popup.mp3", "ui_popup.mp3"}));
  EXPECT_FALSE(kit::shown(hand()));
  kit::step_seconds(0.5);  // 1.55 s
  expect_at(kit::find("Fooot_match_pop.png"), {512, 384});
  for (int k = 1; k <= 2; ++k) {
    expect_at(kit::find_all("back_thum_print.png")[k - 1], thumb_places[k]);
    expect_at(thumb(k), thumb_places[k]);
    expect_at(footprint(k), thumb_places[k]);
    EXPECT_FALSE(kit::shown(footprint(k)));
  }
  expect_at(kit::find("print_back.png"), reference_place);
  expect_at(reference(), reference_place);
  // The hand shows footprint 1 going onto the reference.
  EXPECT_TRUE(kit::shown(hand()));
  expect_at(hand(), demo_from);
  EXPECT_TRUE(s->locked());
  kit::step_seconds(0.1);
  EXPECT_FALSE(s->locked());
  kit::step_seconds(1.5);
  expect_at(hand(), demo_to);
}

TEST_F(footprint_test, APickedFootprintLeavesItsThumbnailUnderTheFinger) {
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    kit::reset_all();
    evidence_screen* s = choosing();
    const auto from = audio_mark();
    kit::press(thumb_places[k].x, thumb_places[k].y);
    EXPECT_TRUE(effects_since(from).empty());
    EXPECT_EQ(s->foot_state_now(), foot_code::footprint_held);
    EXPECT_TRUE(s->locked());
    EXPECT_FALSE(kit::shown(hand()));
    EXPECT_FALSE(kit::shown(thumb(k)));
    EXPECT_EQ(thumb(k)->opacity(), pick_code::held);
    EXPECT_TRUE(kit::shown(footprint(k)));
    expect_at(footprint(k), thumb_places[k]);
    kit::move(400, 600);
    expect_at(footprint(k), {400, 600});
    EXPECT_EQ(s->foot_state_now(), foot_code::footprint_held);
    // The other thumbnail is out of reach while one is held.
    const int other = 3 - k;
    tap_at(thumb_places[other]);
    EXPECT_TRUE(kit::shown(thumb(other)));
  }
}

// Let go short of the reference, or taken away by the platform, the footprint goes
// back to its thumbnail; the demonstration returns only while nothing was dropped.
TEST_F(footprint_test, ALetGoFootprintReturnsToItsThumbnail) {
  for (lift how : {lift::release, lift::cancel}) {
    for (bool dropped_before : {false, true}) {
      SCOPED_TRACE(testing::Message() << name(how) << (dropped_before ? ", after a drop" : ""));
      kit::reset_all();
      evidence_screen* s = choosing();
      if (dropped_before) drop_and_scan(1);
      kit::press(thumb_places[2].x, thumb_places[2].y);
      kit::move(400, 650);
      const auto from = audio_mark();
      end_touch(how, {400, 650});
      EXPECT_EQ(effects_since(from), strings{"return_tool.mp3"});
      EXPECT_EQ(s->foot_state_now(), foot_code::choose_thumbnail);
      EXPECT_EQ(thumb(2)->opacity(), pick_code::free);
      EXPECT_FALSE(kit::shown(thumb(2)));
      EXPECT_TRUE(s->locked());
      kit::step_seconds(0.55);
      expect_at(footprint(2), thumb_places[2]);
      EXPECT_FALSE(kit::shown(footprint(2)));
      EXPECT_TRUE(kit::shown(thumb(2)));
      EXPECT_EQ(kit::shown(hand()), !dropped_before);
      if (!dropped_before) expect_at(hand(), demo_from);
      kit::step_seconds(0.05);
      EXPECT_FALSE(s->locked());
      kit::step_seconds(3);
      EXPECT_EQ(kit::shown(hand()), !dropped_before);
    }
  }
}

TEST_F(footprint_test, EitherFootprintOnTheReferenceBringsTheTablet) {
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    kit::reset_all();
    evidence_screen* s = choosing();
    kit::press(thumb_places[k].x, thumb_places[k].y);
    kit::move(reference_place.x - 90, reference_place.y);  // the boxes just meet
    EXPECT_EQ(s->foot_state_now(), foot_code::dropped);
    EXPECT_EQ(footprint(k)->opacity(), pick_code::placed);
    kit::move(300, 300);
    const auto from = audio_mark();
    kit::release(300, 300);
    EXPECT_EQ(s->foot_state_now(), foot_code::dropped);
    kit::step_seconds(0.5);
    expect_at(footprint(k), reference_place);
    ASSERT_EQ(effects_since(from).size(), 2u);
    EXPECT_EQ(effects_since(from)[0], "ho_find.mp3");
    expect_at(tablet(), tablet_out);
    // 0.6 s: the tablet slides in; 1.1 s: it is there and the hand bobs over it.
    kit::step_seconds(0.15);
    EXPECT_EQ(effects_since(from).back(), "ui_popup.mp3");
    tap_at(reference_place);  // still locked
    EXPECT_EQ(s->foot_state_now(), foot_code::dropped);
    kit::step_seconds(0.5);  // 1.15 s
    expect_at(tablet(), reference_place);
    expect_at(lines(), reference_place);
    EXPECT_TRUE(kit::shown(lines()));
    EXPECT_TRUE(kit::shown(hand()));
    expect_bobbing(hand(), tablet_hand, 10);
    EXPECT_FALSE(s->locked());
  }
}

// Only the scan tells the footprints apart; its sound loops until the verdict.
TEST_F(footprint_test, TheScanGivesTheVerdictOfTheFootprint) {
  struct verdict {
    int footprint;
    const char* picture;
    bool match;
  };
  for (const verdict& v :
       {verdict{1, "Miss_Match...png", false}, verdict{2, "Matched...png", true}}) {
    SCOPED_TRACE(v.picture);
    kit::reset_all();
    evidence_screen* s = choosing();
    drop_footprint(v.footprint);
    const auto from = audio_mark();
    scan_footprint();
    EXPECT_EQ(s->foot_state_now(), foot_code::scanning);
    EXPECT_TRUE(s->locked());
    EXPECT_FALSE(kit::shown(hand()));
    std::vector<sound_call> sound = calls_for("serchingSound.mp3", from);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_TRUE(sound[0].loop);
    // The scan line runs up, back and down, 1.2 s a round.
    const y_range run = y_range_over(lines(), 72);
    EXPECT_NEAR(run.high, 585.60f, 0.5);
    EXPECT_NEAR(run.low, 170.40f, 0.5);

    kit::step_seconds(3.55);  // 4.75 s
    EXPECT_FALSE(kit::shown(result()));
    EXPECT_EQ(calls_for("serchingSound.mp3", from).size(), 1u);
    kit::step_seconds(0.1);  // 4.85 s
    sound = calls_for("serchingSound.mp3", from);
    ASSERT_EQ(sound.size(), 2u);
    EXPECT_EQ(sound[1].call, "stop_effect");
    EXPECT_EQ(sound[1].id, sound[0].id);
    EXPECT_TRUE(kit::shown(result()));
    EXPECT_EQ(result()->picture(), v.picture);
    expect_at(result(), reference_place);
    EXPECT_FALSE(kit::shown(lines()));
    EXPECT_FALSE(kit::shown(footprint(v.footprint)));

    // 6 s: the tablet, its line and the verdict leave to the right; until then the
    // verdict stays on the tablet.
    const auto leaving = audio_mark();
    kit::step_seconds(1.1);  // 5.95 s
    for (engine::node* n : {result(), tablet(), lines()}) expect_at(n, reference_place);
    EXPECT_TRUE(kit::shown(result()));
    EXPECT_TRUE(effects_since(leaving).empty());
    kit::step_seconds(0.1);  // 6.05 s
    EXPECT_EQ(effects_since(leaving), strings{"ui_popup.mp3"});
    kit::step_seconds(0.5);  // 6.55 s
    for (engine::node* n : {result(), tablet(), lines()}) expect_at(n, tablet_out);

    if (v.match) {
      EXPECT_EQ(s->step_now(), step_code::choose_item);
      kit::step_seconds(0.5);  // 7.05 s: the popup has gone, the hand shows item 1's drag
      for (engine::node* n : comparison_nodes()) expect_at(n, park);
      EXPECT_TRUE(kit::shown(hand()));
      expect_at(hand(), {91.04f, 140.40f});
      kit::step_seconds(0.4);  // 7.45 s
      EXPECT_TRUE(s->locked());
      kit::step_seconds(0.1);
      EXPECT_FALSE(s->locked());
      EXPECT_EQ(s->foot_state_now(), foot_code::scanning);
    } else {
      EXPECT_EQ(s->step_now(), step_code::comparing);
      EXPECT_EQ(s->foot_state_now(), foot_code::scanning);
      kit::step_seconds(0.1);  // 6.65 s
      EXPECT_EQ(s->foot_state_now(), foot_code::choose_thumbnail);
      EXPECT_TRUE(s->locked());
      kit::step_seconds(0.1);  // 6.75 s
      EXPECT_FALSE(s->locked());
      EXPECT_FALSE(kit::shown(hand()));
      EXPECT_FALSE(kit::shown(thumb(1)));
      EXPECT_EQ(thumb(1)->opacity(), pick_code::held);
      expect_at(footprint(1), reference_place);
      kit::step_seconds(3);
      EXPECT_FALSE(kit::shown(hand()));
    }
  }
}

TEST_F(footprint_test, AfterAMismatchThePlayerChoosesAgainAsOftenAsItTakes) {
  evidence_screen* s = choosing();
  drop_and_scan(1);
  // The empty place of thumbnail 1 still gives its footprint, which scans alike.
  kit::press(thumb_places[1].x, thumb_places[1].y);
  EXPECT_TRUE(kit::shown(footprint(1)));
  expect_at(footprint(1), thumb_places[1]);
  kit::move(reference_place.x, reference_place.y);
  kit::release(reference_place.x, reference_place.y);
  kit::step_seconds(1.2);
  expect_at(tablet(), reference_place);
  scan_footprint();
  // The last verdict is hidden before the new one shows.
  EXPECT_FALSE(kit::shown(result()));
  kit::step_seconds(4.85);
  EXPECT_TRUE(kit::shown(result()));
  EXPECT_EQ(result()->picture(), "Miss_Match...png");
  kit::step_seconds(1.9);
  EXPECT_EQ(s->foot_state_now(), foot_code::choose_thumbnail);

  drop_footprint(2);
  scan_footprint();
  EXPECT_FALSE(kit::shown(result()));
  kit::step_seconds(4.85);
  EXPECT_EQ(result()->picture(), "Matched...png");
  kit::step_seconds(2.65);
  EXPECT_EQ(s->step_now(), step_code::choose_item);
  EXPECT_FALSE(s->locked());
  // Played to its end: item 1 is only evidence now.
  place(1);
  EXPECT_EQ(item(1)->opacity(), pick_code::placed);
  EXPECT_EQ(s->foot_state_now(), foot_code::scanning);
  expect_at(kit::find("case_5_prosess_pop.png"), park);
}

TEST_F(footprint_test, CaseFiveClosesThroughItsComparisonAtEitherPictureSize) {
  // The test kit's 100 x 100 pictures, then the sizes the host gives missing ones.
  for (bool placeholders : {false, true}) {
    SCOPED_TRACE(placeholders ? "placeholder sizes" : "100 x 100");
    kit::reset_all();
    if (placeholders) use_placeholder_sizes();
    evidence_screen* s = armed();
    open_footprints();
    drop_and_scan(1);
    drop_and_scan(2);
    ASSERT_EQ(s->step_now(), step_code::choose_item);
    close_from_matching("skip_button.png");
    EXPECT_EQ(CASE_5_OBJECT, 0);
    EXPECT_EQ(CASE_6_OBJECT, 1);
    EXPECT_TRUE(platform::settings_store::instance()->get_bool("level_screen_lock_open6", false));
  }
}

}  // namespace
