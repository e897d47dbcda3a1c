// The view: the device's frame in pixels and the design space stretched over it.
//
// Decisions:
// - Exact fit: once a design resolution is set, the design space covers the whole
//   frame, stretched in x and y apart; before that the design space is the frame.
// - Device pixels have y down, the design space y up.
#pragma once

#include "platform/engine/geometry.h"

namespace engine {

class view {
 public:
  static view& instance();  // the current context's

  // Back to a 1024 x 768 frame with no design resolution.
  void reset();

  void set_frame_size(size2 pixels);
  size2 frame_size() const { return frame_size_; }
  void set_design_resolution(size2 design);
  bool has_design_resolution() const { return has_design_; }
  // The frame size, or the design size once it is set.
  size2 window_size() const { return has_design_ ? design_ : frame_size_; }
  // Device pixels (y down) to design space (y up), and back.
  vec2 convert_to_gl(vec2 pixels) const;
  vec2 convert_to_view(vec2 gl) const;

 private:
  size2 frame_size_{1024, 768};
  size2 design_;
  bool has_design_ = false;
};

}  // namespace engine
