// The hint pointer: a random listed object is chosen, a star and particles fly to
// it, it wobbles, and a hand bobs above it until it is found.
#include <cstdint>

#include "game/search/case_1.h"
#include "game/shell/design_space.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"

namespace {

namespace act = engine::act;

// Over 1 s from the hint button to o, one hop of 30 above the straight line. The
// jump's target is the node's own start, so it adds only the hop to the move.
engine::action_ptr hint_flight(engine::vec2 start, engine::vec2 o) {
  return act::spawn(act::move_to(1, o), act::jump_to(1, start, 30, 1));
}

// Forever: -5, 0, +5 and +5 again, 0.1 s each.
engine::action_ptr wobble() {
  return act::repeat_forever(act::sequence(act::rotate_to(0.1f, -5), act::rotate_to(0.1f, 0),
                                           act::rotate_to(0.1f, 5), act::rotate_to(0.1f, 5)));
}

}  // namespace

// Listed, unfound and not pointed at by any hint yet.
bool case_1::hint_target_exists() const {
  for (int n = 1; n <= entry->object_count; ++n) {
    const engine::sprite* icon = panel_icons[n - 1];
    if (icon->visible() && icon->opacity() == entry_code::listed &&
        hidden_objects[n - 1]->opacity() == object_code::plain)
      return true;
  }
  return false;
}

void case_1::hint_item(float) {
  // The divisor is the scene's object count (18 only in case 1 scene 1).
  std::uint32_t r = arc4random();
  const int k = static_cast<int>(r % static_cast<std::uint32_t>(entry->object_count));
  engine::sprite* icon = panel_icons[k];
  engine::sprite* object = hidden_objects[k];

  // A draw that is not eligible tries again on the next frame.
  if (!(icon->visible() && icon->opacity() == entry_code::listed &&
        object->opacity() == object_code::plain)) {
    schedule_once(&case_1::hint_item, 0.0000000001f);
    return;
  }

  const engine::vec2 o = object->position();
  const engine::vec2 start = hint_hit_area->position();
  shell::later(this, 0.5f, [] { shell::play("magic_wand_success.mp3"); });
  object->set_opacity(object_code::hinted);
  hint_hand->stop_all_actions();
  hint_hand->set_position(o.x, o.y + 40);
  hint_hand->set_opacity(hand_code::pointing);
  // The bob is 12 raw units either side of the hand's place.
  hint_hand->run_action(act::repeat_forever(
      act::sequence(act::move_to(0.5f, {o.x, o.y + 52}), act::move_to(0.5f, {o.x, o.y + 28}))));
  // The hand shows 1 s after the draw, as the bob reaches its low point.
  hint_hand->run_action(act::sequence(act::delay(1), act::show()));
  object->run_action(
      act::sequence(act::delay(1), act::call([object] { object->run_action(wobble()); })));
  hint_star->set_scale(design_scale() * 0.2f);
  hint_star->run_action(act::sequence(hint_flight(start, o), act::scale_to(0.3f, 0)));
  // Its flight ends at scale 0, where it stops emitting.
  engine::particle_system* particle = hint_particle;
  hint_particle->run_action(act::sequence(act::show(), hint_flight(start, o),
                                          act::scale_to(0.3f, 0),
                                          act::call([particle] { particle->stop_system(); })));
}

void case_1::hint_manage(float) {
  // Once the clock has run out no pending release reopens the hint under the popup.
  if (state_ == search_state::time_up) return;
  // An open shop's buttons answer even while a hand points: a shop opened in the
  // second before a hand shows could otherwise never be closed, and its lock would
  // hold every tap to the end of the clock.
  if (!hint_hand->visible() || hint_hit_area->opacity() == hint_area_code::shop_open) hint_busy = 0;
}
