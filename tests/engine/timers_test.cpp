// Per-node timers: delays, restarts, repeats, order and the running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "tests/engine/probe.h"

namespace {

using engine::director;
using probe_kit::call;
using probe_kit::frame_now;
using probe_kit::frames_of;
using probe_kit::names;
using probe_kit::probe;

// Each test starts with `p` inside a running scene and an empty log. Loops over cases reuse both,
// so they clear the log and count frames from a start taken anew.
class timers : public probe_kit::probe_test {};

TEST_F(timers, TinyDelaysRunOnTheNextFrameNeverTheFrameOfTheRequest) {
  // Zero, nearly zero, and a delay well below one frame of 1/60 s must behave alike.
  for (float delay : {0.0f, 1e-8f, 0.0001f}) {
    SCOPED_TRACE(delay);
    log.clear();
    const auto expected = next_frame();
    p->schedule_once(&probe::a, delay);
    // Two frames more than needed, so a second run would show up too.
    kit::step_frames(3);
    EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{expected});
  }
}

TEST_F(timers, ARequestMadeInsideAFrameRunsOnTheFollowingFrame) {
  // Asked for from a timer run and from an action callback during frame F.
  p->on_a = [&] {
    p->schedule_once(&probe::b, 0);
    // The action is started in frame F like timer b, and although it has nothing to wait for, it
    // must not run before F + 1.
    p->run_action(engine::act::call([&] { p->note("action"); }));
  };
  p->schedule_once(&probe::a, 0);
  kit::step_frames(3);
  // at() throws when the log has no run of "a", which fails the test instead of reading past the
  // end.
  const auto f = frames_of(log, "a").at(0);
  EXPECT_EQ(frames_of(log, "b"), std::vector<std::uint64_t>{f + 1});
  EXPECT_EQ(frames_of(log, "action"), std::vector<std::uint64_t>{f + 1});
}

TEST_F(timers, ADelayFallsDueOnTheFirstFrameAtWhichItHasPassed) {
  struct Case {
    float delay;
    std::uint64_t frames;
  };
  // The frame count is delay * 60 rounded up: 0.03 s is 1.8 frames, so 2, and 0.0167 s is just
  // over one frame, so also 2. 0.1f lies slightly above 0.1, yet must fall due on frame 6 and not
  // 7.
  const Case cases[] = {{1.0f, 60},     {0.5f, 30},   {0.1f, 6},  {0.03f, 2},
                        {1.0f / 60, 1}, {0.0167f, 2}, {3.0f, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    log.clear();
    const auto start = frame_now();
    p->schedule_once(&probe::a, c.delay);
    kit::step_frames(static_cast<int>(c.frames) + 5);
    EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{start + c.frames});
  }
}

TEST_F(timers, SixtyFramesAreExactlyOneSecond) {
  const double start = director::instance().time();
  kit::step_frames(60);
  EXPECT_NEAR(director::instance().time() - start, 1.0, 1e-9);
}

TEST_F(timers, PendingOneShotRestartsWithTheLaterDelay) {
  struct Case {
    float first, second;
    int frames_between;
    std::uint64_t expected_after_second;
  };
  // The later request wins, counted from when it was made, earlier or later.
  const Case cases[] = {{1.0f, 0.1f, 10, 6}, {0.1f, 1.0f, 3, 60}, {0.5f, 0.5f, 20, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    log.clear();
    p->schedule_once(&probe::a, c.first);
    kit::step_frames(c.frames_between);
    const auto second_at = frame_now();
    p->schedule_once(&probe::a, c.second);
    // Long enough for the first request to fall due as well, had it survived: the longest is 60
    // frames.
    kit::step_frames(100);
    EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{second_at + c.expected_after_second});
  }
}

TEST_F(timers, AOneShotAskingForItselfInsideItsRunRunsAgainNextFrame) {
  int runs = 0;
  p->on_a = [&] {
    if (++runs < 3) p->schedule_once(&probe::a, 0);
    // A one-shot no longer counts as scheduled while it runs, so this is true just when the line
    // above asked again: on runs 1 and 2, not on run 3.
    EXPECT_EQ(p->is_scheduled(&probe::a), runs < 3);
  };
  const auto first = next_frame();
  p->schedule_once(&probe::a, 0);
  kit::step_frames(10);
  EXPECT_EQ(frames_of(log, "a"), (std::vector<std::uint64_t>{first, first + 1, first + 2}));
}

TEST_F(timers, UnschedulingInsideItsOwnRunFinishesThatRunThenStops) {
  int runs = 0;
  p->on_a = [&] {
    // Dropping the timer from inside its callback must not cut the callback short, so the note
    // below is still logged on run 2.
    if (++runs == 2) p->unschedule(&probe::a);
    p->note("rest of run");
  };
  p->schedule(&probe::a, 0.1f);
  // Sixty frames have room for ten runs at 0.1 s, so a timer that kept going would be noticed.
  kit::step_frames(60);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(frames_of(log, "rest of run").size(), 2u);
  EXPECT_FALSE(p->is_scheduled(&probe::a));
}

TEST_F(timers, ARepeatingTimerAskedForAgainKeepsOneTimerOnItsBeat) {
  const auto start = frame_now();
  p->schedule(&probe::a, 0.5f);
  kit::step_frames(10);
  // Unlike schedule_once, asking again for a running repeating timer leaves its beat alone: the
  // first run stays at frame 30 and does not move to 40.
  p->schedule(&probe::a, 0.5f);
  p->on_a = [&] { p->schedule(&probe::a, 0.5f); };  // also from inside its run
  kit::step_frames(80);
  EXPECT_EQ(frames_of(log, "a"), (std::vector<std::uint64_t>{start + 30, start + 60, start + 90}));
  EXPECT_EQ(p->scheduled_timer_count(), 1);
}

TEST_F(timers, ARepeatingTimerCarriesTheRemainderOfEachInterval) {
  // 40 runs at 0.03 s take 1.2 s, 72 frames: the leftover of each interval is kept.
  int runs = 0;
  p->on_a = [&] { ++runs; };
  p->schedule(&probe::a, 0.03f);
  kit::step_frames(71);
  // 71 frames are about 1.183 s, or 39.4 intervals, so 39 runs. Rounding each interval up to 2
  // whole frames would give just 35.
  EXPECT_EQ(runs, 39);
  kit::step_frames(1);
  EXPECT_EQ(runs, 40);
}

TEST_F(timers, RepeatCountAndFirstDelay) {
  struct Case {
    float interval;
    // Counts the runs after the first, so 2 means three runs and 0 means one.
    unsigned repeat;
    float delay;
    std::vector<std::uint64_t> frames;
  };
  const Case cases[] = {
      {0.5f, 2, 1.0f, {60, 90, 120}},  // the first run after the delay, repeat + 1 runs
      {0.5f, 0, 0.0f, {30}},           // without a delay the first run waits an interval
      {0.25f, 3, 0.0f, {15, 30, 45, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    log.clear();
    const auto start = frame_now();
    p->schedule(&probe::a, c.interval, c.repeat, c.delay);
    // Well past the last expected run at frame 120, so a run too many would be logged.
    kit::step_frames(200);
    std::vector<std::uint64_t> expected;
    for (auto f : c.frames) expected.push_back(start + f);
    EXPECT_EQ(frames_of(log, "a"), expected);
    // A timer that has used up its repeats removes itself.
    EXPECT_FALSE(p->is_scheduled(&probe::a));
  }
}

TEST_F(timers, CallbacksDueInOneFrameRunInTheOrderTheyWereStarted) {
  struct Case {
    const char* name;
    std::function<void(probe*)> start;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"equal delays in one handler",
       [](probe* n) {
         // Asked for in neither alphabetical nor declaration order, so a list sorted by either
         // would fail.
         n->schedule_once(&probe::c, 0.5f);
         n->schedule_once(&probe::a, 0.5f);
         n->schedule_once(&probe::b, 0.5f);
       },
       {"c", "a", "b"}},
      {"a re-request counts as started anew",
       [](probe* n) {
         n->schedule_once(&probe::a, 0.5f);
         n->schedule_once(&probe::b, 0.5f);
         // The second request moves "a" behind "b", although it was first asked for earlier.
         n->schedule_once(&probe::a, 0.5f);
       },
       {"b", "a"}},
      {"timers and call steps interleave by start",
       [](probe* n) {
         n->schedule_once(&probe::a, 0.5f);
         // The sequence keeps the place in the order it got when started; its call step runs in
         // the same frame the delay ends, between the two timers.
         n->run_action(engine::act::sequence(engine::act::delay(0.5f),
                                             engine::act::call([n] { n->note("call"); })));
         n->schedule_once(&probe::b, 0.5f);
       },
       {"a", "call", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.start(p);
    kit::step_frames(40);
    EXPECT_EQ(names(log), c.order);
    // Guards the front() below, which is undefined on an empty log.
    ASSERT_FALSE(log.empty());
    for (const call& x : log) EXPECT_EQ(x.frame, log.front().frame);
  }
}

TEST_F(timers, AnEarlierStartRunsFirstEvenWithTheLongerDelay) {
  p->schedule_once(&probe::a, 0.5f);  // due at frame +30
  kit::step_frames(10);
  // Ten frames have passed, and 20 more make 30, so both are due together. Had the order followed
  // the shorter delay, "b" would come first.
  p->schedule_once(&probe::b, 20.0f / 60);  // also due at +30
  kit::step_frames(30);
  ASSERT_EQ(names(log), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(log[0].frame, log[1].frame);
}

TEST_F(timers, PauseStopsTimeAndResumeDoesNotMakeItUp) {
  const auto start = frame_now();
  p->schedule_once(&probe::a, 0.5f);
  kit::step_frames(10);
  director::instance().pause();
  const double paused_at = director::instance().time();
  // The frame counter goes on while paused, but time() and the timers stand still.
  kit::step_frames(100);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(director::instance().time(), paused_at);
  director::instance().resume();
  // 10 + 19 = 29 frames have counted so far, one short of the 30 needed. The next one runs the
  // timer, at 10 + 100 + 20 = 130 frames from the start.
  kit::step_frames(19);
  EXPECT_TRUE(log.empty());
  kit::step_frames(1);
  EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{start + 130});
}

TEST_F(timers, UnscheduleAllDropsTimersButNotActions) {
  p->schedule_once(&probe::a, 0.1f);
  p->schedule(&probe::b, 0.1f);
  p->run_action(engine::act::sequence(engine::act::delay(0.1f),
                                      engine::act::call([&] { p->note("action"); })));
  p->unschedule_all();
  // All three were due after 6 frames, so the silence of "a" and "b" means they were dropped, not
  // late.
  kit::step_frames(20);
  EXPECT_EQ(names(log), std::vector<std::string>{"action"});
}

TEST_F(timers, ANodeOutsideTheRunningSceneCountsNoTime) {
  // Built, with its timers asked for, but only added to the running scene later.
  auto popup = make_probe();
  // add_child takes over ownership later, so the test keeps a plain pointer for its requests.
  probe* q = popup.get();
  q->schedule_once(&probe::a, 0.5f);
  // More than three times the delay. Had it counted, the timer would have run here or on the first
  // frame after being added.
  kit::step_frames(100);
  EXPECT_TRUE(log.empty());
  const auto added = frame_now();
  p->add_child(std::move(popup), 100);
  kit::step_frames(40);
  EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{added + 30});
}

TEST_F(timers, ARemovedNodeRunsNoMoreTimersAndIsDestroyedAtTheEndOfTheFrame) {
  bool destroyed = false;
  probe* q = p->add_child(make_probe());
  q->destroyed = &destroyed;
  q->schedule(&probe::b, 0.1f);
  q->on_a = [&] {
    // The node leaves the tree in the middle of its own callback, so it has to stay alive until
    // the frame ends; otherwise the next line would use a destroyed object.
    q->remove_from_parent();
    q->note("after removal");  // still whole for the rest of the run
    EXPECT_FALSE(destroyed);
  };
  q->schedule_once(&probe::a, 0.15f);
  // "b" runs at frame 6 and "a" at frame 9, where the removal happens. The second run of "b", due
  // at 12, must not come.
  kit::step_frames(9);
  // Read through the test's own flag, since `q` no longer points to a living node.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(names(log), (std::vector<std::string>{"b", "a", "after removal"}));
  kit::step_frames(30);
  EXPECT_EQ(frames_of(log, "b").size(), 1u);
}

TEST_F(timers, DestroyingANodeWithPendingTimersAndActionsIsSafe) {
  auto loose = make_probe();
  // A zero delay would run on the next frame inside the scene; outside it the timer stays pending
  // until the node is destroyed.
  loose->schedule_once(&probe::a, 0);
  loose->run_action(engine::act::move_by(1, {10, 0}));
  probe* inside = p->add_child(make_probe());
  // An interval of zero runs once per frame, hence two runs in the two frames before the removal.
  inside->schedule(&probe::b, 0);
  inside->run_action(engine::act::fade_to(1, 0));
  kit::step_frames(2);
  loose.reset();
  p->remove_all_children();
  kit::step_frames(5);
  EXPECT_EQ(frames_of(log, "a").size(), 0u);
  EXPECT_EQ(frames_of(log, "b").size(), 2u);
}

// Stopped entries stay listed until the frame ends; a node destroyed before then
// must not be touched again when the director is reset (as a test's end or the
// next test does).
TEST_F(timers, ANodeDestroyedInTheFrameItsStepsWereStoppedIsLeftAloneByAReset) {
  auto loose = make_probe();
  loose->schedule(&probe::b, 0.1f);
  loose->run_action(engine::act::move_by(1, {10, 0}));
  kit::step_frames(1);
  loose->unschedule(&probe::b);
  loose->stop_all_actions();
  loose.reset();
  director::instance().reset();
  // The node was never in the running scene, so its timer had no run. The main point is that the
  // reset gets here without touching the destroyed node.
  EXPECT_TRUE(log.empty());
}

// A piece of a screen that is not a node: its timers run on a node's clock.
struct helper {
  std::vector<call>* log = nullptr;
  std::string name;
  void a(float) { log->push_back({name + ".a", frame_now()}); }
  void b(float) { log->push_back({name + ".b", frame_now()}); }
};

TEST_F(timers, AHelpersTimerIsKeyedByTheHelperAndItsMethod) {
  helper first{&log, "first"}, second{&log, "second"};
  const auto start = frame_now();
  p->schedule_once(&first, &helper::a, 0.5f);
  p->schedule_once(&second, &helper::a, 0.5f);  // another helper: another timer
  p->schedule_once(&first, &helper::b, 0.5f);   // another method: another timer
  kit::step_frames(10);
  // Restarted at frame 10, so it runs at 40, while the other two keep their due frame of 30.
  p->schedule_once(&first, &helper::a, 0.5f);  // the same one: restarts, now last
  EXPECT_TRUE(p->is_scheduled(&first, &helper::a));
  // Three and not four: the repeated request replaced its timer.
  EXPECT_EQ(p->scheduled_timer_count(), 3);
  kit::step_frames(40);
  EXPECT_EQ(names(log), (std::vector<std::string>{"second.a", "first.b", "first.a"}));
  EXPECT_EQ(frames_of(log, "first.a"), std::vector<std::uint64_t>{start + 40});
  EXPECT_FALSE(p->is_scheduled(&first, &helper::a));
}

TEST_F(timers, HelperTimersNodeTimersAndActionsDueInOneFrameRunInStartOrder) {
  helper h{&log, "h"};
  // Helper timers, node timers and actions share one start order, so the two helper calls stay on
  // either side of the others and are not grouped by kind.
  p->schedule_once(&h, &helper::a, 0.5f);
  p->schedule_once(&probe::a, 0.5f);
  p->run_action(
      engine::act::sequence(engine::act::delay(0.5f), engine::act::call([&] { p->note("call"); })));
  p->schedule_once(&h, &helper::b, 0.5f);
  kit::step_frames(40);
  EXPECT_EQ(names(log), (std::vector<std::string>{"h.a", "a", "call", "h.b"}));
  for (const call& x : log) EXPECT_EQ(x.frame, log.front().frame);
}

TEST_F(timers, AHelpersRepeatingTimerStopsWhenUnscheduledOrWithItsNode) {
  helper h{&log, "h"};
  p->schedule(&h, &helper::a, 0.1f);
  p->schedule(&h, &helper::a, 0.1f);  // still one timer
  // Runs fall at frames 6 and 12. A second timer for the same helper and method would make it
  // four.
  kit::step_frames(13);
  EXPECT_EQ(frames_of(log, "h.a").size(), 2u);
  p->unschedule(&h, &helper::a);
  kit::step_frames(20);
  EXPECT_EQ(frames_of(log, "h.a").size(), 2u);

  // On a node outside the running scene it counts no time; dropped with the node.
  auto loose = make_probe();
  loose->schedule_once(&h, &helper::b, 0);
  kit::step_frames(5);
  EXPECT_TRUE(frames_of(log, "h.b").empty());
  // The helper itself lives on, but its timer belonged to the node's clock and must go with the
  // node.
  loose.reset();
  kit::step_frames(5);
  EXPECT_TRUE(frames_of(log, "h.b").empty());
}

// A node class whose node part does not start the object: the same method, named
// through either class, is one timer.
struct tagged {
  virtual ~tagged() = default;
  int tag = 0;
};
// `tagged` has to be the first base: it puts the probe part at an offset, so a pointer to the
// whole object and one to its node part hold different addresses.
class tagged_probe : public tagged, public probe {};

TEST_F(timers, ANodesOwnMethodIsOneTimerWhicheverClassNamesIt) {
  tagged_probe* q = p->add_child(std::make_unique<tagged_probe>());
  q->log = &log;
  // Converting the member pointer to the derived class changes how it adjusts `this`, so comparing
  // raw addresses or pointer bytes would see another timer. The key has to come out the same in
  // both forms.
  q->schedule_once(static_cast<void (tagged_probe::*)(float)>(&probe::a), 0.5f);
  EXPECT_TRUE(q->is_scheduled(&probe::a));
  // Restarts the timer asked for through the derived class; the count of 1 and the single run show
  // that no second one was added.
  q->schedule_once(&probe::a, 0.1f);
  EXPECT_EQ(q->scheduled_timer_count(), 1);
  kit::step_frames(40);
  EXPECT_EQ(frames_of(log, "a").size(), 1u);
}

}  // namespace
