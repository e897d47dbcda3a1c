/*
 * Converts touches into a layer's space, asks the director whether a scene change is pending, and
 * opens popups over a paused main loop.
 */
#include "game/shell/screen_kit.h"

#include "platform/engine/director.h"

namespace shell {

engine::vec2 touch_in(const engine::node* layer, const engine::touch& t) {
  return layer->convert_to_node_space(t.location());
}

bool leaving() { return engine::director::instance().next_scene() != nullptr; }

void open_modal(engine::layer* screen, const popup_maker& make_popup, const modal_hold& hold) {
  // Both checks come before any pause, so this early return has nothing to undo.
  if (!screen || leaving()) return;
  engine::director& director = engine::director::instance();
  if (hold.pause) hold.pause();
  director.pause();
  std::unique_ptr<engine::layer> popup = make_popup();
  if (!popup) {
    if (hold.resume) hold.resume();
    director.resume();
    return;
  }
  screen->add_child(std::move(popup), modal_z);
}

}  // namespace shell
