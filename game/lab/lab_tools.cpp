/*
 * Drives the lab's hand pointer, dragged tools and popup cards by queuing timed actions on the
 * nodes it is given; it keeps no state of its own. A hand cue first stops, hides and places the
 * hand through take_over, then queues the delay, the show and the loop. Tools are taken up with
 * take_tool and sent home with glide_back, which return_tool calls after its sound.
 */
#include "game/lab/lab_tools.h"

#include <utility>

#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace lab {

engine::vec2 at(engine::vec2 design) { return shell::design_point(design); }

namespace {

namespace act = engine::act;

constexpr float swing_half = 0.5f;

// First to start + first_offset, then to start - first_offset, forever.
void swing(engine::node* n, float first_offset) {
  // Read once, so both targets are fixed points: from y 400 with offset 15 the node swings between
  // 415 and 385. The first leg covers 15 and each later one 30, in the same time.
  const engine::vec2 start = n->position();
  const engine::vec2 first{start.x, start.y + first_offset};
  const engine::vec2 second{start.x, start.y - first_offset};
  n->run_action(act::repeat_forever(
      act::sequence(act::move_to(swing_half, first), act::move_to(swing_half, second))));
}

void take_over(engine::node* hand, engine::vec2 at) {
  // The stop comes first, since a move still running would pull the hand away from its new place.
  stop_pointer(hand);
  hand->set_position(at);
}

// After `delay`, shows the hand and starts a motion read from where it then stands.
void show_then(engine::node* hand, float delay, void (*motion)(engine::node*, float),
               float amount) {
  // The motion starts inside the call, not when the sequence is built, so swing reads the position
  // the hand has after the delay.
  hand->run_action(act::sequence(act::delay(delay), act::show(),
                                 act::call([hand, motion, amount] { motion(hand, amount); })));
}

}  // namespace

void bob(engine::node* n, float amount) { swing(n, amount); }

void dip(engine::node* n, float amount) { swing(n, -amount); }

void stop_pointer(engine::node* hand) {
  hand->stop_all_actions();
  hand->set_visible(false);
}

void pointer_bob(engine::node* hand, engine::vec2 at, float delay, float amount) {
  take_over(hand, at);
  show_then(hand, delay, &bob, amount);
}

void pointer_dip(engine::node* hand, engine::vec2 at, float delay, float amount) {
  take_over(hand, at);
  show_then(hand, delay, &dip, amount);
}

void pointer_demo(engine::node* hand, engine::vec2 a, engine::vec2 b, float delay) {
  pointer_demo(hand, a, a, b, delay);
}

void pointer_demo(engine::node* hand, engine::vec2 placed, engine::vec2 a, engine::vec2 b,
                  float delay) {
  take_over(hand, placed);
  // Only the first pass starts from `placed`; the hidden move at the end of each pass puts the
  // hand at a for the next.
  hand->run_action(act::sequence(
      act::delay(delay), act::show(),
      act::repeat_forever(act::sequence(act::move_to(1.0f, b), act::delay(0.5f), act::hide(),
                                        act::move_to(0.1f, a), act::delay(0.5f), act::show(),
                                        act::delay(0.5f)))));
}

void sweep_loop(engine::node* hand, engine::vec2 a, engine::vec2 b, float delay) {
  take_over(hand, a);
  hand->run_action(act::sequence(
      act::delay(delay),
      act::repeat_forever(act::sequence(act::show(), act::move_to(1.0f, b), act::delay(0.5f),
                                        act::hide(), act::move_to(0.1f, a), act::delay(0.5f)))));
}

void take_tool(engine::node* hand, engine::node* resting, engine::node* held) {
  resting->set_visible(false);
  take_tool(hand, held);
}

void take_tool(engine::node* hand, engine::node* tool) {
  stop_pointer(hand);
  shell::play("ui_button.mp3");
  tool->set_visible(true);
}

void return_tool(const tool_return& r) {
  // Tested before the sound, so a null tool is silent too.
  if (!r.tool) return;
  shell::play("return_tool.mp3");
  glide_back(r);
}

void glide_back(const tool_return& r) {
  if (!r.tool) return;
  // A held tool may be running an endless animation, as the phone game's spray can does, which
  // would keep replacing the resting picture set below.
  r.tool->stop_all_actions();
  if (!r.picture.empty()) {
    if (auto* s = dynamic_cast<engine::sprite*>(r.tool)) s->set_picture(r.picture);
  }
  engine::action_ptr glide = act::move_to(tool_return_time, r.rest);
  if (r.eased) glide = act::ease_back_in_out(std::move(glide));
  if (r.resting || r.hides) {
    r.tool->run_action(act::sequence(std::move(glide), act::hide()));
  } else {
    r.tool->run_action(std::move(glide));
  }
  // The same time as the glide, so the resting tool appears as its copy hides.
  if (r.resting) r.resting->run_action(act::sequence(act::delay(tool_return_time), act::show()));
}

void pop_in(engine::node* card, float scale, engine::vec2 land, float delay) {
  // The steps add up to 1.2 s after `delay`: 0.5, 0.2 and 0.5.
  card->run_action(act::sequence(
      act::delay(delay), act::spawn(act::scale_to(0.5f, scale), act::jump_to(0.5f, land, 50, 1)),
      act::scale_to(0.2f, 1, 0.7f),
      act::spawn(act::scale_to(0.5f, scale), act::jump_by(0.5f, {0, 0}, 20, 1))));
}

// Visibility plays no part, so a hidden probe still counts.
bool overlaps(const engine::node* probe, const engine::node* target) {
  return probe->bounding_box().intersects(target->bounding_box());
}

void leave_for_result_page(engine::node* layer, const std::vector<engine::node*>& leaving) {
  shell::later(layer, 0.5f, [] { shell::play("ui_popup.mp3"); });
  for (engine::node* n : leaving)
    n->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, at(parked))));
}

}  // namespace lab
