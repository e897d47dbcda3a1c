// Bars, particle systems, draw nodes and formatted strings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/action.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/format.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

using engine::rect;
using engine::size2;

// The texture cache is one shared instance, so it is reset before and after each test. Sizes set
// here then neither depend on earlier tests nor reach later ones.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::texture_cache::instance().reset();
    engine::texture_cache::instance().set_quiet(true);
    // The bar tests take their numbers from this size: one percent of the width is 5 units, and of
    // the height 0.4.
    engine::texture_cache::instance().set_size("bar.png", {500, 40});
  }
  void TearDown() override {
    engine::texture_cache::instance().reset();
    engine::texture_cache::instance().set_quiet(true);
  }
};

std::unique_ptr<engine::progress_timer> bar() {
  return engine::progress_timer::create(engine::sprite::create("bar.png"));
}

TEST_F(Widgets, BarTakesItsSpritesPictureAndSize) {
  auto b = bar();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->picture(), "bar.png");
  EXPECT_EQ(b->content_size(), (size2{500, 40}));
  EXPECT_EQ(b->percentage(), 0);
  EXPECT_STREQ(b->kind(), "bar");
  // Without a sprite there is no bar: create gives null, which callers have to check.
  EXPECT_FALSE(engine::progress_timer::create(nullptr));
}

TEST_F(Widgets, BarPercentageIsKeptWithinZeroToHundred) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinities are held at the nearer end. NaN has no nearer end and compares false with
  // everything, so an ordinary clamp may let it through. The last row requires it to become 0.
  struct Case {
    float set, kept;
  } cases[] = {{42.5f, 42.5f},   {-5, 0},    {150, 100}, {100, 100},        {0, 0},
               {99.99f, 99.99f}, {inf, 100}, {-inf, 0},  {std::nanf(""), 0}};
  auto b = bar();
  for (const auto& c : cases) {
    b->set_percentage(c.set);
    EXPECT_EQ(b->percentage(), c.kept) << c.set;
  }
}

TEST_F(Widgets, BarShowsThePartItsMidpointAndRateSay) {
  // Rate says which axes shrink with the percentage, and an axis with rate 0 stays full. Midpoint
  // says how the unfilled rest is shared out. At 50 percent from the centre, 250 of 500 is shown,
  // and half of the remaining 250 lies before it, so x starts at 125. In the same way, 20 of 40
  // starts at 10. With midpoint x at 1 the whole rest lies before the part, which starts at 250.
  struct Case {
    engine::vec2 midpoint, rate;
    float percent;
    rect shown;
  } cases[] = {
      // From the left edge over the full height, as the game's bars fill.
      {{0, 1}, {1, 0}, 25, {{0, 0}, {125, 40}}},
      {{0, 1}, {1, 0}, 100, {{0, 0}, {500, 40}}},
      {{0, 1}, {1, 0}, 0, {{0, 0}, {0, 40}}},
      // From the right edge.
      {{1, 0}, {1, 0}, 50, {{250, 0}, {250, 40}}},
      // From the centre outwards in both directions.
      {{0.5f, 0.5f}, {1, 1}, 50, {{125, 10}, {250, 20}}},
  };
  auto b = bar();
  for (const auto& c : cases) {
    b->set_midpoint(c.midpoint);
    b->set_bar_change_rate(c.rate);
    b->set_percentage(c.percent);
    rect r = b->filled_part();
    EXPECT_EQ(r.origin, c.shown.origin) << c.percent;
    EXPECT_EQ(r.size, c.shown.size) << c.percent;
  }
}

class BarActions : public kit::engine_test {};

TEST_F(BarActions, ProgressActionsDriveABarInsideASpriteAndItFades) {
  engine::texture_cache::instance().set_size("Star_blank.png", {60, 60});
  engine::texture_cache::instance().set_size("Star_Fill.png", {50, 50});
  auto scene = engine::scene::create();
  engine::sprite* frame = scene->add_child(engine::sprite::create("Star_blank.png"));
  // The bar is a child of a sprite, not of the scene itself, so its actions must be reached
  // through a nested node.
  engine::progress_timer* b =
      frame->add_child(engine::progress_timer::create(engine::sprite::create("Star_Fill.png")));
  ASSERT_TRUE(b);
  b->set_percentage(20);
  kit::run(std::move(scene));

  // From the value the bar has when the action starts.
  b->run_action(engine::act::progress_to(0.5f, 60));
  // Halfway through, the value must lie strictly between 20 and 60. A bar that started from 0
  // would be at about 30 and also pass, so the bounds mainly show that it moves gradually.
  kit::step_seconds(0.25);
  EXPECT_GT(b->percentage(), 20);
  EXPECT_LT(b->percentage(), 60);
  // Together with the first 0.25 this goes well past the 0.5 second action, so the bar must have
  // stopped on its target.
  kit::step_seconds(0.5);
  EXPECT_FLOAT_EQ(b->percentage(), 60);

  // A target past the end is held at the end on the way.
  b->run_action(engine::act::progress_from_to(0.5f, 50, 200));
  // The way from 50 to 200 crosses 100 after a third of the time. The value is checked on every
  // frame because a look at the end alone would miss an overshoot on the way.
  for (int i = 0; i < 40; ++i) {
    kit::step_frames(1);
    EXPECT_LE(b->percentage(), 100);
  }
  EXPECT_EQ(b->percentage(), 100);

  b->run_action(engine::act::fade_to(0.5f, 0));
  kit::step_seconds(0.6);
  EXPECT_EQ(b->opacity(), 0);
  // Fading to 0 leaves the bar in the tree. It is invisible but still a child of its frame.
  EXPECT_EQ(b->parent(), frame);
}

TEST_F(Widgets, ParticleSystemIsAPlainNodeWithItsFileAndEndlessDuration) {
  auto p = engine::particle_system::create("Move_Particle.plist");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->picture(), "Move_Particle.plist");
  // A duration of -1 stands for a system that does not end by itself.
  EXPECT_EQ(p->duration(), -1);
  EXPECT_STREQ(p->kind(), "particles");
  p->set_duration(2);
  EXPECT_EQ(p->duration(), 2);
}

TEST_F(Widgets, DrawNodeKeepsSegmentsAndDotsUntilCleared) {
  auto d = engine::draw_node::create();
  // The line width is a setting of the node, separate from the radius that each segment is given
  // and keeps.
  EXPECT_EQ(d->line_width(), 2);
  const engine::rgba white{1, 1, 1, 1};
  d->draw_segment({603.04f, 264}, {669.75f, 342}, 3, white);
  d->draw_segment({669.75f, 342}, {733.75f, 415.2f}, 3, white);
  d->draw_dot({10, 20}, 5, {1, 0, 0, 1});
  ASSERT_EQ(d->segments().size(), 2u);
  // Segments are kept in the order they were drawn, so index 1 is the second call, which starts
  // where the first one ended.
  EXPECT_EQ(d->segments()[1].from, (engine::vec2{669.75f, 342}));
  EXPECT_EQ(d->segments()[1].to, (engine::vec2{733.75f, 415.2f}));
  EXPECT_EQ(d->segments()[1].radius, 3);
  ASSERT_EQ(d->dots().size(), 1u);
  EXPECT_EQ(d->dots()[0].colour.g, 0);
  // Its points are its parent's.
  EXPECT_EQ(d->convert_to_world_space({603.04f, 264}), (engine::vec2{603.04f, 264}));
  d->clear();
  EXPECT_TRUE(d->segments().empty());
  EXPECT_TRUE(d->dots().empty());
}

// "%3.0f" pads to three columns without decimals, and the "% %" after it comes out as a single
// percent sign. So 2 gives two leading spaces, while 100 fills the columns and gets none.
TEST(Format, PrintfFormatsGiveTheGamesTexts) {
  EXPECT_EQ(engine::format("%3.0f% %", 2.0f), "  2%");
  EXPECT_EQ(engine::format("%3.0f% %", 100.0f), "100%");
  EXPECT_EQ(engine::format("%3.0f% %", 0.0f), "  0%");
  EXPECT_EQ(engine::format("%d", 1200), "1200");
  EXPECT_EQ(engine::format("Hint_%d.png", 5), "Hint_5.png");
  EXPECT_EQ(engine::format("level_screen_lock_open%d", 6), "level_screen_lock_open6");
  EXPECT_EQ(engine::format(""), "");
}

}  // namespace
