// What the suspect screen's tests share: a fixture that builds the screen of a case
// and walks it as a player does, step by step, reading nodes by picture and tapping
// where they stand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/level_screen.h"
#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/suspects/evidence_cast.h"
#include "game/suspects/evidence_screen.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"
#include "tests/suspects/comparison_kit.h"

namespace suspects_test {

using step_code = evidence_screen::step_code;
using pick_code = evidence_screen::pick_code;

inline const case_cast& row(int case_no) { return suspect_cast[case_no - 1]; }

// Where the briefing's Start stands once it has come down (design units).
inline constexpr engine::vec2 start_place{585.92f, 346.80f};
// Evidence slots 1 to 5, along the bar at the bottom (design units).
inline constexpr float slot_x[5] = {90.14f, 305.58f, 522.82f, 734.65f, 928.45f};
inline constexpr float slot_y = 78.00f;
// Where each item's owner takes it: item i of case c at drop_points[c - 1][i - 1]
// (design units).
inline constexpr engine::vec2 drop_points[6][5] = {
    // case 1
    {{810.37f, 391.20f},
     {279.44f, 361.20f},
     {388.51f, 378.00f},
     {738.25f, 525.60f},
     {359.66f, 268.80f}},
    // case 2
    {{342.54f, 330.00f},
     {289.35f, 428.40f},
     {340.73f, 534.00f},
     {755.38f, 520.80f},
     {748.17f, 577.20f}},
    // case 3
    {{743.66f, 548.40f},
     {416.45f, 325.20f},
     {343.44f, 393.60f},
     {707.61f, 298.80f},
     {774.31f, 254.40f}},
    // case 4
    {{710.31f, 264.00f},
     {347.94f, 306.00f},
     {345.24f, 436.80f},
     {815.77f, 304.80f},
     {818.48f, 346.80f}},
    // case 5
    {{306.48f, 247.20f},
     {738.25f, 279.60f},
     {401.13f, 277.20f},
     {346.14f, 297.60f},
     {828.39f, 240.00f}},
    // case 6
    {{305.58f, 243.60f},
     {346.14f, 297.60f},
     {341.63f, 471.60f},
     {748.17f, 338.40f},
     {747.27f, 444.00f}},
};
// The briefing arrives 2.6 s + 0.5 s after the build.
inline constexpr double briefing_in = 3.1;

inline void tap_at(engine::vec2 p) { kit::tap(p.x, p.y); }
inline void tap_node(const engine::node* n) { tap_at(kit::world_position(n)); }

// The effects played since the audio log held `from` entries.
inline std::vector<std::string> effects_since(std::size_t from) {
  std::vector<std::string> out;
  const auto& log = platform::audio_engine::instance().log();
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].call == "play_effect") out.push_back(log[i].file);
  return out;
}
inline std::size_t audio_mark() { return platform::audio_engine::instance().log().size(); }

inline suspect_side other_side(suspect_side s) {
  return s == suspect_side::left ? suspect_side::right : suspect_side::left;
}

// The lowest and the highest the node stands over the next frames (design units).
struct y_range {
  float low = 1e9f, high = -1e9f;
};
inline y_range y_range_over(const engine::node* n, int frames) {
  y_range r;
  for (int f = 0; f < frames; ++f) {
    kit::step_frames(1);
    r.low = std::min(r.low, kit::world_position(n).y);
    r.high = std::max(r.high, kit::world_position(n).y);
  }
  return r;
}
// Over a second the node bobs `units` above and below the point, at its x.
inline void expect_bobbing(const engine::node* n, engine::vec2 at, float units) {
  float x_min = 1e9f, x_max = -1e9f;
  y_range r;
  for (int f = 0; f < 60; ++f) {
    kit::step_frames(1);
    const engine::vec2 p = kit::world_position(n);
    x_min = std::min(x_min, p.x);
    x_max = std::max(x_max, p.x);
    r.low = std::min(r.low, p.y);
    r.high = std::max(r.high, p.y);
  }
  EXPECT_FLOAT_EQ(x_min, at.x);
  EXPECT_FLOAT_EQ(x_max, at.x);
  EXPECT_NEAR(r.low, at.y - units, 0.5);
  EXPECT_NEAR(r.high, at.y + units, 0.5);
}

class suspect_test : public kit::engine_test {
 protected:
  // The screen of the case, built as the lab's hand-over builds it.
  evidence_screen* build(int case_no) {
    case_no_ = case_no;
    case_selector(case_no) = 4;
    kit::run(scenes::evidence_screen());
    screen_ = kit::screen_as<evidence_screen>();
    return screen_;
  }
  evidence_screen* screen() const { return screen_; }
  const case_cast& cast() const { return row(case_no_); }

  engine::node* item(int i) const { return kit::find(engine::format(cast().item_format, i)); }
  engine::vec2 drop_point(int i) const { return drop_points[case_no_ - 1][i - 1]; }
  // Drop targets are the first five "CloseNormal.png" nodes, in item order.
  engine::node* target(int i) const { return kit::find_all("CloseNormal.png")[i - 1]; }
  engine::node* portrait(suspect_side side) const {
    return kit::find(side == suspect_side::left ? cast().left.portrait : cast().right.portrait);
  }
  // The demonstration hand, made after the two arrows over the portraits.
  engine::node* hand() const { return kit::find_all("point.png")[2]; }
  engine::node* arrest_button(suspect_side side) const {
    return kit::find_all("Arrest.png")[side == suspect_side::left ? 0 : 1];
  }

  // Start on the briefing, once it has come down; the lock clears 0.7 s later.
  void start_briefing() {
    kit::step_seconds(briefing_in);
    tap_at(start_place);
    kit::step_seconds(0.7);
  }
  // Both profiles, the left first; matching (or the comparison) is open when this
  // returns.
  void open_profiles() {
    tap_node(portrait(suspect_side::left));
    kit::step_seconds(0.7);
    tap_node(portrait(suspect_side::right));
    kit::step_seconds(1.1);
  }
  // --- the fingerprint comparison of case 3 ---
  void press_panel(int j) {
    const engine::vec2 p = comparison_test::panel_rows[j - 1].place;
    kit::press(p.x, p.y);
  }
  // Panel j picked up, moved onto its own target and let go; the lock has cleared.
  void place_panel(int j) {
    press_panel(j);
    const engine::vec2 t = comparison_test::panel_rows[j - 1].target;
    kit::move(t.x, t.y);
    kit::release(t.x, t.y);
    kit::step_seconds(0.7);
  }
  // From the armed comparison to matching open with the lock clear.
  void play_fingerprints() {
    tap_node(item(5));
    kit::step_seconds(0.8);
    for (int j = 1; j <= 3; ++j) place_panel(j);
    tap_at(comparison_test::scan_start_place);
    kit::step_seconds(7.6);
  }

  // --- the footprint comparison of case 5 ---
  // The open tap and the intro's Start, both waited out: the thumbnails answer.
  void open_footprints() {
    tap_node(item(1));
    kit::step_seconds(1.2);
    tap_at(comparison_test::start_button_place);
    kit::step_seconds(1.6);
  }
  // Footprint k onto the reference, let go; the tablet is in and the lock clear.
  void drop_footprint(int k) {
    const engine::vec2 from = comparison_test::thumb_places[k];
    const engine::vec2 to = comparison_test::reference_place;
    kit::press(from.x, from.y);
    kit::move(to.x, to.y);
    kit::release(to.x, to.y);
    kit::step_seconds(1.2);
  }
  void scan_footprint() { tap_at(comparison_test::reference_place); }
  // Footprint k dropped and scanned to its end: choosing again after a mismatch,
  // matching open after the match.
  void drop_and_scan(int k) {
    drop_footprint(k);
    scan_footprint();
    kit::step_seconds(k == 2 ? 7.5 : 6.7);
  }

  // Cases 3 and 5 play their comparison through, as a player does, to matching.
  void end_comparison() {
    if (cast().comparison == comparison_game::fingerprint) play_fingerprints();
    if (cast().comparison == comparison_game::footprint) {
      open_footprints();
      drop_and_scan(2);
    }
  }
  // Cases 3 and 5: a tap on the comparison's item opens it only once the second
  // profile has armed it, and no other item does; `state` reads its state.
  void expect_opened_only_once_armed(int case_no, int opening_item,
                                     const std::function<int()>& state, int at_rest, int armed,
                                     int opened) {
    build(case_no);
    start_briefing();
    tap_node(item(opening_item));
    tap_node(portrait(suspect_side::left));
    kit::step_seconds(0.7);
    tap_node(item(opening_item));
    EXPECT_EQ(state(), at_rest);
    tap_node(portrait(suspect_side::right));
    kit::step_seconds(1.1);
    EXPECT_EQ(state(), armed);
    for (int i = 1; i <= 5; ++i)
      if (i != opening_item) tap_node(item(i));
    EXPECT_EQ(state(), armed);
    EXPECT_FALSE(screen_->locked());
    tap_node(item(opening_item));
    EXPECT_EQ(state(), opened);
  }
  void to_matching() {
    start_briefing();
    open_profiles();
    end_comparison();
  }
  // Picks the item up, moves it onto its owner's point in one move and lets go.
  void place(int i) {
    kit::drag(kit::world_position(item(i)), drop_point(i));
  }
  // All five, each after the lock of the one before has cleared; the popup and its
  // Start are back and the lock is clear when this returns.
  void place_all() {
    for (int i = 1; i <= 5; ++i) {
      place(i);
      kit::step_seconds(i < 5 ? 1.1 : 4.6);
    }
  }
  // From matching open: all five placed, the second Start, and the arrest buttons
  // faded in.
  void to_arrest_choice() {
    place_all();
    tap_at(start_place);
    kit::step_seconds(2.0);
  }
  void to_arrest() {
    to_matching();
    to_arrest_choice();
  }
  void arrest(suspect_side side) { tap_node(arrest_button(side)); }
  // From the right arrest to the closing story with skip and next answering.
  void to_story() {
    arrest(cast().killer);
    // The verdict clears the lock 7.7 s after the arrest, the story 3.5 s after it
    // starts, a frame after the Guilty tap.
    kit::step_seconds(7.8);
    tap_node(kit::find("Guilty.png"));
    kit::step_seconds(3.6);
  }

  // From matching open, as a player closes the case: the arrest choice, the killer's
  // arrest, Guilty, and the story's skip or next; the case board shows.
  void close_from_matching(const char* story_button) {
    to_arrest_choice();
    ASSERT_EQ(screen_->step_now(), step_code::arrest_choice);
    to_story();
    ASSERT_EQ(screen_->step_now(), step_code::closing_story);
    tap_node(kit::find(story_button));
    ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  }

  int case_no_ = 0;
  evidence_screen* screen_ = nullptr;
};

}  // namespace suspects_test
