// The blood-group test of case 1, scene 1, played with the shipped placeholder
// sizes: drops, reagents and stirs dragged at design points, early releases,
// the result and the way out to the scene selection.
#include <array>
#include <string>
#include <vector>

#include "game/screens/bg_selection.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"
#include "tests/lab/lab_road_kit.h"

namespace {

using namespace lab_kit;
using namespace lab_kit::blood_steps;
using engine::vec2;
using blood = blood_test_game;

constexpr std::array<vec2, 4> thumb_rests{
    {{177.58f, 313.20f}, {352.45f, 313.20f}, {177.58f, 190.80f}, {352.45f, 190.80f}}};
constexpr vec2 nowhere{450, 600};
constexpr vec2 board_place{512, 384};
constexpr vec2 card_place{238.87f, 493.20f};
// Where the board and its pieces go when the result page comes.
constexpr vec2 result_park{-1024, -512};

void tap(vec2 p) { kit::tap(p.x, p.y); }
void press(vec2 p) { kit::press(p.x, p.y); }
void move(vec2 p) { kit::move(p.x, p.y); }
void release(vec2 p) { kit::release(p.x, p.y); }

class BloodTest : public lab_test {
 protected:
  void SetUp() override {
    lab_test::SetUp();
    use_placeholder_sizes();
  }
  // Everything back to the start, with the placeholder sizes again.
  void reset() {
    lab_test::reset();
    use_placeholder_sizes();
  }

  lab& l() { return *the_lab(); }
  const blood_test_game& game() { return l().blood_test(); }

  // From the build to the dropper's wait: the assistant's pages skipped, the
  // clue-test popup's Start tapped, and the board's lock passed.
  // With by_next the verdict and clue pages are read to their end, so the result
  // page answers next; else they are skipped and it answers skip.
  void open_blood_test(bool by_next = false) {
    start(1, 1);
    to_verdict_page();
    leave_assistant_pages(by_next);
    tap(start_high);
    ASSERT_EQ(game().state(), 1);
    kit::step_seconds(2.2);
    ASSERT_EQ(l().touch_lock, 0);
  }

  // The first two wells stirred, each with its busy time.
  void first_two_stirs() {
    for (int k = 1; k <= 2; ++k) {
      stir(k);
      kit::step_seconds(3.9);
    }
  }
  // The third well stirred; answers the loop time of the move that stirred it.
  static double last_stir() {
    press(mixer_rest);
    move(stirs[2] + mixer_probe);
    const double t0 = now();
    release(stirs[2] + mixer_probe);
    return t0;
  }

  static bool at(const engine::node* n, vec2 p) { return near(kit::world_position(n), p, 0.5f); }
  // Steps whole frames to the loop time t.
  static void step_until(double t) {
    const double frames = (t - now()) * frames_per_second;
    if (frames > 0) kit::step_frames(static_cast<int>(frames + 0.5));
  }
};

TEST_F(BloodTest, ThePopupStartOpensTheBoardAndTheToolsArriveAt1_8s) {
  open_blood_test();
  lab& lab = l();
  EXPECT_TRUE(parked(lab.popups().board()));
  EXPECT_TRUE(parked(lab.popups().start()));
  EXPECT_EQ(lab.popups().start()->opacity(), process_popups::start_game_opened);
  EXPECT_TRUE(game().board()->visible());
  EXPECT_FLOAT_EQ(game().blank_card()->scale_y(), 1);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(at(game().thumb(i), thumb_rests[i - 1]));
    EXPECT_EQ(game().thumb(i)->opacity(), 255);
    EXPECT_FALSE(game().held_tool(i)->visible());
  }
  // The hand bobs over the dropper.
  EXPECT_TRUE(lab.hint_pointer_sprite->visible());
  EXPECT_NEAR(kit::world_position(lab.hint_pointer_sprite).x, 353.35f, 0.01);
}

TEST_F(BloodTest, TapsBeforeTheBoardsLockIsClearedTakeNoTool) {
  start(1, 1);
  to_verdict_page();
  tap(skip_place);
  kit::step_seconds(1.1);
  tap(start_high);
  kit::step_seconds(2.0);
  ASSERT_EQ(l().touch_lock, 1);
  tap(dropper_pick);
  EXPECT_EQ(game().state(), blood::blood_wait_dropper);
}

// Any order; each drop sends the dropper home and gives the dropper back at
// 2.4 s, but after the third the stage moves on: the later state set in the same
// frame wins.
TEST_F(BloodTest, DropsInAnyOrderAndTheThirdMovesTheStageOn) {
  for (const std::array<int, 3>& order :
       {std::array<int, 3>{1, 2, 3}, std::array<int, 3>{3, 1, 2}, std::array<int, 3>{2, 3, 1}}) {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    reset();
    open_blood_test();
    lab& lab = l();
    for (int n = 0; n < 3; ++n) {
      const int k = order[n];
      press(dropper_pick);
      EXPECT_EQ(game().state(), blood::blood_dropper_held);
      EXPECT_TRUE(game().held_tool(blood::dropper)->visible());
      EXPECT_FALSE(game().thumb(blood::dropper)->visible());
      move(drops[k - 1] + dropper_probe);
      const double t0 = now();
      EXPECT_EQ(game().state(), blood::blood_drop_busy);
      EXPECT_EQ(game().drop_count(), n < 2 ? n + 1 : blood::stage_over);
      release(drops[k - 1] + dropper_probe);
      step_until(t0 + 1.7);
      EXPECT_EQ(game().drop(k)->opacity(), 255) << "faded in from 0.7 s to 1.7 s";
      step_until(t0 + 2.39);
      EXPECT_EQ(game().state(), blood::blood_drop_busy) << "busy until 2.4 s";
      step_until(t0 + 2.4);
      EXPECT_EQ(game().state(), n < 2 ? blood::blood_wait_dropper : blood::blood_wait_stick);
      EXPECT_TRUE(game().thumb(blood::dropper)->visible());
      EXPECT_FALSE(game().held_tool(blood::dropper)->visible());
      EXPECT_TRUE(at(game().held_tool(blood::dropper), thumb_rests[3]));
      EXPECT_EQ(lab.touch_lock, 1);
      step_until(t0 + 2.5);
      EXPECT_EQ(lab.touch_lock, 0);
    }
    // The hand shows the way to the sticks.
    const vec2 hand = kit::world_position(lab.hint_pointer_sprite);
    kit::step_seconds(0.5);
    EXPECT_TRUE(lab.hint_pointer_sprite->visible());
    EXPECT_GT(kit::world_position(lab.hint_pointer_sprite).x, hand.x);
  }
}

TEST_F(BloodTest, AGivenDropIsNotGivenAgainAndTheDropperAnswersOnlyOverAWell) {
  open_blood_test();
  give_drop(2);
  kit::step_seconds(2.6);
  const auto mark = audio_mark();
  press(dropper_pick);
  move(nowhere);
  move(drops[1] + dropper_probe);
  EXPECT_EQ(game().state(), blood::blood_dropper_held);
  EXPECT_EQ(game().drop_count(), 1);
  EXPECT_EQ(played("bubble_pop.mp3", mark), 0);
  move(drops[0] + dropper_probe);
  EXPECT_EQ(game().drop_count(), 2);
  EXPECT_EQ(played("bubble_pop.mp3", mark), 1);
}

// With the shipped sizes the wells lie apart: the dropper brought straight to a
// point between two wells never gives both drops in one move.
TEST_F(BloodTest, TheDropperBetweenTwoWellsGivesOneDropAtMost) {
  for (int gap = 1; gap <= 2; ++gap) {
    for (float shift : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f}) {
      SCOPED_TRACE("between wells " + std::to_string(gap) + " and " + std::to_string(gap + 1) +
                   ", shifted " + std::to_string(shift));
      reset();
      open_blood_test();
      press(dropper_pick);
      const float x = (drops[gap - 1].x + drops[gap].x) / 2 + shift;
      move(vec2{x, drops[0].y} + dropper_probe);
      EXPECT_LE(game().drop_count(), 1);
    }
  }
}

// One row per tool held: the release plays the return, glides the tool home, steps
// the state back and clears the lock 0.6 s later.
TEST_F(BloodTest, AnEarlyReleaseReturnsTheToolAndStepsTheStateBack) {
  struct Case {
    const char* name;
    int stage;  // stages already done before the pick
    int held_state;
    int back_state;
  };
  for (const Case& c : {Case{"dropper", 0, blood::blood_dropper_held, blood::blood_wait_dropper},
                        Case{"stick", 1, blood::blood_stick_held, blood::blood_wait_stick},
                        Case{"mixer", 2, blood::blood_mixer_held, blood::blood_wait_mixer}}) {
    SCOPED_TRACE(c.name);
    reset();
    open_blood_test();
    lab& lab = l();
    if (c.stage >= 1) all_drops(lab);
    if (c.stage >= 2) all_reagents(lab);
    const vec2 pick = c.stage == 0 ? dropper_pick : c.stage == 1 ? stick_picks[1] : mixer_rest;
    const engine::sprite* tool = c.stage == 0   ? game().held_tool(blood::dropper)
                                 : c.stage == 1 ? game().held_tool(2)
                                                : game().mixer();
    const engine::sprite* thumb = c.stage == 0   ? game().thumb(blood::dropper)
                                  : c.stage == 1 ? game().thumb(2)
                                                 : nullptr;
    const vec2 rest = c.stage == 0 ? thumb_rests[3] : c.stage == 1 ? thumb_rests[1] : mixer_rest;

    press(pick);
    ASSERT_EQ(game().state(), c.held_state);
    int pointers_shown = 0;
    for (int k = 1; k <= 3; ++k) pointers_shown += game().well_pointer(k)->visible();
    EXPECT_EQ(pointers_shown, c.stage == 1 ? 1 : 3) << "a stick points at its own well only";
    move(nowhere);
    EXPECT_TRUE(at(tool, nowhere));
    const auto mark = audio_mark();
    release(nowhere);
    EXPECT_EQ(played("return_tool.mp3", mark), 1);
    EXPECT_EQ(game().state(), c.back_state);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(game().well_pointer(k)->visible());
    kit::step_seconds(0.5);
    EXPECT_TRUE(at(tool, rest));
    EXPECT_EQ(tool->visible(), thumb == nullptr);
    if (thumb) {
      EXPECT_TRUE(thumb->visible());
    }
    EXPECT_EQ(lab.touch_lock, 1);
    kit::step_seconds(0.1);
    EXPECT_EQ(lab.touch_lock, 0);
    // The same tool answers again.
    press(pick);
    EXPECT_EQ(game().state(), c.held_state);
  }
}

TEST_F(BloodTest, ReleasesWhileATargetIsWorkedReturnNothing) {
  open_blood_test();
  press(dropper_pick);
  move(drops[0] + dropper_probe);
  ASSERT_EQ(game().state(), blood::blood_drop_busy);
  auto mark = audio_mark();
  release(drops[0] + dropper_probe);
  kit::step_seconds(2.6);
  give_drop(2);
  kit::step_seconds(2.6);
  give_drop(3);
  kit::step_seconds(2.6);

  press(stick_picks[0]);
  move(reagents[0] + dropper_probe);
  ASSERT_EQ(game().state(), blood::blood_wait_mixer) << "busy after a reagent";
  release(reagents[0] + dropper_probe);
  kit::step_seconds(2.6);
  give_reagent(2);
  kit::step_seconds(2.6);
  give_reagent(3);
  kit::step_seconds(4.1);

  press(mixer_rest);
  move(stirs[0] + mixer_probe);
  ASSERT_EQ(game().state(), blood::blood_stir_busy);
  release(stirs[0] + mixer_probe);
  EXPECT_EQ(played("return_tool.mp3", mark), 0);
}

TEST_F(BloodTest, AUsedStickIsRefusedAndAStickAnswersOnlyOverItsOwnWell) {
  open_blood_test();
  all_drops(l());
  lab& lab = l();
  give_reagent(1);
  EXPECT_EQ(game().thumb(1)->opacity(), blood::stick_used);
  kit::step_seconds(2.6);
  ASSERT_EQ(game().state(), blood::blood_wait_stick);

  auto mark = audio_mark();
  tap(stick_picks[0]);
  EXPECT_EQ(game().state(), blood::blood_wait_stick);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  EXPECT_EQ(lab.touch_lock, 0);

  // Stick 2 over the wells of sticks 1 and 3 gives nothing.
  press(stick_picks[1]);
  move(reagents[0] + dropper_probe);
  move(reagents[2] + dropper_probe);
  EXPECT_EQ(game().state(), blood::blood_stick_held);
  EXPECT_EQ(game().reagent_count(), 1);
  EXPECT_EQ(game().reagent(3)->opacity(), 0);
  move(reagents[1] + dropper_probe);
  EXPECT_EQ(game().reagent_count(), 2);
}

TEST_F(BloodTest, LettingGoOfAStickShowsTheStickDemoOnlyBeforeTheFirstReagent) {
  open_blood_test();
  all_drops(l());
  lab& lab = l();
  engine::sprite* hand = lab.hint_pointer_sprite;
  press(stick_picks[0]);
  EXPECT_FALSE(hand->visible());
  release(stick_picks[0]);
  EXPECT_TRUE(at(hand, {158.48f, 401.80f}));
  kit::step_seconds(0.5);
  EXPECT_TRUE(hand->visible());
  kit::step_seconds(1.0);
  EXPECT_TRUE(at(hand, {583.21f, 278.40f})) << "the demo's first move, to its end point";
  kit::step_seconds(0.7);

  // Reagent 1 given, stick 2 let go away from its well: the hand stays hidden
  // through what would be a whole round of the demo.
  give_reagent(1);
  kit::step_seconds(2.6);
  ASSERT_EQ(lab.touch_lock, 0);
  press(stick_picks[1]);
  ASSERT_EQ(game().state(), blood::blood_stick_held);
  move(nowhere);
  const auto mark = audio_mark();
  release(nowhere);
  ASSERT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(game().state(), blood::blood_wait_stick);
  int frames_shown = 0;
  for (int f = 0; f < 4 * frames_per_second; ++f) {
    kit::step_frames(1);
    frames_shown += hand->visible();
  }
  EXPECT_EQ(frames_shown, 0);
}

// The third reagent: the state ends at the mixer's wait (not the sticks'), the
// mixing stick arrives from 3.0 s, and the lock holds until 4.0 s.
TEST_F(BloodTest, TheThirdReagentBringsTheMixingStick) {
  open_blood_test();
  all_drops(l());
  lab& lab = l();
  give_reagent(1);
  kit::step_seconds(2.6);
  give_reagent(2);
  kit::step_seconds(2.6);
  press(stick_picks[2]);
  move(reagents[2] + dropper_probe);
  const double t0 = now();
  const auto mark = audio_mark();
  EXPECT_EQ(game().reagent_count(), blood::stage_over);
  release(reagents[2] + dropper_probe);
  kit::step_seconds(2.5);
  EXPECT_EQ(game().state(), blood::blood_wait_mixer);
  EXPECT_EQ(lab.touch_lock, 1);
  tap(mixer_rest);
  EXPECT_EQ(game().state(), blood::blood_wait_mixer) << "locked until 4.0 s";
  kit::step_seconds(1.5);
  EXPECT_EQ(lab.touch_lock, 0);
  EXPECT_TRUE(at(game().mixer(), mixer_rest));
  EXPECT_EQ(game().mixer()->opacity(), 255);
  const auto swaps = played_at("cse_profileswap.mp3", mark);
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_NEAR(swaps[0] - t0, 3.0, 0.02);
  EXPECT_TRUE(lab.hint_pointer_sprite->visible()) << "the hand dips over the mixer from 3.5 s";
}

// Either way the pages before it were left, the result page leads to the scene
// selection with scene 2 unlocked and pointed at.
TEST_F(BloodTest, PlaysThroughToTheResultPageAndTheSceneSelection) {
  for (bool by_next : {true, false}) {
    SCOPED_TRACE(by_next ? "pages read" : "pages skipped");
    reset();
    open_blood_test(by_next);
    all_drops(l());
    all_reagents(l());
    lab& lab = l();
    for (int k = 1; k <= 2; ++k) {
      stir(k);
      EXPECT_EQ(game().state(), blood::blood_stir_busy);
      kit::step_seconds(3.69);
      EXPECT_EQ(game().state(), blood::blood_wait_mixer);
      EXPECT_EQ(game().reaction(k)->opacity(), 255);
      EXPECT_EQ(game().drop(k)->opacity(), 0);
      EXPECT_EQ(game().reagent(k)->opacity(), 0);
      EXPECT_TRUE(at(game().mixer(), mixer_rest));
      kit::step_seconds(0.2);
    }
    EXPECT_EQ(game().reaction(2)->picture(), "anti_b_anim_7.png");

    const auto mark = audio_mark();
    const double t0 = last_stir();
    step_until(t0 + 3.69);
    EXPECT_EQ(game().state(), blood::blood_stir_busy);
    step_until(t0 + 3.7);
    EXPECT_EQ(game().state(), blood::blood_result_page) << "not back at the mixer's wait";
    EXPECT_EQ(game().stir_count(), blood::stage_over);
    step_until(t0 + 6.8);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(game().mark(k)->visible());
    EXPECT_EQ(game().mark(2)->picture(), "true.png");
    EXPECT_FLOAT_EQ(game().blank_card()->scale(), 0);
    EXPECT_FLOAT_EQ(game().card()->scale(), 1);
    EXPECT_EQ(game().mixer()->opacity(), 0);
    EXPECT_EQ(played("cse_positivefb.mp3", mark), 1);
    // The result page's buttons are still away until blood_result.
    tap(by_next ? next_place : skip_place);
    EXPECT_FALSE(stored_unlock("level2"));

    step_until(t0 + 8.0 + 3.1);
    EXPECT_EQ(lab.content().page().blur_background->picture(), "lab_bg.png");
    EXPECT_TRUE(at(game().board(), result_park));
    EXPECT_TRUE(at(lab.content().page().next_button, next_place));
    EXPECT_TRUE(at(lab.content().page().skip_button, skip_place));
    EXPECT_GT(typed(lab.labels().text(story_label::label_5)), 0);
    EXPECT_EQ(lab.touch_lock, 0);
    // Only one of the two buttons answers there.
    tap(by_next ? skip_place : next_place);
    EXPECT_FALSE(stored_unlock("level2"));
    tap(by_next ? next_place : skip_place);
    EXPECT_TRUE(stored_unlock("level2"));
    EXPECT_EQ(NEXT_HINT_BLINK, 2);
    kit::step_frames(2);
    EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
  }
}

// The result comes 8 s after the third stir: until then the board and the B+
// card stay for the card's pop-in, and half a second later they are parked.
TEST_F(BloodTest, TheBoardAndCardStayUntilTheResult8sAfterTheThirdStir) {
  open_blood_test();
  all_drops(l());
  all_reagents(l());
  first_two_stirs();
  const double t0 = last_stir();

  step_until(t0 + 8.4);
  EXPECT_TRUE(game().board()->visible());
  EXPECT_TRUE(at(game().board(), board_place)) << "the board left before the result";
  EXPECT_TRUE(at(game().card(), card_place)) << "the card left before the result";
  EXPECT_FLOAT_EQ(game().card()->scale(), 1);
  EXPECT_FALSE(at(page().next_button, next_place));
  EXPECT_FALSE(at(page().skip_button, skip_place));
  tap(skip_place);
  EXPECT_FALSE(stored_unlock("level2")) << "the result page does not answer yet";

  step_until(t0 + 9.1);
  EXPECT_TRUE(at(game().board(), result_park));
  EXPECT_TRUE(at(game().card(), result_park));
}

// From a won search, as a player plays it: the intro, the autopsy, the
// assistant's pages, the test and its result, out to the scene selection.
class BloodRoad : public lab_road_kit::lab_road_test {};

TEST_F(BloodRoad, FromAWonSearchThroughTheTestToTheSceneSelection) {
  auto* lab = win_search(1, 1, lab_road_kit::sizes::placeholders);
  ASSERT_NE(lab, nullptr);
  read_intro();
  start_autopsy();
  run_autopsy();
  finish_autopsy();
  tap(next_place);  // the verdict, then the clue
  kit::step_seconds(3);
  tap(next_place);
  kit::step_seconds(1.1);
  EXPECT_EQ(lab->popups().clue_title()->picture(), "2_knife_blood_prosses.png");
  tap(start_high);
  kit::step_seconds(2.2);
  all_drops(*lab);
  all_reagents(*lab);
  all_stirs();
  ASSERT_EQ(lab->blood_test().state(), blood::blood_result_page);
  kit::step_seconds(8);
  tap(next_place);
  expect_selection_showing(1, 2);
}

}  // namespace
