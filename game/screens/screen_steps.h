// The small steps the menu screens share: how a screen is made, how it listens,
// how it sits below the banner, and the looping shapes of motion they run.
//
// A screen is a layer built completely inside its factory; a failed build answers
// null, and a scene made around a null layer simply stays empty.
#pragma once

#include <memory>
#include <new>
#include <string_view>

#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"

namespace screens {

// Allocates without throwing and runs the build step; null when either fails.
template <class T>
std::unique_ptr<T> build(T* fresh) {
  std::unique_ptr<T> screen(fresh);
  if (!screen || !screen->init()) return nullptr;
  return screen;
}
template <class T>
std::unique_ptr<T> build() {
  return build(new (std::nothrow) T());
}

// A new scene holding the screen; a null screen leaves the scene empty.
template <class T>
std::unique_ptr<engine::scene> scene_with(std::unique_ptr<T> screen) {
  auto s = engine::scene::create();
  s->add_child(std::move(screen));
  return s;
}

// The touch in the layer's own space, so a squeezed layer is hit where it is drawn.
engine::vec2 touch_in(const engine::node* screen, const engine::touch& t);

// A one-by-one touch listener that swallows, calling the screen's three handlers.
template <class T>
void listen_for_touches(T* screen) {
  engine::touch_listener l;
  l.swallow = true;
  l.began = [screen](const engine::touch& t) { return screen->onTouchBegan(t); };
  l.moved = [screen](const engine::touch& t) { screen->onTouchMoved(t); };
  l.ended = [screen](const engine::touch& t) { screen->onTouchEnded(t); };
  screen->add_touch_listener(std::move(l));
}

// A keyboard listener: every released key goes to the screen's key handler.
template <class T>
void listen_for_keys(T* screen) {
  screen->add_key_listener(
      {.released = [screen](int key_code) { screen->onKeyReleased(key_code); }});
}

// What every menu screen but the loading screen does when built: the banner helper
// now and every second, the layer's tag, then the top banner instead of the
// rectangle one.
void sit_below_banner(engine::layer* screen, int tag);

// A picture at a design point plus a raw offset added after the conversion, scaled
// by design_scale, added to the parent at z-order z.
engine::sprite* add_scaled(engine::node* parent, std::string_view picture, engine::vec2 design,
                           engine::vec2 raw = {}, int z = 0);

// A bar over the picture that fills from its left edge to the right over its full
// height, anchored at its top-left corner, empty; null when the picture is.
std::unique_ptr<engine::progress_timer> left_to_right_bar(std::string_view picture);

// Plays an effect once at pitch 1, pan 0 and gain 1.
void play_sound(std::string_view file);

// Moves to raised and back to rest, half seconds each way, forever.
void bob_forever(engine::node* n, engine::vec2 rest, engine::vec2 raised, float half);
// Fades to low and back to 255, half seconds each way, forever.
void blink_forever(engine::node* n, int low, float half);

}  // namespace screens
