// The exit popup: Yes to the case board, No back to play, More to the more-apps page.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/button.h"
#include "platform/engine/node.h"

class Exit_PopUp_Ad_View : public engine::layer {
 public:
  static std::unique_ptr<Exit_PopUp_Ad_View> create();
  bool init() override;

  void touchEvent(engine::button* sender, engine::button_event type);
  void Yes_touchEvent(engine::button* sender, engine::button_event type);
  void No_touchEvent(engine::button* sender, engine::button_event type);
  void More_touchEvent(engine::button* sender, engine::button_event type);

 private:
  bool onTouchBegan(const engine::touch& t);
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);

  engine::vec2 touch_point;
  engine::size2 window_size;
  engine::vec2 axis_factors;
  engine::sprite* panel = nullptr;
  engine::button* backdrop = nullptr;
  engine::button* yes_button = nullptr;
  engine::button* no_button = nullptr;
  engine::button* more_button = nullptr;
};

// What the play screens do on Back: only while open_check is 0, pause all effects,
// the music and the main loop, and add a new exit popup over the screen at z 100.
// Nothing opens while the screen shows a level-failed popup, whose button is then
// the only way on (No would resume the loop under it), nor on a screen that is
// already being replaced. When no popup can be made, what was paused is resumed,
// so the screen never freezes, and open_check stays 0.
void open_exit_popup(engine::layer* screen);
// The same with another maker of the popup (tests give one that fails).
void open_exit_popup(engine::layer* screen,
                     const std::function<std::unique_ptr<engine::layer>()>& make_popup);
