// The level-failed popup: one button that tries the failed screen again.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/node.h"

class lavel_fail : public shell::built_layer<lavel_fail> {
 public:
  bool init() override;

  bool onTouchBegan(const engine::touch& t);

 private:
  engine::sprite* backdrop = nullptr;
  engine::sprite* popup = nullptr;
  engine::sprite* reply_button = nullptr;
};

// What a failing screen does: open a new popup over it as the kit opens every popup
// (shell::open_modal), with the main loop paused and the sounds going on.
void show_level_failed(engine::layer* screen);
// The same with another maker of the popup (tests give one that fails).
void show_level_failed(engine::layer* screen, const shell::popup_maker& make_popup);
// Whether the screen shows a level-failed popup.
bool shows_level_failed(const engine::layer* screen);
