// The window's clock on a fake wall clock: frames keep to the wall however the
// paints fall, several come at once after a late paint, and a stall catches up
// a bounded number.
#include "host/core/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double frame = 1.0 / 60;
constexpr int most_behind = 15;

struct Case {
  const char* name;
  std::vector<double> waits;  // wall seconds between two calls
  std::vector<int> due;       // frames due at each call
};

TEST(frame_clock_test, FramesFollowTheWallClockUpToTheCatchUpBound) {
  const Case cases[] = {
      {"paints on time", {frame, frame, frame}, {1, 1, 1}},
      {"early calls wait", {frame / 2, frame / 2, frame / 4, frame * 3 / 4}, {0, 1, 0, 1}},
      {"a late paint runs the frames it missed", {frame * 2.5, frame / 2, frame}, {2, 1, 1}},
      {"a stall catches up only the bound", {3.0, frame}, {most_behind, 1}},
      {"a clock that steps back counts no time", {-1.0, frame}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::frame_clock clock(frame, most_behind, 100.0);
    double now = 100.0;
    for (std::size_t i = 0; i < c.waits.size(); ++i) {
      now += c.waits[i];
      EXPECT_EQ(clock.frames_due(now), c.due[i]) << "call " << i;
    }
  }
}

TEST(frame_clock_test, TenSecondsOfUnevenPaintsAreSixHundredFrames) {
  host::frame_clock clock(frame, most_behind, 0.0);
  // Paints of 5, 12, 30 and 21 ms in turn, some slower than a frame.
  const double paints[] = {0.005, 0.012, 0.030, 0.021};
  double now = 0;
  long frames = 0;
  for (int i = 0; now < 10.0 - 1e-9; ++i) {
    now = std::min(10.0, now + paints[i % 4]);
    frames += clock.frames_due(now);
  }
  EXPECT_EQ(frames, 600);
}

TEST(frame_clock_test, TheWaitEndsWhenTheNextFrameIsDue) {
  host::frame_clock clock(frame, most_behind, 0.0);
  EXPECT_EQ(clock.frames_due(frame * 1.25), 1);
  EXPECT_NEAR(clock.until_next(frame * 1.25), frame * 0.75, 1e-12);
  EXPECT_NEAR(clock.until_next(frame * 1.75), frame * 0.25, 1e-12);
  EXPECT_EQ(clock.until_next(frame * 3), 0);
}

}  // namespace
