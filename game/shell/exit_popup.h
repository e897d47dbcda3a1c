// The exit popup: Yes to the case board, No back to play, More to the more-apps page.
//
// No parks the popup's nodes far off-screen, where they stay; the next Back makes a
// new popup. A No also removes the popup parked by the No before it, so a long
// search keeps at most one parked popup however often the player asks.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"

class Exit_PopUp_Ad_View : public shell::built_layer<Exit_PopUp_Ad_View> {
 public:
  bool init() override;

  void touchEvent(engine::button* sender, engine::button_event type);
  void Yes_touchEvent(engine::button* sender, engine::button_event type);
  void No_touchEvent(engine::button* sender, engine::button_event type);
  void More_touchEvent(engine::button* sender, engine::button_event type);

  // Whether No has sent it away.
  bool parked() const { return parked_; }

 private:
  // Removes the other popups that an earlier No parked on the same screen.
  void remove_older_parked();

  bool parked_ = false;

  engine::size2 window_size;
  engine::vec2 axis_factors;
  engine::sprite* panel = nullptr;
  engine::button* backdrop = nullptr;
  engine::button* yes_button = nullptr;
  engine::button* no_button = nullptr;
  engine::button* more_button = nullptr;
};

// What the play screens do on Back: only while open_check is 0, pause all effects
// and the music, then open a new exit popup over the screen as the kit opens every
// popup (shell::open_modal). Nothing opens while the screen shows a level-failed
// popup, whose button is then the only way on (No would resume the loop under it).
// When no popup can be made, what was paused is resumed, so the screen never
// freezes, and open_check stays 0.
void open_exit_popup(engine::layer* screen);
// The same with another maker of the popup (tests give one that fails).
void open_exit_popup(engine::layer* screen, const shell::popup_maker& make_popup);
