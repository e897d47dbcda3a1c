// Evidence matching: the five items in the bar, each dragged onto the invisible
// target on its owner's side; the hand that shows the first drag; and the turn to
// the arrest once all five are placed. A drop anywhere else only sends the item
// back, so nothing here can be failed.
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_motion.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"

namespace act = engine::act;
namespace at = suspect_layout;
using suspect_motion::slide_and_fade;

namespace {

// The targets only have to be met by a dragged item.
constexpr float target_scale = 0.7f;

}  // namespace

void evidence_screen::build_evidence_row() {
  const float s = design_scale();
  for (int i = 1; i <= 5; ++i) {
    engine::sprite* item = add_child(engine::sprite::create(engine::format(cast->item_format, i)));
    item->set_scale(s);
    item->set_opacity(0);
    shell::place_at(item, at::slot(i), at::slot_lead);
    item->run_action(
        slide_and_fade(1.5f, 0.5f, shell::design_point(at::slot(i)), 1.0f, pick_code::free));
    evidence_item[i] = item;
  }
  // One sound for all five.
  shell::later(this, 1.5f, [] { shell::play("cse_elements.mp3"); });

  for (int i = 1; i <= 5; ++i) {
    engine::sprite* target = add_child(engine::sprite::create("CloseNormal.png"));
    target->set_scale(s * target_scale);
    // An invisible sprite's box still counts in the hit test.
    target->set_visible(false);
    shell::place_at(target, cast->targets[i - 1].place);
    drop_target[i] = target;
  }
}

// In the tap that opened the second profile, after its own delayed return to the
// profiles step, so the later change of step wins when both fall due.
void evidence_screen::start_matching() {
  profiles_seen = 3;
  step_later(0.5f, step_code::choose_item);
  switch (cast->comparison) {
    case comparison_game::none:
      hand_demo(cast->hand.from, cast->hand.to, 1.0f);
      break;
    case comparison_game::fingerprint:
    case comparison_game::footprint:
      // The comparison comes first: the step rests until its end sets choose_item.
      step_later(0.5f, step_code::comparing);
      hand_bob(cast->hand_bob_at, 10, 1.0f);
      if (cast->comparison == comparison_game::fingerprint) {
        finger_state = finger_code::armed;
      } else {
        foot_state = foot_code::armed;
      }
      break;
  }
  // Replaces the profile tap's shorter wait.
  schedule_once(&evidence_screen::touch_manage, 1.1f);
}

// Of two items under the finger the lower-numbered one is taken.
void evidence_screen::pick_test() {
  for (int i = 1; i <= 5 && step == step_code::choose_item; ++i) {
    engine::sprite* item = evidence_item[i];
    if (!item->bounding_box().contains(touch_point) || item->opacity() != pick_code::free) continue;
    hand_away();
    shell::play("ui_button.mp3");
    held_index = i;
    held_start = item->position();
    item->set_opacity(pick_code::held);
    // Held for the whole drag: the placement or the release clears it.
    touch_lock = 1;
    step = step_code::item_held;
  }
}

void evidence_screen::drag_item() {
  if (step != step_code::item_held) return;
  engine::sprite* item = evidence_item[held_index];
  item->set_position(touch_point);
  // Only the item's own target takes it; the other suspect or another target does not.
  if (item->bounding_box().intersects(drop_target[held_index]->bounding_box()) &&
      item->opacity() == pick_code::held) {
    place_item(item, held_index);
  }
  if (matched_count == 5) all_items_placed();
}

void evidence_screen::place_item(engine::sprite* item, int i) {
  matched_count += 1;
  item->run_action(act::move_to(0.3f, drop_target[i]->position()));
  // Absolute scales: it swells, then shrinks away on its owner.
  item->run_action(act::sequence(act::delay(0.4f), act::ease_back_in_out(act::scale_to(0.2f, 1.2f)),
                                 act::delay(0.1f), act::ease_back_in_out(act::scale_to(0.2f, 0))));
  step_later(0.5f, step_code::choose_item);
  schedule_once(&evidence_screen::random_find_object_sound, 0.1f);
  schedule_once(&evidence_screen::touch_manage, 1.1f);
  item->set_opacity(pick_code::placed);
  step = step_code::item_placed;
}

// Started after the fifth placement's own return to choose_item, so the step goes
// straight from item_placed to all_placed.
void evidence_screen::all_items_placed() {
  matched_count = 6;
  step_later(0.5f, step_code::all_placed);
  for (int i = 0; i < 2; ++i) shell::later(this, 1.5f, [] { shell::play("cse_elements.mp3"); });

  left_card->run_action(
      slide_and_fade(1.5f, 1.0f, shell::design_point(at::left_card, at::left_card_wait), 0.5f, 0));
  right_card->run_action(slide_and_fade(
      1.5f, 1.0f, shell::design_point(at::right_card, at::right_card_wait), 0.5f, 0));
  left_match_card->run_action(
      slide_and_fade(2.6f, 0.5f, shell::design_point(at::left_card), 1.0f, 255));
  right_match_card->run_action(
      slide_and_fade(2.6f, 0.5f, shell::design_point(at::right_card), 1.0f, 255));

  shell::later(this, 4, [] { shell::play("ui_popup.mp3"); });
  // Above the items and the cards this time.
  briefing_popup->set_local_z(5);
  start_button->set_local_z(5);
  briefing_comes_in(4);
  // Replaces the placement's shorter wait.
  schedule_once(&evidence_screen::touch_manage, 4.6f);
}

void evidence_screen::release_item() {
  if (step != step_code::item_held) return;
  // The demonstration comes back only while nothing has been placed.
  if (matched_count == 0) hand_demo(cast->hand.from, cast->hand.to, cast->hand.release_delay);
  shell::play("return_tool.mp3");
  engine::sprite* item = evidence_item[held_index];
  item->run_action(act::ease_back_in_out(act::move_to(0.5f, held_start)));
  schedule_once(&evidence_screen::touch_manage, 0.6f);
  item->set_opacity(pick_code::free);
  step = step_code::choose_item;
}

// --- the hand ---

void evidence_screen::hand_demo(engine::vec2 from, engine::vec2 to, float delay) {
  const engine::vec2 a = shell::design_point(from);
  const engine::vec2 b = shell::design_point(to);
  hand->stop_all_actions();
  hand->set_visible(false);
  hand->set_position(a);
  hand->run_action(act::sequence(act::delay(delay), act::show()));
  hand->run_action(act::sequence(
      act::delay(delay), act::repeat_forever(act::sequence(
                             act::delay(0.5f), act::move_to(1.0f, b), act::delay(0.5f), act::hide(),
                             act::move_to(0.1f, a), act::delay(0.5f), act::show()))));
}

void evidence_screen::hand_bob(engine::vec2 at, float units, float show_after) {
  hand->stop_all_actions();
  shell::place_at(hand, at);
  if (show_after > 0) {
    hand->set_visible(false);
    hand->run_action(act::sequence(act::delay(show_after), act::show()));
  } else {
    hand->set_visible(true);
  }
  shell::bob_forever(hand, shell::design_point(at, {0, -units}),
                     shell::design_point(at, {0, units}), 0.5f);
}

void evidence_screen::hand_away() {
  hand->stop_all_actions();
  hand->set_visible(false);
}
