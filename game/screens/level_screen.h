// The case board: six cases on a wall that scrolls sideways. A locked case lies
// under its shade and lock, which take the taps that land on them; a completed tap
// on a case button (released on it without dragging the wall) makes that case the
// current one and, when it is open, opens its scene selection.
//
// Every build restarts the menu track, clears NEXT_HINT_BLINK, reads the case
// unlocks afresh, and while hint_pointer is 0 shows a bobbing hand over case 1 for
// 4 s. Any released key goes back to the title screen.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/button.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"

class level_screen : public shell::screen<level_screen> {
 public:
  static constexpr int layer_tag = 500;

  bool init() override;

  void onKeyReleased(int key_code);

  // The callbacks of case buttons 1 to 6.
  void touchEvent1(engine::button* sender, engine::button_event type);
  void touchEvent2(engine::button* sender, engine::button_event type);
  void touchEvent3(engine::button* sender, engine::button_event type);
  void touchEvent4(engine::button* sender, engine::button_event type);
  void touchEvent5(engine::button* sender, engine::button_event type);
  void touchEvent6(engine::button* sender, engine::button_event type);

  engine::size2 window_size;
  engine::vec2 axis_factors;  // W / 1024 and H / 768
  engine::sprite* board_background = nullptr;
  engine::sprite* board_hand = nullptr;
  engine::scroll_view* board_scroll = nullptr;
  // Element K - 1 for case K.
  engine::button* case_buttons[6] = {};
  engine::button* case_shades[6] = {};
  engine::button* case_locks[6] = {};
  engine::sprite* board_table = nullptr;
  engine::sprite* board_lamp = nullptr;

 private:
  // What touchEvent1 ... touchEvent6 share; case_no is 1 to 6.
  void case_touched(int case_no, engine::button_event type);
};
