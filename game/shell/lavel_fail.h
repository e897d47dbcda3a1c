// The level-failed popup: one button that tries the failed screen again.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class lavel_fail : public engine::layer {
 public:
  static std::unique_ptr<lavel_fail> create();
  bool init() override;

 private:
  bool onTouchBegan(const engine::touch& t);
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);

  engine::vec2 touch_point;
  engine::sprite* backdrop = nullptr;
  engine::sprite* popup = nullptr;
  engine::sprite* reply_button = nullptr;
};

// What a failing screen does: pause the main loop, then add a new popup over it.
void show_level_failed(engine::layer* screen);
