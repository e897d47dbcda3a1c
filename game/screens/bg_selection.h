// The scene selection of the current case: four thumbnails, a shade and a lock
// over each scene not yet unlocked, three stars per scene filling up to their
// stored values, the coin count, back and more buttons, and a bobbing hand over the
// scene that NEXT_HINT_BLINK names while its thumbnail blinks. Tapping an unlocked
// thumbnail records the scene in the case's selector and starts its search; the
// back button and any released key return to the case board.
//
// A shade's opacity is its state: 255 as made, 253 once its scene is chosen.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"

class bg_selection : public shell::screen<bg_selection> {
 public:
  static constexpr int layer_tag = 100;
  static constexpr int shade_ready = 255;
  static constexpr int shade_chosen = 253;

  bool init() override;

  // A thumbnail tap that starts a search sets touch_lock for good: the same tap
  // replaces the screen.
  bool onTouchBegan(const engine::touch& t);
  void onKeyReleased(int key_code);

  engine::sprite* back_button = nullptr;
  engine::sprite* more_button = nullptr;
  engine::label* coin_label = nullptr;
  // Scene L at L - 1.
  engine::sprite* thumbnails[4] = {};
  // Case C, scene L at [C - 1][L - 1]; only the current case's are made.
  engine::sprite* lock_shades[6][4] = {};
  engine::sprite* lock_icons[6][4] = {};
  // Scene L, star S at (L - 1) * 3 + S - 1; each bar is its frame's child.
  engine::sprite* star_frames[12] = {};
  engine::progress_timer* star_fill_bars[12] = {};
  engine::sprite* pointer_hand = nullptr;
};
