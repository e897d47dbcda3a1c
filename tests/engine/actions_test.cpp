// Actions: timed changes, instants and combinators, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/action.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "tests/engine/probe.h"

namespace {

namespace act = engine::act;
using engine::vec2;
using probe_kit::frame_now;
using probe_kit::frames_of;
using probe_kit::names;

// Durations below turn into frame counts at 1/60 s a frame: 0.1f is 6 frames, 0.5f is 30, 1 is 60.
// The first step of an action falls in the first frame stepped after run_action, so an action of n
// frames reaches its end on the nth, and the expected values rest on that count.
class actions : public probe_kit::probe_test {
 protected:
  // Steps frames and records the node's opacity after each.
  std::vector<int> opacities(int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      kit::step_frames(1);
      out.push_back(p->opacity());
    }
    return out;
  }
};

TEST_F(actions, FadeCutsToWholeNumbersAndReachesTheTargetExactlyAtTheEnd) {
  struct Case {
    int from, to;
    float duration;
    std::vector<int> values;  // after each frame
  };
  const Case cases[] = {
      {0, 255, 0.1f, {42, 85, 127, 170, 212, 255}},
      {255, 120, 0.1f, {232, 210, 187, 165, 142, 120}},
      {254, 253, 0.05f, {253, 253, 253}},  // a step code, cut: 253.67 shows as 253
      {255, 0, 0.05f, {170, 85, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    p->set_opacity(c.from);
    p->run_action(act::fade_to(c.duration, c.to));
    // The length of the list sets how many frames are stepped, so it has to equal the duration in
    // frames: six values for 0.1f, three for 0.05f. One fade step from 0 to 255 over six frames is
    // 42.5, cut to 42 on the first frame and 127.5 cut to 127 on the third.
    EXPECT_EQ(opacities(static_cast<int>(c.values.size())), c.values);
    EXPECT_EQ(p->running_action_count(), 0);
  }
}

TEST_F(actions, AFadeUpReachesItsTargetOnlyOnItsLastFrame) {
  p->set_opacity(0);
  p->run_action(act::fade_to(1.0f, 255));
  const auto values = opacities(60);
  // Cutting the fraction is what keeps the last value back: frame 59 gives 255 * 59 / 60 = 250.75,
  // shown as 250.
  for (int i = 0; i < 59; ++i) EXPECT_LT(values[static_cast<std::size_t>(i)], 255) << i;
  EXPECT_EQ(values.back(), 255);
}

// The start is first brought within one revolution, then a turn beyond 180 either way is corrected
// by 360 once, not until it is the shortest. From 350 to 10 the turn is -340, corrected to 20,
// ending at 370; from 0 to 720 it is still 360 after the one correction. A turn of exactly 180 is
// left as it is, in both directions.
TEST_F(actions, RotateToShortensATurnOfMoreThanHalfATurn) {
  struct Case {
    float start, target;
    float end;   // start + the turn taken
    float half;  // halfway through
  };
  const Case cases[] = {
      {0, 720, 360, 180},  // the panel entry's turn: once over, not twice
      // Counted from within one revolution: a second 720 turns once more.
      {360, 720, 360, 180}, {-360, -720, -360, -180}, {730, 20, 20, 15},
      {0, 270, -90, -45}, {0, -190, 170, 85},   {350, 10, 370, 360},
      {0, 180, 180, 90},  {0, -180, -180, -90}, {90, -100, 260, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
    p->set_rotation(c.start);
    p->run_action(act::rotate_to(1.0f, c.target));
    kit::step_frames(30);
    // For the start of 730 the turn runs from 10, not 730, so halfway to 20 reads 15.
    EXPECT_NEAR(p->rotation(), c.half, 1e-3);
    kit::step_frames(30);
    EXPECT_FLOAT_EQ(p->rotation(), c.end);
  }
}

TEST_F(actions, ThreeDimensionalRotateToShortensEachAxis) {
  p->set_content_size({100, 100});
  // Each axis follows the same single correction as the flat turn: 720 about x becomes 360 and 270
  // about z becomes -90. Halfway, x is at 180 and z at -45, so the matrix entry d is cos(180) *
  // cos(45), the negative root of one half.
  p->run_action(act::rotate_to(0.5f, engine::vec3{720, 0, 270}));
  kit::step_frames(15);
  EXPECT_NEAR(p->rotation3d().x, 180, 1e-3);
  EXPECT_NEAR(p->rotation3d().z, -45, 1e-3);
  // Seen edge-on halfway, turned over at the end.
  EXPECT_NEAR(p->node_to_parent().d, -std::sqrt(0.5f), 1e-4);
  kit::step_frames(15);
  EXPECT_FLOAT_EQ(p->rotation3d().x, 360);
  EXPECT_FLOAT_EQ(p->rotation3d().y, 0);
  EXPECT_FLOAT_EQ(p->rotation3d().z, -90);
}

// Moves running together must each add only their own share of a frame to the position the node
// has then. Were a move to write start plus progress outright, it would wipe out the others and a
// position set by hand. In the last case x is put back to 0 at half time and the remaining 50 of
// the 100 still arrive.
TEST_F(actions, MovesStackWithEachOtherAndWithPositionsSetMeanwhile) {
  struct Case {
    const char* name;
    std::function<void(engine::node*)> run;
    vec2 end;
  };
  const Case cases[] = {
      {"move and jump add up",
       [](engine::node* n) {
         n->run_action(act::move_by(1, {100, 0}));
         n->run_action(act::jump_by(1, {0, 50}, 30, 2));
       },
       {100, 50}},
      {"two moves add up",
       [](engine::node* n) {
         n->run_action(act::move_to(1, {100, 100}));
         n->run_action(act::move_by(0.5f, {-20, 10}));
       },
       {80, 110}},
      {"a position set midway keeps the rest of the move",
       [](engine::node* n) {
         n->run_action(act::move_by(1, {100, 0}));
         n->run_action(act::sequence(act::delay(0.5f), act::place({0, 50})));
       },
       {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->set_position(0, 0);
    c.run(p);
    // The longest action of each case takes 60 frames; one frame more shows that nothing is added
    // after the end.
    kit::step_frames(61);
    EXPECT_NEAR(p->position().x, c.end.x, 1e-3);
    EXPECT_NEAR(p->position().y, c.end.y, 1e-3);
  }
}

TEST_F(actions, StartValuesAreReadWhenTheActionStartsAndMoveToKeepsItsTarget) {
  p->set_position(0, 0);
  const vec2 target{100, 0};
  // A start value read when the sequence is built would be 0 and give 50 at the halfway check.
  // Read after the delay it is 50, so halfway to 100 is 75.
  p->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, target)));
  kit::step_frames(10);
  p->set_position(50, 0);  // during the delay: the move starts from here
  // 10 + 35 = 45 frames in all, of which the delay takes 30, leaving 15 of the move's 30.
  kit::step_frames(35);    // halfway through the move
  EXPECT_NEAR(p->position().x, 75, 1e-3);
  kit::step_frames(15);
  EXPECT_EQ(p->position(), target);
}

TEST_F(actions, JumpOffsetIsHeightTimesFourFOneMinusF) {
  struct Case {
    int frame;
    vec2 at;
  };
  // 1 s, 2 jumps of height 40 over 100 to the right: f runs 0..1 twice.
  const Case cases[] = {{15, {25, 40}},
                        {30, {50, 0}},
                        {45, {75, 40}},
                        {6, {10, 40 * 4 * 0.2f * 0.8f}},
                        {60, {100, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    p->set_position(0, 0);
    // Most cases check a jump before it ends. Left running, it would add its remaining offset to
    // the next case's jump.
    p->stop_all_actions();
    p->run_action(act::jump_by(1, {100, 0}, 40, 2));
    // With two jumps in 60 frames, f is the fraction of a 30-frame jump: frame 6 gives f = 0.2 and
    // a height of 40 * 4 * 0.2 * 0.8 = 25.6, frame 15 gives f = 0.5 and the full 40.
    kit::step_frames(c.frame);
    EXPECT_NEAR(p->position().x, c.at.x, 1e-3);
    EXPECT_NEAR(p->position().y, c.at.y, 1e-3);
  }
  p->set_position(10, 10);
  p->run_action(act::jump_to(0.5f, {200, 10}, 80, 1));
  kit::step_frames(30);
  EXPECT_EQ(p->position(), (vec2{200, 10}));
}

// The eased progress may leave the range 0 to 1, so the move must not clamp it: "in" first backs
// off to about -64 and "out" passes the target to about 1088 at half time. "Out" is "in" mirrored,
// 1 - in(1 - t), which is why 0.8174097 and 0.1825903 add up to 1.
TEST_F(actions, EaseBackValues) {
  using maker = engine::action_ptr (*)(engine::action_ptr);
  struct Case {
    const char* name;
    maker ease;
    double at_quarter, at_half, at_three_quarters;
  };
  const Case cases[] = {
      {"in", &act::ease_back_in, -0.0641366, -0.0876975, 0.1825903},
      {"out", &act::ease_back_out, 0.8174097, 1.0876975, 1.0641366},
      {"in-out", &act::ease_back_in_out, -0.0996818, 0.5, 1.0996818},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->set_position(0, 0);
    p->run_action(c.ease(act::move_to(1, {1000, 0})));
    kit::step_frames(15);
    EXPECT_NEAR(p->position().x, 1000 * c.at_quarter, 0.01);
    kit::step_frames(15);
    EXPECT_NEAR(p->position().x, 1000 * c.at_half, 0.01);
    kit::step_frames(15);
    EXPECT_NEAR(p->position().x, 1000 * c.at_three_quarters, 0.01);
    kit::step_frames(15);
    // Compared exactly: whatever the curve did on the way, the last frame has to land on the
    // target.
    EXPECT_EQ(p->position().x, 1000);
    EXPECT_EQ(p->running_action_count(), 0);
  }
}

TEST_F(actions, ASequenceFiresEachInstantOnTheFrameItsTurnIsReached) {
  const auto start = frame_now();
  // The name is captured by copy because the callback runs frames later, when mark's own parameter
  // is gone.
  auto mark = [&](const char* name) { return act::call([this, name] { p->note(name); }); };
  p->run_action(act::sequence(mark("first"), act::move_by(0.1f, {10, 0}), mark("after move"),
                              act::delay(0.5f), mark("after delay"), mark("right after")));
  // Instants take no time, so the move steps in the same frame as "first" and ends on frame 6; the
  // delay's 30 frames then end on 36, where both remaining calls run.
  kit::step_frames(60);
  EXPECT_EQ(frames_of(log, "first"), std::vector<std::uint64_t>{start + 1});
  EXPECT_EQ(frames_of(log, "after move"), std::vector<std::uint64_t>{start + 6});
  EXPECT_EQ(frames_of(log, "after delay"), std::vector<std::uint64_t>{start + 36});
  EXPECT_EQ(frames_of(log, "right after"), std::vector<std::uint64_t>{start + 36});
}

TEST_F(actions, RepeatRestartsEachRoundAndFiresItsInstantsEveryRound) {
  const auto start = frame_now();
  p->set_position(0, 0);
  p->run_action(
      act::repeat(act::sequence(act::call([&] { p->note("begin"); }), act::move_to(0.5f, {10, 0}),
                                act::place({0, 0}), act::call([&] { p->note("end"); })),
                  3));
  // Three rounds of 30 frames end on frame 90; the ten extra would reveal a fourth. A new round
  // begins in the very frame that ends the one before, hence "begin" and "end" share frames 30 and
  // 60.
  kit::step_frames(100);
  EXPECT_EQ(frames_of(log, "begin"),
            (std::vector<std::uint64_t>{start + 1, start + 30, start + 60}));
  EXPECT_EQ(frames_of(log, "end"),
            (std::vector<std::uint64_t>{start + 30, start + 60, start + 90}));
  EXPECT_EQ(p->running_action_count(), 0);
}

TEST_F(actions, RepeatForeverRereadsStartValuesAndKeepsTime) {
  p->set_position(0, 0);
  p->run_action(
      act::repeat_forever(act::sequence(act::move_by(0.5f, {10, 0}), act::fade_to(0.5f, 0),
                                        act::call([&] { p->set_opacity(255); }))));
  // Each round adds 10 to wherever the node stands, giving 100 after ten. The call that closes a
  // round restores the opacity, so the next fade has 255 to start from.
  kit::step_frames(600);  // ten rounds of one second
  EXPECT_NEAR(p->position().x, 100, 1e-3);
  EXPECT_EQ(p->opacity(), 255);
  EXPECT_EQ(p->running_action_count(), 1);
}

TEST_F(actions, SpawnLastsAsLongAsItsLongestPart) {
  const auto start = frame_now();
  p->set_opacity(255);
  // The move is over after 30 frames, but the sequence waits for the 60 of the fade before it goes
  // on.
  p->run_action(act::sequence(act::spawn(act::move_by(0.5f, {10, 0}), act::fade_to(1, 0)),
                              act::call([&] { p->note("after spawn"); })));
  kit::step_frames(70);
  EXPECT_EQ(frames_of(log, "after spawn"), std::vector<std::uint64_t>{start + 60});
  EXPECT_EQ(p->opacity(), 0);
}

TEST_F(actions, InstantsAndScaleTo) {
  p->run_action(act::sequence(act::hide(), act::set_rotation(30), act::place({5, 6})));
  kit::step_frames(1);
  EXPECT_FALSE(p->visible());
  EXPECT_EQ(p->rotation(), 30);
  EXPECT_EQ(p->position(), (vec2{5, 6}));
  // The show takes no time, so the first scaling still ends on frame 30. One factor scales both
  // axes, two set x and y apart, and 0 is a valid target.
  p->run_action(act::sequence(act::show(), act::scale_to(0.5f, 0.7f), act::scale_to(0.5f, 1, 0)));
  kit::step_frames(30);
  EXPECT_TRUE(p->visible());
  EXPECT_EQ(p->scale(), 0.7f);  // read back exactly as the target
  kit::step_frames(30);
  EXPECT_EQ(p->scale_x(), 1);
  EXPECT_EQ(p->scale_y(), 0);
}

TEST_F(actions, StoppingLeavesTheCurrentValues) {
  p->set_position(0, 0);
  engine::action* move = p->run_action(act::move_by(1, {60, 0}));
  p->run_action(act::fade_to(1, 0));
  kit::step_frames(30);
  // The pointer from run_action serves as the handle for stopping just that action. The move
  // covers 1 a frame, so it stays at 30 while the fade goes on.
  p->stop_action(move);
  EXPECT_EQ(p->running_action_count(), 1);
  kit::step_frames(10);
  EXPECT_NEAR(p->position().x, 30, 1e-3);
  p->stop_all_actions();
  const int opacity = p->opacity();
  kit::step_frames(10);
  EXPECT_EQ(p->opacity(), opacity);
  EXPECT_EQ(p->running_action_count(), 0);
}

TEST_F(actions, StartingAndStoppingFromInsideAnOwnCallbackIsSafe) {
  p->set_position(0, 0);
  // The callback stops the very sequence it is called from. What is left of that sequence must not
  // run, while the move started after the stop must; 20 frames leave time for both to show.
  p->run_action(act::sequence(act::call([&] {
                                p->stop_all_actions();
                                p->run_action(act::move_by(0.1f, {0, 10}));
                              }),
                              act::move_by(0.1f, {1000, 0}), act::call([&] { p->note("never"); })));
  kit::step_frames(20);
  EXPECT_EQ(p->position(), (vec2{0, 10}));
  EXPECT_TRUE(log.empty());
}

TEST_F(actions, ACallbackMayRemoveItsOwnNode) {
  bool destroyed = false;
  probe_kit::probe* q = p->add_child(make_probe());
  q->destroyed = &destroyed;
  q->run_action(act::sequence(act::delay(0.1f), act::call([&] { q->remove_from_parent(); }),
                              act::move_by(1, {10, 0})));
  // The removal happens on the sixth frame, with a move still waiting in the sequence. From here q
  // dangles, so only the flag is read.
  kit::step_frames(6);
  EXPECT_TRUE(destroyed);
  kit::step_frames(5);
}

TEST_F(actions, ActionsRunOnHiddenNodes) {
  p->set_visible(false);
  p->run_action(act::move_by(0.1f, {10, 0}));
  kit::step_frames(6);
  EXPECT_EQ(p->position().x, 10);
}

TEST_F(actions, AnimateGivesEachPictureInTurnEndingOnTheLast) {
  engine::sprite* s = p->add_child(engine::sprite::create("loading_ani_1.png"));
  s->run_action(
      act::animate({"loading_ani_1.png", "loading_ani_2.png", "loading_ani_3.png"}, 0.2f));
  struct Case {
    int frames;  // stepped before the check
    const char* picture;
  };
  // Each picture lasts 12 frames and the counts add up to frames 1, 11, 12, 24 and 36: the change
  // comes on the frame that completes a picture's time, and the last picture stays once the action
  // ends.
  const Case cases[] = {{1, "loading_ani_1.png"},
                        {10, "loading_ani_1.png"},
                        {1, "loading_ani_2.png"},
                        {12, "loading_ani_3.png"},
                        {12, "loading_ani_3.png"}};
  for (const Case& c : cases) {
    kit::step_frames(c.frames);
    EXPECT_EQ(s->picture(), c.picture) << frame_now();
  }
  EXPECT_EQ(s->running_action_count(), 0);
}

TEST_F(actions, ProgressToStartsFromTheBarsValueWhenItRuns) {
  auto* bar = p->add_child(engine::progress_timer::create(engine::sprite::create("bar.png")));
  ASSERT_NE(bar, nullptr);
  bar->set_percentage(10);
  bar->run_action(act::sequence(act::delay(0.5f), act::progress_to(1, 80)));
  kit::step_frames(10);
  bar->set_percentage(20);  // before the progress step starts
  // 60 frames in all less the delay's 30 is half of the progress step: from 20 to 80 that is 50.
  // The earlier value of 10 would have given 45.
  kit::step_frames(50);     // halfway through it
  EXPECT_NEAR(bar->percentage(), 50, 1e-3);
  kit::step_frames(30);
  EXPECT_EQ(bar->percentage(), 80);
  // Here the start is given, so the bar drops from 80 and is at 20 halfway, whatever it showed
  // before.
  bar->run_action(act::progress_from_to(0.5f, 0, 40));
  kit::step_frames(15);
  EXPECT_NEAR(bar->percentage(), 20, 1e-3);
  kit::step_frames(15);
  EXPECT_EQ(bar->percentage(), 40);
}

TEST_F(actions, NullPartsAreTolerated) {
  EXPECT_EQ(p->run_action(nullptr), nullptr);
  EXPECT_EQ(act::repeat_forever(nullptr), nullptr);
  EXPECT_EQ(act::ease_back_out(nullptr), nullptr);
  // A null part is skipped and the rest still runs, whereas the wrappers above, left with nothing
  // to wrap, return null themselves.
  p->run_action(act::sequence(nullptr, act::call([&] { p->note("ran"); })));
  kit::step_frames(1);
  EXPECT_EQ(names(log), std::vector<std::string>{"ran"});
}

}  // namespace
