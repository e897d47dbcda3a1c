// Motions that several of the suspect screen's steps share.
#pragma once

#include "platform/engine/action.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace suspect_motion {

// After the wait, a move to `to` (in the layer's space) together with a fade to the
// opacity.
engine::action_ptr slide_and_fade(float wait, float move_for, engine::vec2 to, float fade_for,
                                  int opacity);

}  // namespace suspect_motion
