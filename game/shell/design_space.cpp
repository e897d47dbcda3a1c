#include "game/shell/design_space.h"

#include "platform/engine/director.h"

engine::vec2 design_factors() {
  engine::size2 w = engine::director::instance().window_size();
  // The longer side of the window spans 1024 design units and the shorter 768; a
  // square window divides both sides by 1024.
  float a = w.width < w.height ? 768.0f : 1024.0f;
  float b = w.width > w.height ? 768.0f : 1024.0f;
  return {w.width / a, w.height / b};
}

engine::vec2 design_to_layer(float x, float y) {
  engine::vec2 f = design_factors();
  return {f.x * x, f.y * y};
}

float design_scale() {
  engine::vec2 f = design_factors();
  return (f.x + f.y) / 2;
}
