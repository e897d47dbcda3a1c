#include "game/shell/lavel_fail.h"

#include <new>

#include "game/shell/design_space.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "platform/audio.h"
#include "platform/engine/director.h"

std::unique_ptr<lavel_fail> lavel_fail::create() {
  std::unique_ptr<lavel_fail> popup(new (std::nothrow) lavel_fail());
  if (!popup || !popup->init()) return nullptr;
  return popup;
}

bool lavel_fail::init() {
  if (!engine::layer::init()) return false;

  auto make_sprite = [](const char* picture, float x, float y) {
    std::unique_ptr<engine::sprite> s = engine::sprite::create(picture);
    if (s) {
      s->set_position(design_to_layer(x, y));
      s->set_scale(design_scale());
    }
    return s;
  };
  // Added in this order, so the button is drawn on top.
  backdrop = add_child(make_sprite("clue_back.png", 512, 384));
  popup = add_child(make_sprite("level_fail_popup.png", 512, 384));
  reply_button = add_child(make_sprite("reply_button.png", 513.802795f, 322.800262f));

  platform::audio_engine::instance().play_effect("cse_innocent.mp3");

  // Swallows, and is asked before the screen below: that screen sees no touch.
  engine::touch_listener listener;
  listener.began = [this](const engine::touch& t) { return onTouchBegan(t); };
  listener.moved = [this](const engine::touch& t) { onTouchMoved(t); };
  listener.ended = [this](const engine::touch& t) { onTouchEnded(t); };
  listener.swallow = true;
  add_touch_listener(listener);
  return true;
}

bool lavel_fail::onTouchBegan(const engine::touch& t) {
  touch_point = convert_to_node_space(t.location());
  if (reply_button && reply_button->bounding_box().contains(touch_point)) {
    engine::director& director = engine::director::instance();
    director.resume();
    // Both screens start their own music; the selectors still name the failed scene.
    director.replace_scene(evidence_fail ? scenes::evidence_screen() : scenes::case_1());
  }
  return true;  // every touch, on the button or not
}

void lavel_fail::onTouchMoved(const engine::touch& t) {
  touch_point = convert_to_node_space(t.location());
}

void lavel_fail::onTouchEnded(const engine::touch& t) {
  touch_point = convert_to_node_space(t.location());
}

void show_level_failed(engine::layer* screen) {
  show_level_failed(screen, [] { return std::unique_ptr<engine::layer>(lavel_fail::create()); });
}

void show_level_failed(engine::layer* screen,
                       const std::function<std::unique_ptr<engine::layer>()>& make_popup) {
  engine::director& director = engine::director::instance();
  // A screen already being replaced shows nothing: the pause would outlive it.
  if (!screen || director.next_scene()) return;
  director.pause();
  std::unique_ptr<engine::layer> popup = make_popup();
  if (!popup) {
    director.resume();
    return;
  }
  screen->add_child(std::move(popup), 100);
}

bool shows_level_failed(const engine::layer* screen) {
  if (!screen) return false;
  for (const auto& child : screen->children())
    if (dynamic_cast<const lavel_fail*>(child.get())) return true;
  return false;
}
