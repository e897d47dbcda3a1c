// The level-failed popup: one button that tries the failed screen again.
#pragma once

#include <functional>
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

// What a failing screen does: pause the main loop, then add a new popup over it at
// z 100. Sounds go on. When no popup can be made the loop is resumed, so the screen
// never freezes; a screen that is already being replaced shows none.
void show_level_failed(engine::layer* screen);
// The same with another maker of the popup (tests give one that fails).
void show_level_failed(engine::layer* screen,
                       const std::function<std::unique_ptr<engine::layer>()>& make_popup);
// Whether the screen shows a level-failed popup.
bool shows_level_failed(const engine::layer* screen);
