// The test kit itself: what the game's tests rely on it for.
#include <gtest/gtest.h>

#include "platform/android/jni.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/action.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

using engine::vec2;

// Adds nothing to the base fixture, so the tests see the state its set-up leaves behind.
class test_kit : public kit::engine_test {};

TEST_F(test_kit, ResetSetsTheGamesDesignSpaceAndFrameInterval) {
  auto& d = engine::director::instance();
  EXPECT_TRUE(d.has_design_resolution());
  EXPECT_EQ(d.window_size(), (engine::size2{1024, 768}));
  EXPECT_DOUBLE_EQ(d.frame_interval(), 1.0 / 60);
  EXPECT_FALSE(d.is_paused());
}

// At 60 frames a second 0.01 is 0.6 of a frame and steps one. The 1.3 guards against a frame lost
// or gained when the product with 60 is turned into a whole number: it must be 78.
TEST_F(test_kit, StepSecondsStepsWholeFramesAlsoWhilePaused) {
  struct Case {
    double seconds;
    std::uint64_t frames;
  };
  auto& d = engine::director::instance();
  for (const Case& c : {Case{1.0, 60}, Case{0.5, 30}, Case{0.01, 1}, Case{1.3, 78}}) {
    // The count runs on from step to step, so the difference is compared.
    const auto start = d.frame_count();
    kit::step_seconds(c.seconds);
    EXPECT_EQ(d.frame_count() - start, c.frames) << c.seconds;
  }
  d.pause();
  const auto start = d.frame_count();
  kit::step_seconds(1);
  EXPECT_EQ(d.frame_count() - start, 60u);
}

// The searches go by picture name or kind and include hidden nodes; shown() is what tells them
// apart. The five nodes are the scene, the layer, the star, the group and the star in the group.
TEST_F(test_kit, FindsNodesAndReadsWhereTheyShow) {
  auto s = engine::scene::create();
  auto* screen = s->add_child(std::make_unique<engine::layer>());
  screen->set_position(100, 0);
  auto* star = screen->add_child(engine::sprite::create("star.png"));
  star->set_position(50, 60);
  auto* group = screen->add_child(engine::node::create());
  group->set_visible(false);
  auto* hidden_star = group->add_child(engine::sprite::create("star.png"));
  kit::run(std::move(s));

  EXPECT_EQ(kit::screen(), screen);
  EXPECT_EQ(kit::find("star.png"), star);
  EXPECT_EQ(kit::find_all("star.png"), (std::vector<engine::node*>{star, hidden_star}));
  EXPECT_EQ(kit::find("moon.png"), nullptr);
  EXPECT_EQ(kit::find_kind("sprite").size(), 2u);
  EXPECT_EQ(kit::all_nodes().size(), 5u);
  // The layer's shift counts: 100 + 50 is 150, while y stays 60.
  const vec2 at = kit::world_position(star);
  EXPECT_NEAR(at.x, 150, 1e-3);
  EXPECT_NEAR(at.y, 60, 1e-3);
  EXPECT_TRUE(kit::shown(star));
  // This star is not hidden itself; its group is.
  EXPECT_FALSE(kit::shown(hidden_star));
}

TEST_F(test_kit, RunReplacesTheRunningSceneAtOnce) {
  kit::run(engine::scene::create());
  auto next = engine::scene::create();
  engine::scene* raw = next.get();
  kit::run(std::move(next));
  EXPECT_EQ(kit::running_scene(), raw);
  // The new scene has no child, so there is no screen to give.
  EXPECT_EQ(kit::screen(), nullptr);
}

// This frame has other proportions than the 1024 by 768 design. The kit turns the design point
// into a view point and delivery turns it back, so both the press and the release must come out at
// (300, 700).
TEST_F(test_kit, TapsArriveAtDesignPointsWhateverTheFrame) {
  engine::director::instance().set_frame_size({2400, 1080});
  auto s = engine::scene::create();
  std::vector<vec2> at;
  engine::touch_listener l;
  l.began = [&](const engine::touch& t) {
    at.push_back(t.location());
    return true;
  };
  l.ended = [&](const engine::touch& t) { at.push_back(t.location()); };
  s->add_touch_listener(l);
  kit::run(std::move(s));
  kit::tap(300, 700);
  ASSERT_EQ(at.size(), 2u);
  for (const vec2& p : at) {
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 700, 1e-3);
  }
}

// Fills the cache and the native interface with leftovers, resets, then looks for each of them. It
// calls the reset itself and so needs no fixture.
TEST(test_kit_reset, ResetAllLeavesNothingOfAnEarlierTestInTheCacheOrTheNativeInterface) {
  auto& cache = engine::texture_cache::instance();
  // The path is joined to the macro at compile time, which works just for a macro that is a string
  // literal.
  cache.load_placeholder_table(VELKRIN_SOURCE_DIR "/assets/placeholder_sizes.txt");
  cache.set_size("given.png", {3, 4});
  cache.set_asset_folders({VELKRIN_SOURCE_DIR "/assets"});
  cache.set_quiet(false);
  android::java_class other;
  other.methods[{"m", "()V"}] = [](const std::vector<int>&) { return android::java_string{}; };
  android::register_class("com/example/Other", std::move(other));
  android::call_static_void(android::method_info{});  // a misuse leaves an error pending
  // Makes sure there is an error to clear; otherwise the check after the reset would prove
  // nothing.
  ASSERT_TRUE(android::exception_pending());

  kit::reset_all();
  EXPECT_TRUE(cache.quiet());
  EXPECT_TRUE(cache.asset_folders().empty());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache.size_of("case_1_bg1.png"), (engine::size2{100, 100}));  // no table
  // Both names fall back to 100 by 100, so the 3 by 4 set above is gone as well. The cache is
  // quiet again, so neither lookup may write to the captured error stream.
  EXPECT_EQ(cache.size_of("given.png"), (engine::size2{100, 100}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(android::exception_pending());
  android::method_info info;
  EXPECT_FALSE(android::get_static_method_info(info, "com/example/Other", "m", "()V"));
  EXPECT_TRUE(
      android::get_static_method_info(info, android::vorbelle_class_path, "moreApps", "()V"));
  // A lookup that succeeds hands over a local reference to the class, which the caller has to give
  // back. The failed lookup above leaves none to release.
  android::delete_local_ref(info.env, info.class_ref);
  // A plain TEST has no fixture to clear up after it, so the director is put back by hand.
  engine::director::instance().reset();
}

}  // namespace
