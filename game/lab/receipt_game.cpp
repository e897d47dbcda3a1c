/*
 * Plays the two-step reveal of a receipt: a dropper wets the stain, then a tab laid on the paper
 * brings out the full text, and a police page follows. check_the_bill() glides the pictures in and
 * starts the state at receipt_ready; from there it goes through dropper_in_hand, liquid_poured and
 * tab_in_hand to receipt_police_page. Letting a tool go too early steps back one state. States
 * change at once while the pictures take seconds, so the touch lock is what holds the player back
 * until the animation is over.
 */
#include "game/lab/receipt_game.h"

#include <initializer_list>

#include "game/lab/lab_tools.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

// The hand's two demonstrations: the dropper to the stain, then the tab to the receipt.
constexpr engine::vec2 dropper_demo_from{225.35f, 579.60f};
constexpr engine::vec2 dropper_demo_to{657.13f, 460.80f};
constexpr engine::vec2 tab_demo_from{222.65f, 315.60f};
constexpr engine::vec2 tab_demo_to{661.63f, 447.60f};

// Thumbnail and tool share one resting point, here and for the tab, so exchanging one for the
// other at rest shows no jump.
constexpr engine::vec2 dropper_rest{226.25f, 477.60f};
constexpr engine::vec2 tab_rest{222.65f, 243.60f};
constexpr engine::vec2 drop_start{635.49f, 435.60f};
constexpr engine::vec2 drop_end{646.31f, 381.60f};
constexpr engine::vec2 pouring_place{564.28f, 490.80f};
constexpr engine::vec2 tab_on_receipt{667.94f, 380.40f};
// The dropper's rotation at rest; it is set to 0 for pouring and turned back before it glides
// home.
constexpr float dropper_tilt = -95;

}  // namespace

// The receipt's pictures and where the opening glides them, in the order they are
// made; all wait parked until then.
const receipt_game::receipt_piece receipt_game::receipt_pieces[10] = {
    {&receipt_game::receipt_popup, "Reciept_pop.png", {512, 384}},
    {&receipt_game::receipt_paper, "reciept.png", {660.73f, 387.60f}},
    {&receipt_game::damaged_text, "Damaged_text.png", {668.85f, 403.20f}},
    {&receipt_game::full_text, "Full_text.png", {668.85f, 403.20f}},
    {&receipt_game::wet_area, "liquid_use.png", {662.54f, 385.20f}},
    {&receipt_game::liquid_drop, "Drop.png", drop_start},
    {&receipt_game::liquid_thumb, "liquid_thumb.png", dropper_rest},
    {&receipt_game::liquid_dropper, "liquid_Dropping.png", dropper_rest},
    {&receipt_game::tab_thumb, "case_6_tab_thumb.png", tab_rest},
    {&receipt_game::tab_tool, "case_6_tab_use.png", tab_rest},
};

void receipt_game::build() {
  for (const receipt_piece& piece : receipt_pieces)
    this->*piece.node = shell::add_scaled(&frame_.layer(), piece.picture, lab::parked);
  // The text and the stain are made transparent rather than hidden, since they are brought in
  // later by fades alone. The tools are hidden instead, as their thumbnails stand in for them.
  full_text->set_opacity(0);
  wet_area->set_opacity(0);
  liquid_drop->set_opacity(0);
  liquid_dropper->set_rotation(dropper_tilt);
  liquid_dropper->set_visible(false);
  tab_tool->set_visible(false);
}

void receipt_game::check_the_bill(float) {
  frame_.close_phone();
  lab::pointer_demo(frame_.hand(), shell::design_point(dropper_demo_from),
                    shell::design_point(dropper_demo_to), 1.0f);
  frame_.later(0.1f, [] { shell::play("ui_popup.mp3"); });
  frame_.popup_leaves();
  frame_.later(0.5f, [] { shell::play("cse_elements.mp3"); });

  // The drop waits, still transparent, where it will start to fall.
  shell::place_at(liquid_drop, drop_start);
  for (const receipt_piece& piece : receipt_pieces) {
    // Already placed above; gliding it in with the others would show nothing, as it is transparent
    // until the first pour.
    if (piece.node == &receipt_game::liquid_drop) continue;
    (this->*piece.node)
        ->run_action(
            act::sequence(act::delay(0.5f), act::move_to(0.5f, shell::design_point(piece.place))));
  }

  receipt_state = receipt_ready;
  // The pictures arrive at 1.0 s (0.5 s wait, 0.5 s glide), so the dropper answers 0.3 s after
  // that, though its state is set already.
  frame_.clear_lock_after(1.3f);
}

void receipt_game::taps() {
  // A pick here leaves dropper_in_hand, which fails the next test, so one tap cannot take both
  // tools.
  if (receipt_state == receipt_ready && frame_.hits(liquid_thumb)) dropper_pick();
  if (receipt_state == liquid_poured && frame_.hits(tab_thumb)) tab_pick();
}

void receipt_game::drag() {
  if (receipt_state == dropper_in_hand) {
    dropper_move();
  } else if (receipt_state == tab_in_hand) {
    tab_move();
  }
}

void receipt_game::release() {
  // Once a tool has reached its goal the state is no longer an in-hand one, and lifting the finger
  // does not send the tool back.
  if (receipt_state == dropper_in_hand) {
    dropper_release();
  } else if (receipt_state == tab_in_hand) {
    tab_release();
  }
}

void receipt_game::dropper_pick() {
  lab::take_tool(frame_.hand(), liquid_thumb, liquid_dropper);
  frame_.lock_touch();
  receipt_state = dropper_in_hand;
}

void receipt_game::dropper_move() {
  liquid_dropper->set_position(frame_.touch_point());
  // The stain is still transparent, but its box is there.
  if (!lab::overlaps(liquid_dropper, wet_area)) return;

  // Held back to 6.8 s so that the hand shows the tab's way only after the dropper is home at 6.5
  // s, shortly before the lock opens at 7.0 s.
  lab::pointer_demo(frame_.hand(), shell::design_point(tab_demo_from),
                    shell::design_point(tab_demo_to), 6.8f);
  shell::place_at(liquid_dropper, pouring_place);
  liquid_dropper->set_rotation(0);

  // Three drops, falling at 0.8 s, 2.6 s and 4.4 s; the run ends at 5.7 s.
  const engine::vec2 start = shell::design_point(drop_start);
  // One round takes 0.5 + 1.0 + 0.3 = 1.8 s. The drop fades out as it falls and returns to the
  // start while hidden, so the next round can fade it in from nothing.
  liquid_drop->run_action(act::sequence(
      act::delay(0.3f),
      act::repeat(act::sequence(act::show(), act::fade_to(0.5f, 255),
                                act::spawn(act::move_to(1.0f, shell::design_point(drop_end)),
                                           act::fade_to(1.0f, 0),
                                           act::call([] { shell::play("Dorun_drop.mp3"); })),
                                act::hide(), act::place(start), act::delay(0.3f)),
                  3)));
  // Waits for the last round, over at 5.7 s, and for the stain, fully spread at 5.8 s. The glide
  // home ends at 6.5 s, when the thumbnail takes the dropper's place.
  liquid_dropper->run_action(act::sequence(act::delay(6.0f), act::set_rotation(dropper_tilt),
                                           act::move_to(0.5f, shell::design_point(dropper_rest)),
                                           act::hide()));
  wet_area->run_action(act::sequence(act::delay(0.3f), act::fade_to(5.5f, 255)));
  liquid_thumb->run_action(act::sequence(act::delay(6.5f), act::show()));

  // The tab waits until the stain has spread.
  frame_.clear_lock_after(7.0f);
  // Leaving dropper_in_hand now keeps further moves of this touch from starting a second pour.
  receipt_state = liquid_poured;
}

void receipt_game::dropper_release() {
  lab::pointer_demo(frame_.hand(), shell::design_point(dropper_demo_from),
                    shell::design_point(dropper_demo_to), 1.0f);
  lab::return_tool({.tool = liquid_dropper,
                    .rest = shell::design_point(dropper_rest),
                    .resting = liquid_thumb,
                    .eased = false});
  receipt_state = receipt_ready;
  frame_.clear_lock_after(0.6f);
}

void receipt_game::tab_pick() {
  lab::take_tool(frame_.hand(), tab_thumb, tab_tool);
  frame_.lock_touch();
  receipt_state = tab_in_hand;
}

void receipt_game::tab_move() {
  tab_tool->set_position(frame_.touch_point());
  // The goal is the receipt paper itself, not the stain the dropper had to reach.
  if (!lab::overlaps(tab_tool, receipt_paper)) return;
  lab::stop_pointer(frame_.hand());
  tab_tool->run_action(act::move_to(0.3f, shell::design_point(tab_on_receipt)));
  // Over the damaged print, which stays.
  full_text->run_action(act::sequence(act::delay(0.5f), act::fade_to(2.0f, 255)));
  // The text is fully there at 2.5 s, which leaves half a second to read it before the page. The
  // lock from tab_pick() stays on until receipt_police_story() releases it.
  frame_.schedule_once(this, &receipt_game::receipt_police_story, 3.0f);
  receipt_state = receipt_police_page;
}

void receipt_game::tab_release() {
  lab::pointer_demo(frame_.hand(), shell::design_point(tab_demo_from),
                    shell::design_point(tab_demo_to), 0.5f);
  lab::return_tool({.tool = tab_tool,
                    .rest = shell::design_point(tab_rest),
                    .resting = tab_thumb,
                    .eased = false});
  // Back to the poured state, not to the start: the stain stays wet and only the tab has to be
  // tried again.
  receipt_state = liquid_poured;
  frame_.clear_lock_after(0.6f);
}

void receipt_game::receipt_police_story(float) {
  for (const receipt_piece& piece : receipt_pieces) {
    // The drop needs no putting away, as its last round ended with it hidden.
    if (piece.node == &receipt_game::liquid_drop) continue;
    shell::put_away(this->*piece.node);
  }
  frame_.bring_receipt_police_page();
  frame_.clear_lock_after(1.6f);
}
