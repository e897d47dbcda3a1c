// The director: scene replacement, the main loop's switches and the view.
#include "platform/engine/director.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/action.h"
#include "tests/engine/probe.h"

namespace {

using engine::director;
using engine::vec2;
using probe_kit::frame_now;
using probe_kit::frames_of;
using probe_kit::probe;

director& dir() { return director::instance(); }

class director_test : public probe_kit::probe_test {
 protected:
  // A scene with one probe that logs under its own names.
  std::unique_ptr<engine::scene> probe_scene(probe** out, bool* destroyed = nullptr) {
    auto s = engine::scene::create();
    *out = s->add_child(make_probe());
    (*out)->destroyed = destroyed;
    return s;
  }
};

TEST_F(director_test, AReplacementTakesEffectAtTheEndOfTheFrame) {
  bool old_destroyed = false;
  p->destroyed = &old_destroyed;
  probe* next = nullptr;
  auto replacement = probe_scene(&next);
  engine::scene* replacement_raw = replacement.get();
  next->schedule_once(&probe::c, 0);  // built before the switch; counts once running
  next->run_action(engine::act::sequence(engine::act::delay(0.5f),
                                         engine::act::call([&] { next->note("late"); })));
  p->on_a = [&] {
    dir().replace_scene(std::move(replacement));
    p->note("after request");  // still runs on the old screen
    EXPECT_EQ(dir().next_scene(), replacement_raw);
    EXPECT_FALSE(old_destroyed);
  };
  p->schedule_once(&probe::a, 0);
  p->schedule(&probe::b, 0);  // every frame on the old screen
  kit::step_frames(1);
  const auto switched = frame_now();
  EXPECT_TRUE(old_destroyed);
  EXPECT_EQ(dir().running_scene(), replacement_raw);
  EXPECT_EQ(dir().next_scene(), nullptr);
  kit::step_frames(3);
  // The old screen's repeating timer ran in the frame of the request (after the
  // request, in start order) and never again.
  EXPECT_EQ(frames_of(log, "b"), std::vector<std::uint64_t>{switched});
  EXPECT_EQ(frames_of(log, "c"), std::vector<std::uint64_t>{switched + 1});
  kit::step_frames(30);
  EXPECT_EQ(frames_of(log, "late"), std::vector<std::uint64_t>{switched + 30});
}

// The frame that switches draws the new screen only: its draw list is built after
// the switch, and holds nothing of the screen that has just been dropped.
TEST_F(director_test, TheFrameOfASwitchDrawsOnlyTheNewScene) {
  p->add_child(engine::sprite::create("old.png"));
  auto replacement = engine::scene::create();
  const engine::scene* replacement_raw = replacement.get();
  engine::node* layer = replacement->add_child(engine::node::create());
  layer->add_child(engine::sprite::create("new.png"), -1);
  layer->add_child(engine::sprite::create("new_top.png"), 2);
  std::set<const engine::node*> new_nodes;
  std::size_t new_pictures = 0;
  std::vector<const engine::node*> todo{replacement.get()};
  while (!todo.empty()) {
    const engine::node* n = todo.back();
    todo.pop_back();
    new_nodes.insert(n);
    if (!n->picture().empty()) ++new_pictures;
    for (const auto& child : n->children()) todo.push_back(child.get());
  }
  kit::step_frames(1);
  ASSERT_FALSE(dir().draw_list().empty());

  p->on_a = [&] { dir().replace_scene(std::move(replacement)); };
  p->schedule_once(&probe::a, 0);
  kit::step_frames(1);
  ASSERT_EQ(dir().running_scene(), replacement_raw);
  // Only pointers are compared: the old nodes are gone.
  EXPECT_EQ(dir().draw_list().size(), new_pictures);
  for (const engine::draw_record& item : dir().draw_list()) {
    EXPECT_EQ(new_nodes.count(item.source), 1u) << "a node of the dropped scene is drawn";
  }
}

// A frame's draw list is built once, when it is first asked for after the frame:
// asked again it is the same list, and the next frame's shows what changed.
TEST_F(director_test, TheDrawListIsBuiltOnceAFrameWhenAskedFor) {
  engine::node* shown = p->add_child(engine::sprite::create("shown.png"));
  kit::step_frames(1);
  shown->set_visible(false);  // after the frame, before the list is asked for
  EXPECT_TRUE(dir().draw_list().empty());
  shown->set_visible(true);
  EXPECT_TRUE(dir().draw_list().empty()) << "built again without a frame";
  kit::step_frames(3);
  ASSERT_EQ(dir().draw_list().size(), 1u);
  EXPECT_EQ(dir().draw_list()[0].source, shown);
  dir().reset();
  EXPECT_TRUE(dir().draw_list().empty());
}

TEST_F(director_test, TheLastRequestInAFrameWinsAndTheOthersNeverRun) {
  bool first_destroyed = false;
  probe* first = nullptr;
  probe* second = nullptr;
  auto first_scene = probe_scene(&first, &first_destroyed);
  auto second_scene = probe_scene(&second);
  engine::scene* second_raw = second_scene.get();
  first->schedule_once(&probe::a, 0);
  first->run_action(engine::act::call([&] { log.push_back({"first action", frame_now()}); }));
  dir().replace_scene(std::move(first_scene));
  dir().replace_scene(std::move(second_scene));
  kit::step_frames(5);
  EXPECT_TRUE(first_destroyed);
  EXPECT_EQ(dir().running_scene(), second_raw);
  EXPECT_TRUE(log.empty());
}

TEST_F(director_test, ASceneBuiltAndNeverRunStartsNothing) {
  probe* idle = nullptr;
  auto unused = probe_scene(&idle);
  idle->schedule_once(&probe::a, 0);
  idle->run_action(engine::act::call([&] { log.push_back({"action", frame_now()}); }));
  kit::step_frames(30);
  unused.reset();
  kit::step_frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(director_test, StoppedAnimationRunsNoFramesAtAll) {
  p->schedule(&probe::a, 0);
  dir().queue_touch(engine::touch_phase::began, 0, {1, 1});
  dir().stop_animation();
  const auto frames = dir().frame_count();
  const double time = dir().time();
  kit::step_frames(50);
  EXPECT_FALSE(dir().is_animating());
  EXPECT_EQ(dir().frame_count(), frames);
  EXPECT_EQ(dir().time(), time);
  EXPECT_TRUE(log.empty());
  dir().start_animation();
  kit::step_frames(2);
  EXPECT_EQ(frames_of(log, "a").size(), 2u);
}

TEST_F(director_test, EndStopsTheLoopForGood) {
  p->schedule(&probe::a, 0);
  dir().end();
  kit::step_frames(5);
  EXPECT_TRUE(dir().has_ended());
  EXPECT_TRUE(log.empty());
}

TEST_F(director_test, ResetReturnsToTheStartState) {
  bool destroyed = false;
  p->destroyed = &destroyed;
  p->schedule(&probe::a, 0.1f);
  dir().pause();
  dir().stop_animation();
  dir().set_frame_size({2048, 1536});
  dir().set_display_stats(true);
  dir().queue_key_release(4);
  dir().reset();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(dir().running_scene(), nullptr);
  EXPECT_FALSE(dir().is_paused());
  EXPECT_TRUE(dir().is_animating());
  EXPECT_FALSE(dir().has_ended());
  EXPECT_FALSE(dir().display_stats());
  EXPECT_FALSE(dir().has_design_resolution());
  EXPECT_EQ(dir().frame_size(), (engine::size2{1024, 768}));
  EXPECT_EQ(dir().window_size(), (engine::size2{1024, 768}));
  EXPECT_EQ(dir().frame_count(), 0u);
  EXPECT_EQ(dir().time(), 0);
  EXPECT_DOUBLE_EQ(dir().frame_interval(), 1.0 / 60);
  EXPECT_TRUE(dir().draw_list().empty());
}

TEST(director_view, WindowSizeIsTheFrameUntilADesignResolutionIsSet) {
  kit::reset_all();
  dir().reset();
  dir().set_frame_size({2400, 1080});
  EXPECT_EQ(dir().window_size(), (engine::size2{2400, 1080}));
  dir().set_design_resolution({1024, 768});
  EXPECT_TRUE(dir().has_design_resolution());
  EXPECT_EQ(dir().window_size(), (engine::size2{1024, 768}));
  EXPECT_EQ(dir().frame_size(), (engine::size2{2400, 1080}));
  dir().reset();
}

TEST(director_view, TouchesConvertFromViewPixelsToDesignSpace) {
  struct Case {
    engine::size2 frame;
    bool design;
    vec2 view, gl;
  };
  const Case cases[] = {
      {{2048, 1536}, true, {1024, 0}, {512, 768}},
      {{2048, 1536}, true, {0, 1536}, {0, 0}},
      {{2400, 1080}, true, {1200, 540}, {512, 384}},  // stretched apart in x and y
      {{2400, 1080}, true, {600, 270}, {256, 576}},
      {{800, 600}, false, {100, 100}, {100, 500}},  // no design: the frame is the space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.x << "," << c.view.y);
    dir().reset();
    dir().set_frame_size(c.frame);
    if (c.design) dir().set_design_resolution({1024, 768});
    const vec2 gl = dir().convert_to_gl(c.view);
    EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
    EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
    const vec2 back = dir().convert_to_view(gl);
    EXPECT_NEAR(back.x, c.view.x, 1e-3);
    EXPECT_NEAR(back.y, c.view.y, 1e-3);
  }
  dir().reset();
}

TEST_F(director_test, FrameIntervalIsSettable) {
  dir().set_frame_interval(1.0 / 30);
  const auto start = frame_now();
  p->schedule_once(&probe::a, 1.0f);
  kit::step_frames(40);
  EXPECT_EQ(frames_of(log, "a"), std::vector<std::uint64_t>{start + 30});
}

}  // namespace
