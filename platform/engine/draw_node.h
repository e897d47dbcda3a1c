// A draw node: segments and dots in its parent's space. It stays at the origin of
// its parent with anchor (0, 0) and scale 1, so its points are the parent's.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/node.h"

namespace engine {

class draw_node : public node {
 public:
  using segment = engine::segment;
  using dot = engine::dot;

  // The line width is for a drawer; segments carry their own radius.
  static std::unique_ptr<draw_node> create(float line_width = 2);
  const char* kind() const override { return "draw"; }
  void draw_segment(vec2 from, vec2 to, float radius, rgba colour);
  void draw_dot(vec2 at, float radius, rgba colour);
  void clear();
  const std::vector<segment>& segments() const { return segments_; }
  const std::vector<dot>& dots() const { return dots_; }
  float line_width() const { return line_width_; }

 protected:
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  std::vector<segment> segments_;
  std::vector<dot> dots_;
  float line_width_ = 2;
};

}  // namespace engine
