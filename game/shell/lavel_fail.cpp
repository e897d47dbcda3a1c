#include "game/shell/lavel_fail.h"

#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "platform/engine/director.h"

bool lavel_fail::init() {
  if (!engine::layer::init()) return false;

  // Added in this order, so the button is drawn on top.
  backdrop = shell::add_scaled(this, "clue_back.png", {512, 384});
  popup = shell::add_scaled(this, "level_fail_popup.png", {512, 384});
  reply_button = shell::add_scaled(this, "reply_button.png", {513.802795f, 322.800262f});

  shell::play("cse_innocent.mp3");

  // Swallows, and is asked before the screen below: that screen sees no touch.
  shell::listen_for_touches(this);
  return true;
}

bool lavel_fail::onTouchBegan(const engine::touch&) {
  // A second tap in the frame of the first builds no second screen.
  if (reply_button && reply_button->bounding_box().contains(touch_point) && !shell::leaving()) {
    engine::director& director = engine::director::instance();
    director.resume();
    // Both screens start their own music; the selectors still name the failed scene.
    director.replace_scene(evidence_fail ? scenes::evidence_screen() : scenes::case_1());
  }
  return true;  // every touch, on the button or not
}

void show_level_failed(engine::layer* screen) {
  show_level_failed(screen, [] { return std::unique_ptr<engine::layer>(lavel_fail::create()); });
}

// Sounds go on under it.
void show_level_failed(engine::layer* screen, const shell::popup_maker& make_popup) {
  shell::open_modal(screen, make_popup);
}

bool shows_level_failed(const engine::layer* screen) {
  if (!screen) return false;
  for (const auto& child : screen->children())
    if (dynamic_cast<const lavel_fail*>(child.get())) return true;
  return false;
}
