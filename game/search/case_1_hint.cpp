// The hint pointer: a random listed object is chosen, a star and particles fly to
// it, it wobbles, and a hand bobs above it until it is found.
#include <cstdint>

#include "game/search/case_1.h"
#include "game/shell/design_space.h"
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
    if (icon->visible() && icon->opacity() == 254 && hidden_objects[n - 1]->opacity() == 255)
      return true;
  }
  return false;
}

void case_1::hint_item(float) {
  // 1. The divisor is 18 only in case 1 scene 1.
  std::uint32_t r = arc4random();
  const int k = static_cast<int>(r % static_cast<std::uint32_t>(entry->object_count));
  engine::sprite* icon = panel_icons[k];
  engine::sprite* object = hidden_objects[k];

  // 2., 3. A draw that is not eligible tries again on the next frame.
  if (!(icon->visible() && icon->opacity() == 254 && object->opacity() == 255)) {
    schedule_once(&case_1::hint_item, 0.0000000001f);
    return;
  }

  const engine::vec2 o = object->position();
  const engine::vec2 start = hint_hit_area->position();
  // 1.
  later(0.5f, [this] { play("magic_wand_success.mp3"); });
  // 2.
  object->set_opacity(254);
  // 3.
  hint_hand->stop_all_actions();
  hint_hand->set_position(o.x, o.y + 40);
  hint_hand->set_opacity(254);
  // 4. The bob is 12 raw units either side of the hand's place.
  hint_hand->run_action(act::repeat_forever(
      act::sequence(act::move_to(0.5f, {o.x, o.y + 52}), act::move_to(0.5f, {o.x, o.y + 28}))));
  // 5. The hand shows 1 s after the draw, as the bob reaches its low point.
  hint_hand->run_action(act::sequence(act::delay(1), act::show()));
  // 6.
  object->run_action(
      act::sequence(act::delay(1), act::call([object] { object->run_action(wobble()); })));
  // 7.
  hint_star->set_scale(design_scale() * 0.2f);
  hint_star->run_action(act::sequence(hint_flight(start, o), act::scale_to(0.3f, 0)));
  // 8.
  hint_particle->run_action(
      act::sequence(act::show(), hint_flight(start, o), act::scale_to(0.3f, 0)));
}

void case_1::hint_manage(float) {
  // Once the clock has run out no pending release reopens the hint under the popup.
  if (time_up) return;
  // An open shop's buttons answer even while a hand points: a shop opened in the
  // second before a hand shows could otherwise never be closed, and its lock would
  // hold every tap to the end of the clock.
  if (!hint_hand->visible() || hint_hit_area->opacity() == 254) hint_busy = 0;
}
