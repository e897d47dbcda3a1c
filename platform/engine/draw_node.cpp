/*
 * Gathers segments and dots in two lists and puts both into the draw list as one record.
 */
#include "platform/engine/draw_node.h"

namespace engine {

std::unique_ptr<draw_node> draw_node::create(float line_width) {
  auto d = std::make_unique<draw_node>();
  d->line_width_ = line_width;
  return d;
}

void draw_node::draw_segment(vec2 from, vec2 to, float radius, rgba colour) {
  segments_.push_back({from, to, radius, colour});
}

void draw_node::draw_dot(vec2 at, float radius, rgba colour) {
  dots_.push_back({at, radius, colour});
}

void draw_node::clear() {
  segments_.clear();
  dots_.clear();
}

// The record views both vectors without copying them, so it holds only until strokes are added or
// cleared.
void draw_node::draw(draw_list& out, const draw_state& at) const {
  if (at.opacity <= 0 || (segments_.empty() && dots_.empty())) return;
  out.add(*this, at, strokes_record{segments_, dots_});
}

}  // namespace engine
