/*
 * Makes a centre-anchored particle node that keeps its plist name and, unless the opacity reaching
 * it is zero, draws one glow record at its anchor point.
 */
#include "platform/engine/particles.h"

#include "platform/engine/draw_list.h"

namespace engine {

std::unique_ptr<particle_system> particle_system::create(std::string_view plist) {
  auto p = std::make_unique<particle_system>();
  p->set_anchor({0.5f, 0.5f});
  p->file_ = std::string(plist);
  return p;
}

void particle_system::draw(draw_list& out, const draw_state& at) const {
  if (at.opacity <= 0) return;
  const size2 s = content_size();
  out.add(*this, at, glow_record{file_, {anchor().x * s.width, anchor().y * s.height}});
}

}  // namespace engine
