// The title screen: the title pictures enter in 2.5 s, then the play button opens
// the case board. Any released key ends the app. The music is left as it plays.
//
// The play button's opacity is its state: exactly 255 once it has fully faded in
// (ready), 254 once pressed, so a touch while it fades or a second quick touch
// does nothing.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"

class main_screen : public shell::screen<main_screen> {
 public:
  static constexpr int layer_tag = 600;
  static constexpr int play_ready = 255;
  static constexpr int play_pressed = 254;

  bool init() override;

  bool onTouchBegan(const engine::touch& t);
  void onKeyReleased(int key_code);

  engine::sprite* title_background = nullptr;
  engine::sprite* police_figure = nullptr;
  engine::sprite* doctor_figure = nullptr;
  engine::sprite* title_upper = nullptr;
  engine::sprite* title_lower = nullptr;
  engine::sprite* title_line = nullptr;
  engine::sprite* play_button = nullptr;
};
