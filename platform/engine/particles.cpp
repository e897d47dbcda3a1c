#include "platform/engine/particles.h"

namespace engine {

std::unique_ptr<particle_system> particle_system::create(std::string_view plist) {
  auto p = std::make_unique<particle_system>();
  p->set_anchor({0.5f, 0.5f});
  p->file_ = std::string(plist);
  return p;
}

}  // namespace engine
