// What the lab tests share: a fixture that starts the lab of any case and scene
// with the handles wired as the launch and the scene selection leave them, the
// design points a player taps, walks through the first phases, and readers for
// what the lab shows, plays and stores.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/progress.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace lab_kit {

inline constexpr engine::vec2 pause_place{100.06f, 735.60f};
inline constexpr engine::vec2 more_place{200, 735.60f};
inline constexpr engine::vec2 skip_place{97.35f, 42.00f};
inline constexpr engine::vec2 next_place{935.66f, 42.00f};
inline constexpr engine::vec2 start_high{692.28f, 555.60f};
inline constexpr engine::vec2 start_low{676.96f, 547.20f};
inline constexpr engine::vec2 start_icon_place{91.94f, 44.40f};
inline constexpr engine::vec2 autopsy_icon_place{92.84f, 106.80f};
inline constexpr engine::vec2 fast_place{764.39f, 394.80f};
inline constexpr engine::vec2 finish_place{87.44f, 36.00f};
inline constexpr int frames_per_second = 60;

using lab = case_1_autopsy;

// Playing, paused or stopped, per effect id, as the audio engine tells its backend
// (the brush's and the spray's looping sounds).
struct effect_spy : platform::audio_backend {
  std::map<unsigned, std::string> state;
  void play_music(const std::string&, bool) override {}
  void stop_music() override {}
  void pause_music() override {}
  void resume_music() override {}
  void set_music_volume(float) override {}
  void play_effect(unsigned id, const std::string&, bool, float) override { state[id] = "playing"; }
  void stop_effect(unsigned id) override { state[id] = "stopped"; }
  void pause_effect(unsigned id) override { state[id] = "paused"; }
  void resume_effect(unsigned id) override { state[id] = "playing"; }
  void set_effects_volume(float) override {}
};

// Missing pictures take the project's placeholder sizes, as the host gives them.
inline void use_placeholder_sizes() {
  engine::texture_cache::instance().load_placeholder_table(VELKRIN_SOURCE_DIR
                                                           "/assets/placeholder_sizes.txt");
}

// Whether the scene unlock under this key is stored.
inline bool stored_unlock(std::string_view key) {
  return platform::settings_store::instance()->get_bool(key, false);
}

// --- what a player does on the way through scene 1, from any screen fixture ---

inline void tap_at(engine::vec2 p) { kit::tap(p.x, p.y); }
// The intro pages of scene 1 (or scene 4 of cases 5 and 6) left with skip, and
// the autopsy popup's lock passed.
inline void skip_intro() {
  tap_at(skip_place);
  kit::step_seconds(1.1);
}
// The two intro pages of scene 1 read and left with next, and the autopsy
// popup's lock passed.
inline void read_intro() {
  kit::step_seconds(3);
  tap_at(next_place);  // the second intro page
  kit::step_seconds(2.5);
  tap_at(next_place);  // on to the autopsy popup
  kit::step_seconds(1.1);
}
// The autopsy popup's Start, and the bench's arrival.
inline void start_autopsy() {
  tap_at(start_high);
  kit::step_seconds(2.2);
}
// From the build to the bench's waiting state.
inline void open_bench() {
  skip_intro();
  start_autopsy();
}
// The start icon tapped, then the wait until the Finish is shown.
inline void run_autopsy() {
  tap_at(start_icon_place);
  kit::step_seconds(11.4);
}
// The Finish tapped and the assistant's lock passed: the verdict page.
inline void finish_autopsy() {
  tap_at(finish_place);
  kit::step_seconds(3.6);
}
inline void to_verdict_page() {
  open_bench();
  run_autopsy();
  finish_autopsy();
}
// The assistant's pages left for the clue-test popup, whose lock then passes: with
// by_next the verdict and clue pages are read to their end (so a result page
// answers next), else they are skipped (and it answers skip).
inline void leave_assistant_pages(bool by_next) {
  if (by_next) {
    tap_at(next_place);
    kit::step_seconds(0.3);
    tap_at(next_place);
  } else {
    tap_at(skip_place);
  }
  kit::step_seconds(1.1);
}

// A drag in one move, from where the node stands to where the other stands.
inline void drag_onto(const engine::node* what, const engine::node* onto) {
  kit::drag(kit::world_position(what), kit::world_position(onto));
}
// From the scene-4 popup, once it is in and its lock has passed, the puzzle
// played to its end: Start, each piece onto its place, and the T-shirt into its
// box. The game then asks for the evidence story 2 s later; the T-shirt leaves
// the lock set.
inline void solve_scene_4_puzzle(const lab& l) {
  tap_at(l.case_row().scene_4_start);
  kit::step_frames(1);      // the puzzle opens on the next frame
  kit::step_seconds(2.15);  // the pieces answer from 2.1 s
  const puzzle_game& puzzle = l.puzzle();
  for (int i = 1; i <= 3; ++i) {
    drag_onto(puzzle.thumb(i), puzzle.target(i));
    kit::step_seconds(0.65);
  }
  if (puzzle.tshirt_puzzle()) {
    kit::step_seconds(0.4);  // the shirt answers 1.0 s after the third piece
    drag_onto(puzzle.shirt(), puzzle.box());
  }
  EXPECT_TRUE(l.asked(lab_phase::evidence_story)) << "the puzzle did not end";
}

// The blood-group test of case 1, scene 1, played at its design points; they hold
// with the project's placeholder sizes and with the test kit's own.
namespace blood_steps {

inline constexpr engine::vec2 dropper_pick{328.11f, 178.80f};
inline constexpr std::array<engine::vec2, 3> stick_picks{
    {{153.24f, 307.20f}, {328.11f, 307.20f}, {153.24f, 178.80f}}};
inline constexpr std::array<engine::vec2, 3> drops{
    {{567.72f, 265.00f}, {656.96f, 265.00f}, {746.20f, 265.00f}}};
inline constexpr std::array<engine::vec2, 3> reagents{
    {{548.79f, 265.00f}, {640.73f, 265.00f}, {728.17f, 265.00f}}};
inline constexpr std::array<engine::vec2, 3> stirs{
    {{556.00f, 263.80f}, {647.94f, 273.40f}, {735.38f, 268.60f}}};
inline constexpr engine::vec2 mixer_rest{914.93f, 253.20f};
// The finger over a target so that the probe under the tool lies on it: the
// dropper's and sticks' probe is 80 below the finger, the mixer's 10 left and 50 below.
inline constexpr engine::vec2 dropper_probe{0, 80};
inline constexpr engine::vec2 mixer_probe{10, 50};

// Takes the dropper and gives the drop of well k (1..3), then lets go.
inline void give_drop(int k) { kit::drag(dropper_pick, drops[k - 1] + dropper_probe); }
inline void give_reagent(int stick) {
  kit::drag(stick_picks[stick - 1], reagents[stick - 1] + dropper_probe);
}
inline void stir(int k) { kit::drag(mixer_rest, stirs[k - 1] + mixer_probe); }

// The three drops, each followed by its busy time and lock.
inline void all_drops(const case_1_autopsy& l) {
  for (int k = 1; k <= 3; ++k) {
    give_drop(k);
    kit::step_seconds(2.6);
  }
  ASSERT_EQ(l.blood_test().state(), blood_test_game::blood_wait_stick);
}
inline void all_reagents(const case_1_autopsy& l) {
  for (int i = 1; i <= 3; ++i) {
    give_reagent(i);
    kit::step_seconds(i < 3 ? 2.6 : 4.1);
  }
  ASSERT_EQ(l.blood_test().state(), blood_test_game::blood_wait_mixer);
  ASSERT_EQ(l.touch_lock, 0);
}
inline void all_stirs() {
  for (int k = 1; k <= 3; ++k) {
    stir(k);
    kit::step_seconds(3.9);
  }
}

// From the clue-test popup, its lock passed, to the result page: Start, the whole
// game, and the result page's run with its lock (8 s after the third stir, then 3.1 s).
inline void play_to_result_page(const case_1_autopsy& l) {
  tap_at(start_high);
  kit::step_seconds(2.2);
  all_drops(l);
  all_reagents(l);
  all_stirs();
  ASSERT_EQ(l.blood_test().state(), blood_test_game::blood_result_page);
  kit::step_seconds(8.0 + 3.2 - 3.9);
}

}  // namespace blood_steps

// The fingerprint game of case 3, scene 1, played at its design points.
namespace print_steps {

inline constexpr engine::vec2 brush_thumb_place{155.04f, 328.80f};
inline constexpr engine::vec2 tape_thumb_place{327.21f, 283.20f};
// The finger with the brush's probe (10 right, 70 below) on the print.
inline constexpr engine::vec2 brushing{567.80f, 368.80f};
inline constexpr engine::vec2 tape_target{568.79f, 328.80f};
inline constexpr engine::vec2 tape_on_print{575.10f, 289.20f};
// Inside the strip: its lower-left corner is at its rest, its box 100 x 100.
inline constexpr engine::vec2 strip_pick{527.75f, 257.60f};
// The strip's lower-left corner here covers (155.04, 584.40) of the card.
inline constexpr engine::vec2 strip_on_card{100, 500};

// Moves with the brush, alternating between two points so each is a move.
inline void brush(int moves, engine::vec2 where = brushing) {
  for (int i = 0; i < moves; ++i) kit::move(where.x + static_cast<float>(i % 2), where.y);
}
// Brush found, tape stuck: the tape waits on the print to be lifted.
inline void to_tape_on_print() {
  kit::press(brush_thumb_place.x, brush_thumb_place.y);
  brush(fingerprint_game::print_found_at);
  kit::release(brushing.x, brushing.y);
  kit::step_seconds(1.0);
  kit::drag(tape_thumb_place, tape_target);
  kit::step_seconds(0.5);
}
// Then the tape lifted: the strip waits.
inline void to_strip(const case_1_autopsy& l) {
  to_tape_on_print();
  tap_at(tape_on_print);
  kit::step_seconds(2.6);
  ASSERT_EQ(l.fingerprint().state(), fingerprint_game::print_wait_strip);
  ASSERT_EQ(l.touch_lock, 0);
}

// From the clue-test popup, its lock passed, to the result page: Start, the board's
// lock, the whole game, and the result page's run with its lock (1 s after the
// strip is placed, then 2.2 s).
inline void play_to_result_page(const case_1_autopsy& l) {
  tap_at(start_high);
  kit::step_seconds(2.6);
  to_strip(l);
  kit::drag(strip_pick, strip_on_card);
  ASSERT_EQ(l.fingerprint().state(), fingerprint_game::print_result_page);
  kit::step_seconds(1.0 + 2.3);
}

}  // namespace print_steps

// Where the five evidence panels of scene 4 come to stand, 1..5 at [0..4].
inline constexpr engine::vec2 evidence_places[5] = {{680.56f, 324.00f},
                                                    {869.86f, 319.20f},
                                                    {869.86f, 560.40f},
                                                    {491.00f, 560.40f},
                                                    {680.56f, 560.40f}};

class lab_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    wire_handles();
  }
  // Everything back to the start, for tests that run several labs.
  void reset() {
    kit::reset_all();
    wire_handles();
  }
  // As the launch and the scene selection leave them.
  static void wire_handles() {
    platform::settings_store* store = platform::settings_store::instance();
    coin_store_default = store;
    for (int c = 1; c <= 6; ++c)
      for (int s = 2; s <= 4; ++s) level_lock_of_case(c)[s] = store;
  }

  // Sets the case's selector to the scene and runs a new lab; no frame has run yet.
  void start(int case_no, int scene) {
    for (int c = 1; c <= 6; ++c) case_selector(c) = 0;
    if (case_no >= 1 && case_no <= 6) case_selector(case_no) = scene;
    kit::run(lab::createScene());
    lab_ = kit::screen_as<lab>();
    ASSERT_NE(lab_, nullptr);
    start_frame_ = engine::director::instance().frame_count();
    audio_from_ = platform::audio_engine::instance().log().size();
  }
  lab* the_lab() const { return lab_; }
  // The story page's shared nodes, as they stand now.
  story_page page() const { return lab_->content().page(); }
  // Whether the lab is still the running screen.
  bool still_in_lab() const { return kit::screen() == lab_; }

  // Seconds of loop time since the lab was started.
  static double now() { return engine::director::instance().time(); }
  double since_start() const {
    return static_cast<double>(engine::director::instance().frame_count() - start_frame_) /
           frames_per_second;
  }
  // Steps to the frame at `seconds` after the start (not back).
  void step_to(double seconds) {
    const auto target =
        start_frame_ + static_cast<std::uint64_t>(seconds * frames_per_second + 0.5);
    const auto at = engine::director::instance().frame_count();
    if (target > at) kit::step_frames(static_cast<int>(target - at));
  }

  static void tap(engine::vec2 p) { kit::tap(p.x, p.y); }

  // --- what the lab plays ---
  static std::size_t audio_mark() { return platform::audio_engine::instance().log().size(); }
  static int played(std::string_view effect, std::size_t from = 0) {
    int n = 0;
    const auto& log = platform::audio_engine::instance().log();
    for (std::size_t i = from; i < log.size(); ++i)
      n += log[i].call == "play_effect" && log[i].file == effect;
    return n;
  }
  static int calls(std::string_view call, std::size_t from = 0) {
    int n = 0;
    const auto& log = platform::audio_engine::instance().log();
    for (std::size_t i = from; i < log.size(); ++i) n += log[i].call == call;
    return n;
  }
  static std::vector<double> played_at(std::string_view effect, std::size_t from = 0) {
    std::vector<double> out;
    const auto& log = platform::audio_engine::instance().log();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].call == "play_effect" && log[i].file == effect) out.push_back(log[i].t);
    return out;
  }

  // --- what the lab shows ---
  // The label showing this text, or null.
  static engine::label* label_with(std::string_view text) {
    for (engine::node* n : kit::find_kind("label"))
      if (static_cast<engine::label*>(n)->text() == text) return static_cast<engine::label*>(n);
    return nullptr;
  }
  // Letters of the label made opaque so far.
  static int typed(const engine::label* l) {
    int n = 0;
    for (int i = 0; l && i < l->letter_count(); ++i)
      if (const engine::node* letter = l->letter(i)) n += letter->opacity() == 255;
    return n;
  }
  // Letters of the label's text (characters but spaces and line breaks).
  static int letters(const engine::label* l) {
    int n = 0;
    for (int i = 0; l && i < l->letter_count(); ++i) n += l->letter(i) != nullptr;
    return n;
  }
  // Hidden and out of reach at (2000, 2000); a move still running when it was put
  // away carries it on from there (moves stack).
  static bool parked(const engine::node* n) {
    return n && !n->visible() && near(kit::world_position(n), {2000, 2000}, 100);
  }
  static bool near(engine::vec2 a, engine::vec2 b, float tolerance = 0.05f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
  }

 private:
  lab* lab_ = nullptr;
  std::uint64_t start_frame_ = 0;
  std::size_t audio_from_ = 0;
};

}  // namespace lab_kit
