/*
 * Both conversions scale by the ratio of window size to frame size and flip y against the window
 * height.
 */
#include "platform/engine/view.h"

namespace engine {

void view::reset() { *this = view(); }

void view::set_frame_size(size2 pixels) { frame_size_ = pixels; }

void view::set_design_resolution(size2 design) {
  design_ = design;
  has_design_ = true;
}

vec2 view::convert_to_gl(vec2 pixels) const {
  const size2 f = frame_size_;
  const size2 w = window_size();
  if (f.width == 0 || f.height == 0) return {};
  // With a 1024 x 768 frame and a 512 x 384 design, pixel (256, 192) becomes (128, 288).
  return {pixels.x * w.width / f.width, w.height - pixels.y * w.height / f.height};
}

vec2 view::convert_to_view(vec2 gl) const {
  const size2 f = frame_size_;
  const size2 w = window_size();
  if (w.width == 0 || w.height == 0) return {};
  return {gl.x * f.width / w.width, (w.height - gl.y) * f.height / w.height};
}

}  // namespace engine
