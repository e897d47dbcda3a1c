#include "game/shell/screen_kit.h"

#include "platform/engine/director.h"

namespace shell {

engine::vec2 touch_in(const engine::node* layer, const engine::touch& t) {
  return layer->convert_to_node_space(t.location());
}

bool leaving() { return engine::director::instance().next_scene() != nullptr; }

}  // namespace shell
