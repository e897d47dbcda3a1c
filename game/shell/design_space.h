// The 1024 x 768 design space and the conversions the screens write their
// positions with. Once the design resolution is set the engine reports a
// 1024 x 768 window, so both factors are 1 on every device.
#pragma once

#include "platform/engine/geometry.h"

// (X, Y) in design units to the layer's space: x = W / a * X, y = H / b * Y.
engine::vec2 design_to_layer(float x, float y);
// The two factors W / a and H / b.
engine::vec2 design_factors();
// (W / a + H / b) / 2.
float design_scale();
