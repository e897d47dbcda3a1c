// Touches and keys.
//
// The host or the test kit queues events; the director delivers them at the start
// of the next frame, in order. A delivered touch carries its places both in device
// pixels and in design space, converted once by the director as it delivers it, so
// a handler needs nothing else to read it. A one-by-one touch listener belongs to a node and is
// asked in scene-graph order: the node drawn on top first (children before their
// parent, a popup at z-order 100 before its screen). A listener that takes a touch
// in began gets its moved and ended; a swallowing one stops the touch there.
// Listeners of nodes outside the running scene are not asked.
#pragma once

#include <functional>

#include "platform/engine/geometry.h"

namespace engine {

struct touch {
  int id = 0;
  vec2 view;           // where the finger is, in device pixels, y down
  vec2 previous_view;  // where it was at the previous event of this touch
  vec2 start_view;     // where it went down

  // The same places in design space (y up).
  vec2 design;
  vec2 previous_design;
  vec2 start_design;

  vec2 location() const { return design; }
  vec2 previous_location() const { return previous_design; }
  vec2 start_location() const { return start_design; }
};

struct touch_listener {
  std::function<bool(const touch&)> began;  // answers whether it takes the touch
  std::function<void(const touch&)> moved;
  std::function<void(const touch&)> ended;
  std::function<void(const touch&)> cancelled;
  bool swallow = false;
};

struct key_listener {
  std::function<void(int key_code)> released;
};

enum class touch_phase { began, moved, ended, cancelled };

}  // namespace engine
