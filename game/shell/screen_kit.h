// The screen kit: how every screen and popup of the game is made, listens and
// opens a popup over itself.
//
// A screen is a layer built completely inside its factory. A class gets the two
// factories by deriving from shell::screen<itself> (a popup, which has no scene of
// its own, from shell::built_layer<itself>):
//   create()      allocates without throwing and runs the build step init();
//                 null when either fails.
//   createScene() a new scene holding create()'s layer; null when the build
//                 fails, so a caller whose next screen cannot be built stays put
//                 (the director ignores a null replacement).
// Both bases also give what every screen's frame has: touch_point, where the last
// touch was in the layer's own space, and a screen's touch_lock with its clearing
// timer touch_manage. Back is the screen's own onKeyReleased, which
// listen_for_keys() calls on any released key.
//
// Decisions:
// - The touch listener stores touch_point before it calls a handler, so every
//   handler reads the touch in the layer's own space and a layer squeezed below
//   the banner is hit where it is drawn.
// - A tap that replaces the scene first asks leaving(): once a replacement is
//   pending, a second tap in the same frame does nothing (no second build, ads or
//   music restart).
// - A popup is modal: the main loop is paused before it is made, so the screen
//   below stands still until the popup resumes it.
#pragma once

#include <functional>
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

// A layer whose static create() builds it (popups), and the touch point its
// listener keeps.
template <class T>
class built_layer : public engine::layer {
 public:
  static std::unique_ptr<T> create() { return build<T>(); }

  // The last touch (began, moved or ended) in the layer's own space.
  engine::vec2 touch_point;
};

// A screen: create() and createScene(), and the lock that keeps its game taps out
// while a step plays.
template <class T>
class screen : public built_layer<T> {
 public:
  static std::unique_ptr<engine::scene> createScene() {
    std::unique_ptr<T> layer = T::create();
    if (!layer) return nullptr;
    return scene_with(std::move(layer));
  }

  // Clears touch_lock. A step sets the lock and schedules this once after a delay
  // of its own; asking again while it is pending restarts it with the later
  // request's delay. A screen whose play is over for good says so in a
  // lock_held_for_good() of its own, and the lock then stays.
  void touch_manage(float) {
    if constexpr (requires(const T& s) { s.lock_held_for_good(); }) {
      if (static_cast<const T*>(this)->lock_held_for_good()) return;
    }
    touch_lock = 0;
  }
  // Whether game taps are ignored for now.
  bool locked() const { return touch_lock != 0; }

  // Set (1) while game taps are ignored.
  int touch_lock = 0;
};

// The touch in the layer's own space.
engine::vec2 touch_in(const engine::node* layer, const engine::touch& t);

// A one-by-one touch listener: each touch is stored in the layer's touch_point,
// then handed to its onTouchBegan, which answers whether the layer takes it (a
// layer without one takes every touch), and to its onTouchMoved and onTouchEnded
// where it has them. A touch the platform cancels ends as a release, so no drag is
// left hanging. Screens swallow; the exit popup does not (its backdrop button
// takes the touches instead).
template <class T>
void listen_for_touches(T* layer, bool swallow = true) {
  engine::touch_listener l;
  l.swallow = swallow;
  l.began = [layer](const engine::touch& t) {
    layer->touch_point = touch_in(layer, t);
    if constexpr (requires { layer->onTouchBegan(t); }) {
      return layer->onTouchBegan(t);
    } else {
      return true;
    }
  };
  l.moved = [layer](const engine::touch& t) {
    layer->touch_point = touch_in(layer, t);
    if constexpr (requires { layer->onTouchMoved(t); }) layer->onTouchMoved(t);
  };
  l.ended = [layer](const engine::touch& t) {
    layer->touch_point = touch_in(layer, t);
    if constexpr (requires { layer->onTouchEnded(t); }) layer->onTouchEnded(t);
  };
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

// Makes a popup; null when its build fails.
using popup_maker = std::function<std::unique_ptr<engine::layer>()>;

// What an opener holds besides the main loop: pause runs before the loop is
// paused; resume, when no popup can be made, before the loop runs again.
struct modal_hold {
  void (*pause)() = nullptr;
  void (*resume)() = nullptr;
};

// Popups stand over everything a screen has.
inline constexpr int modal_z = 100;

// The one way a popup opens over a screen: the hold's pause, the main loop paused,
// then the popup made and added to the screen at modal_z. A screen that is already
// being replaced gets none, since the pause would outlive it. When no popup can be
// made, the hold's resume and the loop resumed, so the screen never freezes.
void open_modal(engine::layer* screen, const popup_maker& make_popup, const modal_hold& hold = {});

}  // namespace shell
