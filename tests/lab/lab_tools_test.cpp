// The lab's hand cues, tool return, probe test and way out to a result page,
// stepped in virtual time on plain sprites.
#include "game/lab/lab_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "tests/support/test_kit.h"

namespace {

using engine::vec2;

// Virtual frames per second, the rate that turns the cues' seconds into step counts: fps / 2 steps
// cover 0.5 s and fps / 4 steps cover 0.25 s, which is 15 whole frames.
constexpr int fps = 60;

// What the hand shows at a moment, counted from the cue.
struct sample {
  // Seconds since expect_timeline was called, which is the cue's own start only if no frame was
  // stepped in between.
  double t;
  vec2 position;
  bool shown;
};

// Gives each test a running scene with one layer and the hand on it. The tests call a lab function
// once, step whole frames and compare positions, so a result depends on the frame count and not on
// real time.
class lab_tools_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // The scene owns the layer and the layer owns its sprites. `screen`, `hand` and whatever add()
    // returns are borrowed pointers, good only while that scene lives, so a test must not delete
    // them or keep them past its end.
    auto s = engine::scene::create();
    screen = s->add_child(std::make_unique<engine::layer>());
    hand = add("point.png");
    kit::run(std::move(s));
  }

  engine::sprite* add(const char* picture) {
    return screen->add_child(engine::sprite::create(picture));
  }

  // Steps to each moment in turn (whole frames from now) and checks the hand.
  void expect_timeline(engine::node* n, const std::vector<sample>& samples) {
    // Frames already stepped since the call. Samples must come in ascending time, because just the
    // difference is stepped; a sample at 0 steps nothing and checks what the cue did at the moment
    // of the call.
    int frame = 0;
    for (const sample& s : samples) {
      // Rounding to the nearest frame lets a table test both sides of a change: 1.99 s becomes
      // frame 119 and 2.0 s frame 120, so a hand shown one frame early or late fails.
      const int target = static_cast<int>(std::lround(s.t * fps));
      kit::step_frames(target - frame);
      frame = target;
      SCOPED_TRACE("at " + std::to_string(s.t) + " s");
      expect_at(n, s.position);
      EXPECT_EQ(n->visible(), s.shown);
    }
  }

  // Positions come from float interpolation over many frames, so they are compared within a
  // hundredth of a unit rather than exactly.
  static void expect_at(const engine::node* n, vec2 p) {
    EXPECT_NEAR(n->position().x, p.x, 0.01);
    EXPECT_NEAR(n->position().y, p.y, 0.01);
  }

  // Counts over the whole list of effects, not from a mark, so the expected numbers hold only if
  // the test itself played nothing else under this name.
  static int return_sounds() {
    int n = 0;
    for (const std::string& f : platform::audio_engine::instance().effects_played())
      n += f == "return_tool.mp3";
    return n;
  }

  engine::layer* screen = nullptr;
  engine::sprite* hand = nullptr;
};

constexpr vec2 at{300, 200};
constexpr vec2 above{300, 215};
constexpr vec2 below{300, 185};

// The hand starts elsewhere, so the sample at 0 proves that the cue places it at once and hides it
// for the delay. The first leg covers 15 units in 0.5 s and the later ones 30, from 215 to 185.
// The samples at 20 s, 18 swings after the first show, catch a slow drift of position or phase.
TEST_F(lab_tools_test, PointerBobShowsAfterItsDelayThenSwingsFifteenEitherSide) {
  hand->set_position(10, 10);
  lab::pointer_bob(hand, at, 2.0f);
  expect_timeline(hand, {
                            {0, at, false},
                            {1.99, at, false},
                            {2.0, at, true},
                            {2.5, above, true},
                            {3.0, below, true},
                            {3.5, above, true},
                            {4.0, below, true},
                            {20.0, below, true},
                            {20.5, above, true},
                        });
}

// Mirror of the bob, with the size of the swing passed in: shown at 0.5 s, at 190 half a second
// later, then at 210. Its first leg is the one that tells a dip from a bob.
TEST_F(lab_tools_test, PointerDipGoesDownFirst) {
  lab::pointer_dip(hand, at, 0.5f, 10);
  expect_timeline(hand, {
                            {0.5, at, true},
                            {1.0, {300, 190}, true},
                            {1.5, {300, 210}, true},
                            {2.0, {300, 190}, true},
                        });
}

TEST_F(lab_tools_test, BobSwingsAboutWhereTheHandStandsWhenItStarts) {
  lab::pointer_bob(hand, at, 1.0f);
  // Half of the 1 s delay is used up here, so on the table's clock the hand appears at 0.5 s and
  // reaches its first top at 1.0 s.
  kit::step_frames(30);
  // Something else moves the hand during the delay: the swing follows it. Times
  // count from here, 0.5 s into the cue.
  hand->set_position(500, 500);
  expect_timeline(hand, {
                            {0.4, {500, 500}, false},
                            {0.5, {500, 500}, true},
                            {1.0, {500, 515}, true},
                            {1.5, {500, 485}, true},
                        });
}

TEST_F(lab_tools_test, BobAndDipStartAtOnceOnAnyNode) {
  engine::sprite* pointer = add("point.png");
  pointer->set_position(at);
  // Without a delay or a place the swing starts from where the node stands and leaves its
  // visibility alone: 30 frames take the pointer from 200 down to 185, still shown.
  lab::dip(pointer, 15);
  lab::bob(hand, 15);
  hand->set_position(at);
  kit::step_frames(30);
  expect_at(pointer, below);
  EXPECT_TRUE(pointer->visible());
}

// One round lasts 2.6 s: 1 s of travel, 0.5 s resting at b, 0.1 s hidden on the way back, 0.5 s
// hidden at a and 0.5 s shown there before leaving. The first trip leaves at 2.4 s with the show,
// the second at 5.0 s. Samples at 3.88 and 3.9 s lie one frame apart, around the hiding.
TEST_F(lab_tools_test, PointerDemoLoopsFromAToB) {
  const vec2 a{100, 100};
  const vec2 b{400, 300};
  lab::pointer_demo(hand, a, b, 2.4f);
  expect_timeline(hand, {
                            {0, a, false},
                            {2.4, a, true},
                            {2.9, {250, 200}, true},
                            {3.4, b, true},
                            {3.88, b, true},
                            {3.9, b, false},
                            {4.0, a, false},
                            {4.48, a, false},
                            {4.5, a, true},
                            {5.0, a, true},
                            // Round two.
                            {5.5, {250, 200}, true},
                            {6.0, b, true},
                            {6.5, b, false},
                        });
}

// The separate starting place is used for the first trip alone: shown at 0.5 s, at b by 1.5 s, and
// hidden at a by 2.1 s. From there the timing is that of the ordinary loop, so the hand leaves a
// at 3.1 s.
TEST_F(lab_tools_test, PointerDemoPlacedApartFromAGoesToBFirstThenLoopsFromA) {
  const vec2 placed{50, 400};
  const vec2 a{100, 100};
  const vec2 b{400, 300};
  lab::pointer_demo(hand, placed, a, b, 0.5f);
  expect_timeline(hand, {
                            {0, placed, false},
                            {0.5, placed, true},
                            {1.5, b, true},
                            {2.1, a, false},
                            {2.6, a, true},
                            {3.1, a, true},
                            {4.1, b, true},
                        });
}

// A round here takes 2.1 s, half a second less than pointer_demo's, because the hand leaves a in
// the frame that shows it. Shown again at 2.9 s, it must be half way by 3.4 s; a wait after the
// show would leave it at a.
TEST_F(lab_tools_test, SweepLoopShowsFirstAndMovesAtOnceAfterShowing) {
  const vec2 a{173.97f, 340.8f};
  const vec2 b{578.7f, 340.8f};
  lab::sweep_loop(hand, a, b, 0.8f);
  expect_timeline(hand, {
                            {0, a, false},
                            {0.78, a, false},
                            {0.8, a, true},
                            {1.8, b, true},
                            {2.3, b, false},
                            {2.4, a, false},
                            {2.88, a, false},
                            // Shown again and already on its way: no wait after the show.
                            {2.9, a, true},
                            {3.4, {(a.x + b.x) / 2, 340.8f}, true},
                            {3.9, b, true},
                        });
}

TEST_F(lab_tools_test, ANewCueReplacesTheRunningOne) {
  lab::pointer_bob(hand, at, 0);
  // A third of a second into the bob the hand is visible and off its centre, so a cue that failed
  // to stop the old swing, hide the hand or place it afresh would show in the first sample.
  kit::step_frames(20);
  const vec2 a{100, 100};
  const vec2 b{100, 400};
  lab::pointer_demo(hand, a, b, 1.0f);
  // Neither the old swing nor its leftover offset moves the hand any more.
  expect_timeline(hand, {
                            {0.9, a, false},
                            {1.5, {100, 250}, true},
                            {2.0, b, true},
                        });
}

TEST_F(lab_tools_test, StopPointerFreezesAndHidesTheHand) {
  lab::pointer_bob(hand, at, 0);
  // Stops the hand in the middle of a swing, where its position is neither the centre nor an end.
  // It must stay exactly there for 1.5 s more, which a surviving action would not allow.
  kit::step_frames(15);
  const vec2 where = hand->position();
  lab::stop_pointer(hand);
  kit::step_frames(90);
  expect_at(hand, where);
  EXPECT_FALSE(hand->visible());
  EXPECT_EQ(hand->running_action_count(), 0);
}

// One row per kind of tool return the games use.
struct return_case {
  const char* name;
  bool with_resting;
  bool hides;
  bool eased;
  // The expected outcome, not an input to return_tool: the tool stays visible at the end only when
  // it has no resting copy to give way to and `hides` is false.
  bool tool_shown_after;
};

class tool_return_test : public lab_tools_test,
                         public ::testing::WithParamInterface<return_case> {};

TEST_P(tool_return_test, GlidesBackInHalfASecondWithOneSound) {
  const return_case& c = GetParam();
  engine::sprite* thumb = add("thumb.png");
  engine::sprite* tool = add("tool.png");
  const vec2 rest{177.58f, 313.2f};
  thumb->set_position(rest);
  // With a resting copy the thumb begins hidden, as while its tool is held. In the other rows it
  // is not passed to return_tool and begins visible, which is why the last check on it holds for
  // every row.
  thumb->set_visible(!c.with_resting);
  tool->set_position(600, 300);

  lab::return_tool({.tool = tool,
                    .rest = rest,
                    .resting = c.with_resting ? thumb : nullptr,
                    .hides = c.hides,
                    .eased = c.eased});
  EXPECT_EQ(return_sounds(), 1);

  kit::step_frames(fps / 4);
  EXPECT_GT(tool->position().x, rest.x);
  EXPECT_TRUE(tool->visible());
  if (c.with_resting) {
    EXPECT_FALSE(thumb->visible());
  }

  // 15 and 14 frames make 29, one short of the half second. The single step after that must do
  // everything at once: reach the rest point, hide the tool if the row says so and show the thumb.
  kit::step_frames(fps / 4 - 1);
  EXPECT_TRUE(tool->visible()) << "still gliding one frame before the end";

  kit::step_frames(1);
  expect_at(tool, rest);
  EXPECT_EQ(tool->visible(), c.tool_shown_after);
  EXPECT_TRUE(thumb->visible());

  // Another full second shows that the return has ended: no later movement and no second sound.
  kit::step_frames(fps);
  expect_at(tool, rest);
  EXPECT_EQ(return_sounds(), 1);
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Kinds, tool_return_test,
    ::testing::Values(return_case{"HeldCopyHidesAndItsThumbShows", true, false, true, false},
                      return_case{"ToolRestsItself", false, false, true, true},
                      return_case{"ToolHidesWithoutACopy", false, true, true, false},
                      return_case{"StraightGlide", true, false, false, false}),
    [](const ::testing::TestParamInfo<return_case>& i) { return std::string(i.param.name); });

TEST_F(lab_tools_test, EasedReturnOvershootsBackwardsFirstAndStraightOneDoesNot) {
  engine::sprite* eased = add("eased.png");
  engine::sprite* straight = add("straight.png");
  const vec2 start{600, 300};
  const vec2 rest{200, 300};
  eased->set_position(start);
  straight->set_position(start);
  // Easing is on unless switched off: this call leaves `eased` out and still gets the backing off,
  // while the next one has to pass false.
  lab::return_tool({.tool = eased, .rest = rest});
  lab::return_tool({.tool = straight, .rest = rest, .eased = false});
  kit::step_frames(3);
  // The ease backs off first, away from the rest point.
  EXPECT_GT(eased->position().x, start.x);
  EXPECT_LT(straight->position().x, start.x);
}

TEST_F(lab_tools_test, ReturnStopsTheToolsAnimationAndGivesItsRestingPicture) {
  engine::sprite* can = add("spray1.png");
  can->set_position(600, 300);
  can->run_action(
      engine::act::repeat_forever(engine::act::animate({"spray1.png", "spray2.png"}, 0.2f)));
  // 15 frames are 0.25 s, past the 0.2 s of the first picture, so the can is caught on its second
  // one and the reset to spray1.png can be seen.
  kit::step_frames(15);
  ASSERT_EQ(can->picture(), "spray2.png");

  lab::return_tool(
      {.tool = can, .rest = {229.86f, 404.4f}, .eased = false, .picture = "spray1.png"});
  EXPECT_EQ(can->picture(), "spray1.png");
  // A loop still running would have changed the picture several times within this second. The
  // action count of 0 below also shows that the glide itself has finished.
  kit::step_frames(fps);
  EXPECT_EQ(can->picture(), "spray1.png");
  expect_at(can, {229.86f, 404.4f});
  EXPECT_EQ(can->running_action_count(), 0);
}

TEST_F(lab_tools_test, GlideBackMovesLikeAReturnWithoutItsSound) {
  engine::sprite* thumb = add("thumb.png");
  engine::sprite* tool = add("tool.png");
  thumb->set_visible(false);
  tool->set_position(600, 300);
  lab::glide_back({.tool = tool, .rest = {169.46f, 332.4f}, .resting = thumb});
  kit::step_frames(fps / 2);
  expect_at(tool, {169.46f, 332.4f});
  EXPECT_FALSE(tool->visible());
  EXPECT_TRUE(thumb->visible());
  EXPECT_EQ(return_sounds(), 0);
}

// The whole effect takes 2.2 s: 1 s of delay, a 0.5 s hop of height 50 while growing, a 0.2 s
// squash to 0.7 of the height and a 0.5 s hop of 20 on the spot. The steps below add up to those
// 132 frames.
TEST_F(lab_tools_test, PopInGrowsWithAHopSquashesAndSettlesWithASmallerHop) {
  engine::sprite* card = add("B+.png");
  const vec2 start{238.87f, 493.2f};
  const vec2 land{214.54f, 566.4f};
  card->set_position(start);
  card->set_scale(0);
  lab::pop_in(card, 1.0f, land, 1.0f);
  kit::step_frames(fps - 1);
  EXPECT_FLOAT_EQ(card->scale(), 0) << "waits out its delay";
  // One frame ends the delay and 15 more reach the middle of the hop, where y is (493.2 + 566.4) /
  // 2 + 50 = 579.8.
  kit::step_frames(1 + fps / 4);
  // Half way up the 50 high hop, above the straight line to land.
  EXPECT_NEAR(card->position().y, (start.y + land.y) / 2 + 50, 0.01);
  kit::step_frames(fps / 4);
  expect_at(card, land);
  EXPECT_FLOAT_EQ(card->scale(), 1);
  kit::step_frames(12);
  EXPECT_FLOAT_EQ(card->scale_x(), 1);
  EXPECT_FLOAT_EQ(card->scale_y(), 0.7f);
  kit::step_frames(fps / 4);
  EXPECT_NEAR(card->position().y, land.y + 20, 0.01);
  kit::step_frames(fps / 4);
  expect_at(card, land);
  EXPECT_FLOAT_EQ(card->scale_y(), 1);
  EXPECT_EQ(card->running_action_count(), 0);
}

TEST_F(lab_tools_test, TakingAToolStopsTheHandAndSwapsTheRestingToolForTheHeldOne) {
  engine::sprite* thumb = add("thumb.png");
  engine::sprite* tool = add("tool.png");
  tool->set_visible(false);
  lab::pointer_bob(hand, at, 0);
  kit::step_frames(10);
  ASSERT_TRUE(hand->visible());
  // The mark is a position in the whole audio log, not in the list of effects, so the check for
  // mark + 1 also rules out any other audio call, such as a stop.
  const auto mark = platform::audio_engine::instance().log().size();
  lab::take_tool(hand, thumb, tool);
  EXPECT_FALSE(hand->visible());
  EXPECT_EQ(hand->running_action_count(), 0);
  EXPECT_FALSE(thumb->visible());
  EXPECT_TRUE(tool->visible());
  const auto& log = platform::audio_engine::instance().log();
  ASSERT_EQ(log.size(), mark + 1);
  EXPECT_EQ(log.back().file, "ui_button.mp3");

  // A tool that rests itself, hidden until it is taken (the whole T-shirt).
  engine::sprite* shirt = add("torn_tshirt_piece.png");
  shirt->set_visible(false);
  // With no held copy given, the one tool passed is shown, whereas in the three-sprite form above
  // the same argument is hidden.
  lab::take_tool(hand, shirt);
  EXPECT_TRUE(shirt->visible());
  EXPECT_EQ(platform::audio_engine::instance().effects_played().back(), "ui_button.mp3");
}

// Edges count as meeting; one unit apart they do not, on either axis.
TEST_F(lab_tools_test, AProbeLiesOnItsTargetOnceTheirBoxesMeet) {
  engine::sprite* target = add("target.png");
  engine::sprite* probe = add("probe.png");
  target->set_position(400, 300);
  const engine::rect t = target->bounding_box();
  // Sprites are placed by their centres, so half the probe's width beyond the target's edge is
  // where the two boxes just touch. The check for a size above 0 keeps the cases from degenerating
  // into a point test.
  const float half = probe->bounding_box().size.width / 2;
  ASSERT_GT(half, 0);
  struct Case {
    vec2 at;
    bool meets;
  };
  for (const Case& c :
       {Case{{t.max_x() + half, 300}, true}, Case{{t.max_x() + half + 1, 300}, false},
        Case{{t.min_x() - half, 300}, true}, Case{{t.min_x() - half - 1, 300}, false},
        Case{{400, t.max_y() + probe->bounding_box().size.height / 2 + 1}, false},
        Case{{400, 300}, true}}) {
    SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    probe->set_position(c.at);
    EXPECT_EQ(lab::overlaps(probe, target), c.meets);
    // The test must give the same answer with its arguments swapped, since neither box is special.
    EXPECT_EQ(lab::overlaps(target, probe), c.meets);
  }
}

TEST_F(lab_tools_test, ABoardLeavesForItsResultPageFromHalfASecondWithThePopupSound) {
  engine::sprite* board = add("board.png");
  engine::sprite* tool = add("tool.png");
  board->set_position(512, 384);
  tool->set_position(100, 100);
  auto popup_sounds = [] {
    int n = 0;
    for (const std::string& f : platform::audio_engine::instance().effects_played())
      n += f == "ui_popup.mp3";
    return n;
  };
  lab::leave_for_result_page(screen, {board, tool});
  // 29 frames: nothing may move or sound before the 30th, which is the half second that the sound
  // and the slide share.
  kit::step_frames(fps / 2 - 1);
  expect_at(board, {512, 384});
  expect_at(tool, {100, 100});
  EXPECT_EQ(popup_sounds(), 0);
  kit::step_frames(1);
  EXPECT_EQ(popup_sounds(), 1);
  // The qualifier is needed: a plain `at` would name the constant near the top of this file. Both
  // sprites end on this one point although they started apart, so they are sent to a place, not
  // shifted by a distance.
  const vec2 away = lab::at({-1024, -512});
  kit::step_frames(fps / 4);
  EXPECT_NEAR(board->position().x, (512 + away.x) / 2, 1) << "half way, in half a second";
  kit::step_frames(fps / 4);
  expect_at(board, away);
  expect_at(tool, away);
  // The board leaves by moving off and is not hidden, so code that asks whether it is visible
  // still gets true afterwards.
  EXPECT_TRUE(board->visible());
  kit::step_frames(fps);
  EXPECT_EQ(popup_sounds(), 1);
  EXPECT_EQ(board->running_action_count(), 0);
}

TEST_F(lab_tools_test, ReturnWithoutAToolDoesNothing) {
  // With every field left at its default there is nothing to glide, and the call must end before
  // the sound, not merely skip the movement.
  lab::return_tool({});
  EXPECT_EQ(return_sounds(), 0);
}

TEST_F(lab_tools_test, ReturnSoundIsPlainAndOnce) {
  engine::sprite* tool = add("tool.png");
  lab::return_tool({.tool = tool, .rest = {0, 0}});
  const auto& log = platform::audio_engine::instance().log();
  ASSERT_FALSE(log.empty());
  // Reading the last entry also checks that return_tool makes no audio call after its own sound.
  const auto& e = log.back();
  EXPECT_EQ(e.call, "play_effect");
  EXPECT_EQ(e.file, "return_tool.mp3");
  EXPECT_FALSE(e.loop);
  EXPECT_EQ(e.pitch, 1);
  EXPECT_EQ(e.pan, 0);
  EXPECT_EQ(e.value, 1);
}

}  // namespace
