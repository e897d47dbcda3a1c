#include "host/core/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace host {

frame_clock::frame_clock(double interval, int most_behind, double start)
    : interval_(interval), most_behind_(std::max(1, most_behind)), last_(start) {}

int frame_clock::frames_due(double now) {
  // A clock that steps back (it should not) counts as no time passing.
  owed_ += std::max(0.0, now - last_);
  last_ = now;
  owed_ = std::min(owed_, most_behind_ * interval_);
  // The slack keeps a frame that is due by a rounding error from waiting a whole
  // interval more.
  const int n = static_cast<int>(std::floor(owed_ / interval_ + 1e-9));
  owed_ = std::max(0.0, owed_ - n * interval_);
  return n;
}

double frame_clock::until_next(double now) const {
  return std::max(0.0, interval_ - owed_ - std::max(0.0, now - last_));
}

}  // namespace host
