// Fingerprint powder and tape, case 3 scene 1, played with the shipped
// placeholder sizes: the brush's 245 moves and its looping sound, the tape, the
// lift, the strip, early releases, and the result page out to the scene selection.
#include <string>

#include "game/screens/bg_selection.h"
#include "platform/audio.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"
#include "tests/lab/lab_road_kit.h"

namespace {

using namespace lab_kit;
using namespace lab_kit::print_steps;
using engine::vec2;

using print = fingerprint_game;

constexpr vec2 powder_place{160.45f, 271.20f};
constexpr vec2 brush_rest{169.46f, 332.40f};
constexpr vec2 tape_rest{339.83f, 290.40f};
constexpr vec2 strip_rest{477.75f, 207.60f};
constexpr vec2 print_place{577.80f, 298.80f};
constexpr vec2 off_print{400, 600};

void tap(vec2 p) { kit::tap(p.x, p.y); }
void press(vec2 p) { kit::press(p.x, p.y); }
void move(vec2 p) { kit::move(p.x, p.y); }
void release(vec2 p) { kit::release(p.x, p.y); }

class FingerprintTest : public lab_test {
 protected:
  void SetUp() override {
    lab_test::SetUp();
    use_placeholder_sizes();
    platform::audio_engine::instance().set_backend(&sounds);
  }
  // Everything back to the start, with the placeholder sizes and the sound spy again.
  void reset() {
    lab_test::reset();
    use_placeholder_sizes();
    platform::audio_engine::instance().set_backend(&sounds);
  }
  void TearDown() override {
    platform::audio_engine::instance().set_backend(nullptr);
    lab_test::TearDown();
  }

  lab& l() { return *the_lab(); }

  // From the build to the brush's wait; with by_next the assistant's pages are
  // read to the end, so the result page answers next, else they are skipped.
  void open_fingerprint(bool by_next = false) {
    start(3, 1);
    to_verdict_page();
    leave_assistant_pages(by_next);
    tap(start_high);
    ASSERT_EQ(game().state(), 0) << "armed until the board comes";
    kit::step_frames(1);
    ASSERT_EQ(game().state(), print::print_wait_brush);
    kit::step_seconds(2.5);
    ASSERT_EQ(l().touch_lock, 0);
  }

  const fingerprint_game& game() const { return the_lab()->fingerprint(); }
  std::string brush_sound() const { return sounds.state.at(game().brush_sound()); }

  void to_strip() { print_steps::to_strip(l()); }

  static bool at(const engine::node* n, vec2 p) { return near(kit::world_position(n), p, 0.5f); }
  static void step_until(double t) {
    const double frames = (t - now()) * frames_per_second;
    if (frames > 0) kit::step_frames(static_cast<int>(frames + 0.5));
  }

  effect_spy sounds;
};

TEST_F(FingerprintTest, TheBoardComesWithTheKnifeAndTheHandSweepsFromTheBrush) {
  open_fingerprint();
  lab& lab = l();
  EXPECT_TRUE(parked(lab.popups().board()));
  EXPECT_EQ(lab.popups().start()->opacity(), process_popups::start_game_opened);
  EXPECT_TRUE(at(game().board(), {512, 384}));
  EXPECT_TRUE(at(game().knife(), {702.20f, 399.60f}));
  EXPECT_TRUE(at(game().blank_card(), {214.54f, 566.40f}));
  EXPECT_FLOAT_EQ(game().blank_card()->scale(), 1);
  for (auto [n, p] : {std::pair{game().powder(), powder_place},
                      std::pair{game().brush_at_rest(), brush_thumb_place},
                      std::pair{game().tape_at_rest(), tape_thumb_place}}) {
    EXPECT_TRUE(at(n, p));
    EXPECT_EQ(n->opacity(), 255);
  }
  EXPECT_EQ(game().print()->opacity(), 0);
  EXPECT_TRUE(at(game().print(), print_place));
  // The sweep from the brush to the knife, shown at 2.4 s and moving right.
  EXPECT_TRUE(lab.hint_pointer_sprite->visible());
  const float x = kit::world_position(lab.hint_pointer_sprite).x;
  kit::step_seconds(0.3);
  EXPECT_GT(kit::world_position(lab.hint_pointer_sprite).x, x);
}

TEST_F(FingerprintTest, TheBrushOrThePowderBoxTakesTheBrushWithItsSoundPaused) {
  for (vec2 p : {brush_thumb_place, powder_place}) {
    SCOPED_TRACE(p.y);
    reset();
    open_fingerprint();
    lab& lab = l();
    const auto mark = audio_mark();
    press(p);
    EXPECT_EQ(game().state(), print::print_brush_held);
    EXPECT_EQ(lab.touch_lock, 1);
    EXPECT_FALSE(game().brush_at_rest()->visible());
    EXPECT_TRUE(game().held_brush()->visible());
    EXPECT_FALSE(lab.hint_pointer_sprite->visible());
    EXPECT_EQ(played("ui_button.mp3", mark), 1);
    EXPECT_EQ(played("brush_comb_hair1.mp3", mark), 1);
    EXPECT_EQ(brush_sound(), "paused");
  }
}

// 245 moves with the probe on the print, in one drag or several; moves elsewhere
// and releases keep the count.
TEST_F(FingerprintTest, ThePrintShowsAfterExactly245MovesOverItAcrossReleases) {
  open_fingerprint();
  lab& lab = l();
  press(brush_thumb_place);
  brush(100);
  brush(30, off_print);
  EXPECT_EQ(game().print()->opacity(), 100);
  const auto mark = audio_mark();
  release(off_print);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(game().state(), print::print_wait_brush);
  kit::step_seconds(0.5);
  EXPECT_TRUE(at(game().held_brush(), brush_rest));
  EXPECT_FALSE(game().held_brush()->visible());
  EXPECT_TRUE(game().brush_at_rest()->visible());
  EXPECT_EQ(lab.touch_lock, 1);
  kit::step_seconds(0.1);
  EXPECT_EQ(lab.touch_lock, 0);
  EXPECT_EQ(game().print()->opacity(), 100);

  press(brush_thumb_place);
  brush(144);
  EXPECT_EQ(game().print()->opacity(), 244);
  EXPECT_EQ(game().state(), print::print_brush_held);
  brush(1);
  EXPECT_EQ(game().print()->opacity(), 255);
  EXPECT_EQ(game().state(), print::print_wait_tape);
  // The brush goes home without the return sound; a finger lifted now returns nothing.
  const auto after = audio_mark();
  release(brushing);
  EXPECT_EQ(played("return_tool.mp3", after), 0);
  kit::step_seconds(0.5);
  EXPECT_TRUE(at(game().held_brush(), brush_rest));
  EXPECT_TRUE(game().brush_at_rest()->visible());
  EXPECT_EQ(lab.touch_lock, 1);
  kit::step_seconds(0.5);
  EXPECT_EQ(lab.touch_lock, 0);
}

TEST_F(FingerprintTest, TheBrushSoundResumesOnTheFirstMoveOverThePrintAndStopsById) {
  open_fingerprint();
  press(brush_thumb_place);
  const unsigned first = game().brush_sound();
  brush(5, off_print);
  EXPECT_EQ(brush_sound(), "paused") << "moves off the print leave it paused";
  brush(1);
  EXPECT_EQ(brush_sound(), "playing");
  brush(5, off_print);
  EXPECT_EQ(brush_sound(), "playing") << "plays on off the print";
  release(off_print);
  EXPECT_EQ(sounds.state.at(first), "stopped");
  kit::step_seconds(0.6);

  // A new pick starts a new sound, paused; the print found stops it.
  press(brush_thumb_place);
  const unsigned second = game().brush_sound();
  EXPECT_NE(second, first);
  EXPECT_EQ(brush_sound(), "paused");
  brush(print::print_found_at - 1);
  EXPECT_EQ(sounds.state.at(second), "stopped");
  EXPECT_EQ(game().state(), print::print_wait_tape);
}

// The finger holding the brush stays down while a second one taps No.
TEST_F(FingerprintTest, TheBrushSoundStaysPausedAfterTheExitPopupsNoIfItNeverTouchedThePrint) {
  open_fingerprint();
  auto no_with_second_finger = [] {
    const vec2 no = kit::world_position(kit::find_all("exit_no.png").back());
    kit::press(no.x, no.y, 1);
    kit::release(no.x, no.y, 1);
  };
  press(brush_thumb_place);
  brush(3, off_print);
  ASSERT_EQ(brush_sound(), "paused");
  kit::key();
  ASSERT_EQ(open_check, 1);
  no_with_second_finger();
  ASSERT_EQ(open_check, 0);
  EXPECT_EQ(brush_sound(), "paused");
  // Once it has touched the print the popup pauses it and No brings it back.
  brush(1);
  EXPECT_EQ(brush_sound(), "playing");
  kit::key();
  EXPECT_EQ(brush_sound(), "paused");
  no_with_second_finger();
  EXPECT_EQ(brush_sound(), "playing");
  EXPECT_EQ(game().state(), print::print_brush_held);
  EXPECT_EQ(game().print()->opacity(), 1);
}

TEST_F(FingerprintTest, TheTapeSticksOnEitherPointAndIsSnappedOntoThePrint) {
  // Each point approached from the side away from the other one.
  struct Case {
    vec2 target;
    vec2 away;
  };
  for (Case c : {Case{{568.79f, 328.80f}, {0, 1}}, Case{{584.11f, 283.20f}, {1, 0}}}) {
    SCOPED_TRACE(c.target.y);
    reset();
    open_fingerprint();
    lab& lab = l();
    press(brush_thumb_place);
    brush(print::print_found_at);
    release(brushing);
    tap(tape_thumb_place);
    EXPECT_EQ(game().state(), print::print_wait_tape) << "locked for 1.0 s";
    kit::step_seconds(1.0);

    press(tape_thumb_place);
    EXPECT_TRUE(game().held_tape()->visible());
    EXPECT_FALSE(game().tape_at_rest()->visible());
    // The tape's 100 x 100 box reaches the point 49 units from its centre.
    move(c.target + c.away * 51);
    EXPECT_EQ(game().state(), print::print_tape_held);
    move(c.target + c.away * 49);
    EXPECT_EQ(game().state(), print::print_tape_stuck);
    EXPECT_TRUE(at(game().held_tape(), tape_on_print));
    const auto mark = audio_mark();
    release(c.target);
    EXPECT_EQ(played("return_tool.mp3", mark), 0);
    EXPECT_TRUE(at(game().held_tape(), tape_on_print));
    kit::step_seconds(0.5);
    EXPECT_EQ(lab.touch_lock, 0);
    EXPECT_TRUE(lab.hint_pointer_sprite->visible()) << "bobbing over the tape from 0.3 s";
  }
}

TEST_F(FingerprintTest, AnEarlyReleaseOfTheTapeOrTheStripReturnsItAndWaitsForItAgain) {
  struct Case {
    const char* name;
    bool strip;
  };
  for (Case c : {Case{"tape", false}, Case{"strip", true}}) {
    SCOPED_TRACE(c.name);
    reset();
    open_fingerprint();
    lab& lab = l();
    if (c.strip) {
      to_strip();
    } else {
      press(brush_thumb_place);
      brush(print::print_found_at);
      release(brushing);
      kit::step_seconds(1.0);
    }
    const engine::sprite* tool = c.strip ? game().strip() : game().held_tape();
    const vec2 rest = c.strip ? strip_rest : tape_rest;
    const int waiting = c.strip ? print::print_wait_strip : print::print_wait_tape;
    const vec2 pick = c.strip ? strip_pick : tape_thumb_place;

    press(pick);
    move(off_print);
    const auto mark = audio_mark();
    release(off_print);
    EXPECT_EQ(played("return_tool.mp3", mark), 1);
    EXPECT_EQ(game().state(), waiting);
    kit::step_seconds(0.5);
    EXPECT_TRUE(at(tool, rest));
    // The strip rests itself; the tape gives way to its thumb.
    EXPECT_EQ(tool->visible(), c.strip);
    if (!c.strip) {
      EXPECT_TRUE(game().tape_at_rest()->visible());
    }
    EXPECT_EQ(lab.touch_lock, 1);
    kit::step_seconds(0.1);
    EXPECT_EQ(lab.touch_lock, 0);
    EXPECT_TRUE(lab.hint_pointer_sprite->visible()) << "the sweep again from 0.5 s";
    press(pick);
    EXPECT_EQ(game().state(), waiting + 1);
  }
}

TEST_F(FingerprintTest, LiftingTheTapeBringsTheStripAndShrinksTheBlankCard) {
  open_fingerprint();
  to_tape_on_print();
  tap(tape_on_print);
  const double t0 = now();
  EXPECT_EQ(game().state(), print::print_wait_strip);
  step_until(t0 + 1.2);
  EXPECT_FLOAT_EQ(game().strip()->scale(), 1);
  EXPECT_FALSE(game().print()->visible());
  step_until(t0 + 2.0);
  EXPECT_TRUE(at(game().held_tape(), tape_rest));
  EXPECT_FALSE(game().held_tape()->visible());
  EXPECT_TRUE(game().tape_at_rest()->visible());
  step_until(t0 + 2.5);
  EXPECT_FLOAT_EQ(game().blank_card()->scale(), 0);
  tap(strip_pick);
  EXPECT_EQ(game().state(), print::print_wait_strip) << "locked until 2.6 s";
  step_until(t0 + 2.6);
  press(strip_pick);
  EXPECT_EQ(game().state(), print::print_strip_held);
}

// Either way the pages before it were left, the result page leads to the scene
// selection with scene 2 unlocked and the print icon put away.
TEST_F(FingerprintTest, PlaysThroughToTheResultPageAndTheSceneSelection) {
  for (bool by_next : {true, false}) {
    SCOPED_TRACE(by_next ? "pages read" : "pages skipped");
    reset();
    open_fingerprint(by_next);
    to_strip();
    lab& lab = l();
    press(strip_pick);
    move(strip_on_card + vec2{0, -60});
    EXPECT_EQ(game().state(), print::print_strip_held);
    move(strip_on_card);
    const double t0 = now();
    EXPECT_EQ(game().state(), print::print_result_page);
    EXPECT_FALSE(game().strip()->visible());
    EXPECT_TRUE(game().card()->visible());
    const auto mark = audio_mark();
    release(strip_on_card);
    EXPECT_EQ(played("return_tool.mp3", mark), 0);

    step_until(t0 + 1.0 + 2.5);
    EXPECT_TRUE(at(game().board(), {-1024, -512}));
    EXPECT_TRUE(at(game().card(), {-1024, -512}));
    EXPECT_TRUE(at(lab.pages().print_icon(), {870, 525.20f}));
    EXPECT_EQ(lab.pages().print_icon()->opacity(), 255);
    EXPECT_TRUE(at(lab.content().page().next_button, next_place));
    EXPECT_GT(typed(lab.labels().text(story_label::label_5)), 0);
    EXPECT_EQ(played("cse_elements.mp3", mark), 2);
    EXPECT_EQ(lab.touch_lock, 0);

    tap(by_next ? skip_place : next_place);
    EXPECT_FALSE(stored_unlock("case_3_level2")) << "only one of the two buttons answers";
    tap(by_next ? next_place : skip_place);
    EXPECT_TRUE(stored_unlock("case_3_level2"));
    EXPECT_EQ(NEXT_HINT_BLINK, 2);
    EXPECT_TRUE(parked(lab.pages().print_icon()));
    kit::step_frames(2);
    EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
  }
}

// From a won search, as a player plays it: the intro, the autopsy, the
// assistant's pages, the print and its result, out to the scene selection.
class FingerprintRoad : public lab_road_kit::lab_road_test {};

TEST_F(FingerprintRoad, FromAWonSearchThroughThePrintToTheSceneSelection) {
  auto* lab = win_search(3, 1, lab_road_kit::sizes::placeholders);
  ASSERT_NE(lab, nullptr);
  kit::step_seconds(3);
  to_verdict_page();  // the intro skipped
  tap(skip_place);    // the assistant's pages
  kit::step_seconds(1.1);
  EXPECT_EQ(lab->popups().clue_title()->picture(), "Chek_fingerprints.png");
  tap(start_high);
  kit::step_seconds(2.6);
  to_strip(*lab);
  press(strip_pick);
  move(strip_on_card);
  release(strip_on_card);
  ASSERT_EQ(lab->fingerprint().state(), print::print_result_page);
  kit::step_seconds(3.3);
  tap(skip_place);
  expect_selection_showing(3, 2);
}

}  // namespace
