// The screen kit: how every screen and popup of the game is made and listens.
//
// A screen is a layer built completely inside its factory. A class gets the two
// factories by deriving from shell::screen<itself> (a popup, which has no scene of
// its own, from shell::built_layer<itself>):
//   create()      allocates without throwing and runs the build step init();
//                 null when either fails.
//   createScene() a new scene holding create()'s layer; null when the build
//                 fails, so a caller whose next screen cannot be built stays put
//                 (the director ignores a null replacement).
//
// Decisions:
// - Touch handlers get the touch in the layer's own space (touch_in), so a layer
//   squeezed below the banner is hit where it is drawn.
// - A tap that replaces the scene first asks leaving(): once a replacement is
//   pending, a second tap in the same frame does nothing (no second build, ads or
//   music restart).
#pragma once

#include <memory>
#include <new>

#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"

namespace shell {

// Allocates without throwing and runs the build step; null when either fails.
template <class T>
std::unique_ptr<T> build() {
  std::unique_ptr<T> made(new (std::nothrow) T());
  if (!made || !made->init()) return nullptr;
  return made;
}

// A new scene holding the layer; a null layer leaves the scene empty.
template <class T>
std::unique_ptr<engine::scene> scene_with(std::unique_ptr<T> layer) {
  auto s = engine::scene::create();
  s->add_child(std::move(layer));
  return s;
}

// A layer whose static create() builds it (popups).
template <class T>
class built_layer : public engine::layer {
 public:
  static std::unique_ptr<T> create() { return build<T>(); }
};

// A screen: create() and createScene().
template <class T>
class screen : public built_layer<T> {
 public:
  static std::unique_ptr<engine::scene> createScene() {
    std::unique_ptr<T> layer = T::create();
    if (!layer) return nullptr;
    return scene_with(std::move(layer));
  }
};

// The touch in the layer's own space.
engine::vec2 touch_in(const engine::node* layer, const engine::touch& t);

// A one-by-one touch listener calling the layer's onTouchBegan, onTouchMoved and
// onTouchEnded; a touch the platform cancels ends as a release, so no drag is left
// hanging. Screens swallow; the exit popup does not (its backdrop button takes the
// touches instead).
template <class T>
void listen_for_touches(T* layer, bool swallow = true) {
  engine::touch_listener l;
  l.swallow = swallow;
  l.began = [layer](const engine::touch& t) { return layer->onTouchBegan(t); };
  l.moved = [layer](const engine::touch& t) { layer->onTouchMoved(t); };
  l.ended = [layer](const engine::touch& t) { layer->onTouchEnded(t); };
  l.cancelled = l.ended;
  layer->add_touch_listener(std::move(l));
}

// A keyboard listener: every released key goes to the layer's onKeyReleased.
template <class T>
void listen_for_keys(T* layer) {
  layer->add_key_listener({.released = [layer](int key_code) { layer->onKeyReleased(key_code); }});
}

// Whether the running scene is already being replaced (in this frame).
bool leaving();

}  // namespace shell
