// The window's clock: wall time turned into whole frames of the game's fixed
// interval, so that three minutes of a search take three minutes on the wall
// whatever a paint costs.
//
// Wall time is added up as it passes; each whole interval in the sum is one frame
// to run, the rest waits for the next call. A late paint so gives several frames
// at once. After a stall (a window being dragged, a machine waking up) only
// `most_behind` frames are caught up and the rest is let go, so the game never
// runs a long burst of frames that nobody sees.
#pragma once

namespace host {

class frame_clock {
 public:
  // Seconds: the frame interval, and the wall-clock time of the start.
  frame_clock(double interval, int most_behind, double start);

  // The frames due by `now` (seconds on the same monotonic clock as the start).
  int frames_due(double now);
  // Seconds from `now` until the next frame is due (0 when it is due already).
  double until_next(double now) const;

 private:
  double interval_;
  int most_behind_;
  double last_;
  double owed_ = 0;  // wall time not yet run as frames
};

}  // namespace host
