/*
 * Builds one engine action: the wait runs first, then the move and the fade start together, each
 * with its own duration.
 */
#include "game/suspects/evidence_motion.h"

#include "game/suspects/evidence_layout.h"

namespace suspect_motion {

namespace act = engine::act;

engine::action_ptr slide_and_fade(float wait, float move_for, engine::vec2 to, float fade_for,
                                  int opacity) {
  return act::sequence(act::delay(wait),
                       act::spawn(act::move_to(move_for, to), act::fade_to(fade_for, opacity)));
}

}  // namespace suspect_motion
