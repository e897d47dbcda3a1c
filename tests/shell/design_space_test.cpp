/*
 * Checks the factors that turn design coordinates of 1024 x 768 into window coordinates, their
 * mean as the scale, and the placing of points. The longer window side is divided by 1024 and the
 * shorter by 768; a square uses 1024 for both.
 */
#include "game/shell/design_space.h"

#include <gtest/gtest.h>

#include "platform/engine/director.h"
#include "tests/support/test_kit.h"

namespace {

using design_space_test = kit::engine_test;

TEST_F(design_space_test, FactorsFollowTheWindowAndItsOrientation) {
  struct Case {
    const char* name;
    engine::size2 frame;
    bool design_resolution;
    float fx, fy;
  };
  const Case cases[] = {
      {"design resolution on a 1920 x 1080 device", {1920, 1080}, true, 1, 1},
      {"1024 x 768 window", {1024, 768}, false, 1, 1},
      {"2048 x 1536 window", {2048, 1536}, false, 2, 2},
      {"1920 x 1080 window", {1920, 1080}, false, 1.875f, 1.40625f},
      {"portrait 768 x 1024", {768, 1024}, false, 1, 1},
      {"portrait 1080 x 1920", {1080, 1920}, false, 1.40625f, 1.875f},
      {"a square divides both sides by 1024", {1024, 1024}, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::director& d = engine::director::instance();
    // The first case sets a design resolution, which the windows after it must not inherit.
    d.reset();
    d.set_frame_size(c.frame);
    if (c.design_resolution) d.set_design_resolution({1024, 768});

    engine::vec2 f = design_factors();
    EXPECT_FLOAT_EQ(f.x, c.fx);
    EXPECT_FLOAT_EQ(f.y, c.fy);
    // For the 1920 x 1080 window this is (1.875 + 1.40625) / 2 = 1.640625.
    EXPECT_FLOAT_EQ(design_scale(), (c.fx + c.fy) / 2);
    engine::vec2 p = design_to_layer(100, 200);
    EXPECT_FLOAT_EQ(p.x, c.fx * 100);
    EXPECT_FLOAT_EQ(p.y, c.fy * 200);
  }
}

}  // namespace
