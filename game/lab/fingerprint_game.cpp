/*
 * Runs a drag-and-drop clue game as a state machine in which fingerprint_state decides what a
 * touch does. taps() picks up the tool the current wait asks for, drag() moves it and tests
 * whether it reached its goal, and release() returns to the wait when it is let go too soon.
 * finger_popup_come() opens the first wait and finger_popup_out() clears the board after the last
 * goal. A pick locks touches, and whatever ends it schedules the unlock, directly or through
 * finger_popup_out(), so a new way out of a held state needs an unlock too.
 */
#include "game/lab/fingerprint_game.h"

#include "game/lab/lab_tools.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace act = engine::act;
using lab::at;

namespace {

using engine::vec2;

constexpr vec2 board_place{512, 384};
constexpr vec2 knife_place{702.20f, 399.60f};
constexpr vec2 card_place{238.87f, 493.20f};
constexpr vec2 card_hop{214.54f, 566.40f};
constexpr vec2 powder_rest{160.45f, 271.20f};
constexpr vec2 brush_thumb_rest{155.04f, 328.80f};
constexpr vec2 tape_thumb_rest{327.21f, 283.20f};
constexpr vec2 brush_rest{169.46f, 332.40f};
constexpr vec2 print_place{577.80f, 298.80f};
constexpr vec2 tape_rest{339.83f, 290.40f};
constexpr vec2 tape_on_print{575.10f, 289.20f};
constexpr vec2 tape_lifted_to{693.18f, 409.20f};
constexpr vec2 strip_rest{477.75f, 207.60f};
constexpr vec2 print_card_place{221.75f, 558.00f};
constexpr vec2 tape_hand{580.51f, 340.80f};
// The tape sticks once its box covers either point, the strip is placed once its
// box covers either of its two.
constexpr vec2 tape_targets[] = {{568.79f, 328.80f}, {584.11f, 283.20f}};
constexpr vec2 strip_targets[] = {{155.04f, 584.40f}, {204.62f, 520.80f}};
// Added to the touch point as it is, without at(): a finger at (500, 400) puts the probe at (510,
// 330).
constexpr vec2 brush_probe{10, -70};

struct sweep_path {
  vec2 from;
  vec2 to;
};
constexpr sweep_path brush_path{{173.97f, 340.80f}, {578.70f, 340.80f}};
constexpr sweep_path tape_path{{325.41f, 368.40f}, {572.39f, 328.80f}};
constexpr sweep_path strip_path{{575.10f, 333.60f}, {213.63f, 591.60f}};

// Built this far to the left until the board comes.
constexpr vec2 far_left{-20000, 0};

// One covered point is enough. The points go through at() first to be in the same coordinates as
// the bounding box.
bool covers(const engine::node* n, const vec2 (&points)[2]) {
  const engine::rect box = n->bounding_box();
  return box.contains(at(points[0])) || box.contains(at(points[1]));
}

}  // namespace

void fingerprint_game::build() {
  auto add = [this](const char* picture, vec2 design, vec2 raw = {}) {
    return shell::add_scaled(&frame_.layer(), picture, design, raw);
  };
  auto hidden = [&](const char* picture, vec2 design, vec2 raw = {}) {
    engine::sprite* n = add(picture, design, raw);
    n->set_visible(false);
    return n;
  };
  // Nodes that later gain opacity are made visible but with opacity 0, since a fade alone would
  // not show a node whose visible flag is off.
  auto transparent = [&](const char* picture, vec2 design, vec2 raw) {
    engine::sprite* n = add(picture, design, raw);
    n->set_opacity(0);
    return n;
  };

  fingerprint_board = hidden("Fingerprint_pop.png", lab::parked);
  blank_print_card = add("case_3_.png", card_place);
  blank_print_card->set_scale(0);
  powder_box = transparent("powder_thumb_box.png", powder_rest, {-200000, 0});
  brush_thumb = transparent("powder_thumb_brush.png", brush_thumb_rest, far_left);
  tape_thumb = transparent("panel_tape.png", tape_thumb_rest, far_left);
  big_knife = hidden("Big_knife.png", lab::parked);
  knife_print = transparent("knife_fingerprint.png", print_place, far_left);
  tape = hidden("tape.png", tape_rest, far_left);
  brush_tool = hidden("use_brush.png", brush_rest, far_left);
  print_tape = add("fingerprint_tape.png", {482.25f, 205.20f}, far_left);
  print_tape->set_scale(0, 0);
  // With the corner as anchor, strip_rest names the strip's lower-left corner and the growth in
  // tape_lifted() spreads from there.
  print_tape->set_anchor({0, 0});
  print_card = hidden("print_panel.png", {573.30f, 307.20f}, {-2000, 0});
}

void fingerprint_game::finger_popup_come(float) {
  frame_.cancel(lab_phase::autopsy_progress);
  frame_.put_away_popup();

  frame_.later(0.3f, [] { shell::play("cse_elements.mp3"); });
  fingerprint_board->run_action(
      act::sequence(act::delay(0.3f), act::show(), act::move_to(0.5f, at(board_place))));
  big_knife->run_action(
      act::sequence(act::delay(0.3f), act::show(), act::move_to(0.5f, at(knife_place))));
  lab::pop_in(blank_print_card, design_scale(), at(card_hop), 1.0f);

  for (auto [thumb, rest] :
       {std::pair{tape_thumb, tape_thumb_rest}, std::pair{brush_thumb, brush_thumb_rest},
        std::pair{powder_box, powder_rest}}) {
    thumb->set_position(at(rest) + vec2{-20, 0});
    thumb->run_action(act::sequence(
        act::delay(1.0f), act::spawn(act::move_to(0.3f, at(rest)), act::fade_to(0.5f, 255))));
  }

  // These five are still hidden, transparent or at scale 0, so the jump from the far left does not
  // show. It has to happen before play, as drag() tests the brush against the place where
  // knife_print stands.
  brush_tool->set_position(at(brush_rest));
  knife_print->set_position(at(print_place));
  tape->set_position(at(tape_rest));
  print_tape->set_position(at(strip_rest));
  print_card->set_position(at(print_card_place));

  brush_sweep(2.4f);
  // The wait is set at once while the board is still arriving; the unlock comes at 2.5 s, just
  // after the hand's first sweep is due at 2.4 s.
  fingerprint_state = print_wait_brush;
  frame_.clear_lock_after(2.5f);
}

void fingerprint_game::brush_sweep(float delay) {
  lab::sweep_loop(frame_.hand(), at(brush_path.from), at(brush_path.to), delay);
}

void fingerprint_game::tape_sweep(float delay) {
  lab::sweep_loop(frame_.hand(), at(tape_path.from), at(tape_path.to), delay);
}

void fingerprint_game::strip_sweep(float delay) {
  lab::sweep_loop(frame_.hand(), at(strip_path.from), at(strip_path.to), delay);
}

// --- taps ---

void fingerprint_game::taps() {
  switch (fingerprint_state) {
    case print_wait_brush: {
      if (!frame_.hits(brush_thumb) && !frame_.hits(powder_box)) return;
      lab::take_tool(frame_.hand(), brush_thumb, brush_tool);
      // Paused until the brush first touches the print.
      platform::audio_engine& audio = platform::audio_engine::instance();
      // Each pick starts a new looping effect and overwrites the id, so both ways out of
      // print_brush_held, print_found() and release(), have to stop the old one first.
      brush_sound_id = audio.play_effect("brush_comb_hair1.mp3", true, 1, 0, 1);
      audio.pause_effect(brush_sound_id);
      fingerprint_state = print_brush_held;
      frame_.lock_touch();
      return;
    }
    case print_wait_tape:
      if (!frame_.hits(tape_thumb)) return;
      lab::take_tool(frame_.hand(), tape_thumb, tape);
      fingerprint_state = print_tape_held;
      frame_.lock_touch();
      return;
    case print_tape_stuck:
      if (frame_.hits(tape)) tape_lifted();
      return;
    case print_wait_strip:
      if (!frame_.hits(print_tape)) return;
      lab::take_tool(frame_.hand(), print_tape);
      fingerprint_state = print_strip_held;
      frame_.lock_touch();
      return;
    default:
      return;
  }
}

void fingerprint_game::tape_lifted() {
  shell::play("ui_button.mp3");
  strip_sweep(2.5f);
  // The tape is back and hidden at 2.0 s (1.0 + 0.5 + 0.5), the moment tape_thumb is shown in its
  // stead.
  tape->run_action(act::sequence(act::move_to(1.0f, at(tape_lifted_to)), act::delay(0.5f),
                                 act::ease_back_in_out(act::move_to(0.5f, at(tape_rest))),
                                 act::hide()));
  print_tape->run_action(act::sequence(act::delay(0.2f), act::scale_to(1.0f, design_scale())));
  // The strip grows from 0.2 s to 1.2 s, and the print leaves the knife just as it reaches full
  // size.
  knife_print->run_action(act::sequence(act::delay(1.2f), act::hide()));
  tape_thumb->run_action(act::sequence(act::delay(2.0f), act::show()));
  blank_print_card->run_action(
      act::sequence(act::delay(2.0f),
                    act::spawn(act::scale_to(0.5f, 0), act::jump_to(0.5f, at(card_hop), 20, 1))));
  frame_.clear_lock_after(2.6f);
  fingerprint_state = print_wait_strip;
  frame_.lock_touch();
}

// --- drags ---

void fingerprint_game::drag() {
  // A goal reached changes the state in mid-drag, so further moves and the release of that same
  // touch fall to default and leave the placed tool alone.
  switch (fingerprint_state) {
    case print_brush_held: {
      brush_tool->set_position(frame_.touch_point());
      engine::sprite* probe = frame_.tool_probe();
      probe->set_position(frame_.touch_point() + brush_probe);
      if (lab::overlaps(probe, knife_print) && knife_print->opacity() <= print_found_at) {
        // One step per overlapping move, so a fresh print needs 245 of them; let go at 100, the
        // next pick needs 145 more. The step that reaches 245 calls print_found() at once, which
        // leaves this state, so brushing never raises the opacity further.
        knife_print->set_opacity(knife_print->opacity() + 1);
        // It then plays on, also off the print, until it is stopped.
        platform::audio_engine::instance().resume_effect(brush_sound_id);
        if (knife_print->opacity() >= print_found_at) print_found();
      }
      return;
    }
    case print_tape_held:
      tape->set_position(frame_.touch_point());
      if (covers(tape, tape_targets)) {
        lab::pointer_bob(frame_.hand(), at(tape_hand), 0.3f);
        tape->set_position(at(tape_on_print));
        frame_.clear_lock_after(0.5f);
        fingerprint_state = print_tape_stuck;
      }
      return;
    case print_strip_held:
      print_tape->set_position(frame_.touch_point());
      if (covers(print_tape, strip_targets)) {
        lab::stop_pointer(frame_.hand());
        print_tape->set_visible(false);
        print_card->set_visible(true);
        // The touch stays locked: finger_popup_out() runs after 1 s and unlocks 2.2 s later, 3.2 s
        // in all. The schedule is given this object's address, so the game must still exist then.
        frame_.schedule_once(this, &fingerprint_game::finger_popup_out, 1.0f);
        fingerprint_state = print_result_page;
      }
      return;
    default:
      return;
  }
}

void fingerprint_game::print_found() {
  platform::audio_engine::instance().stop_effect(brush_sound_id);
  tape_sweep(0.8f);
  knife_print->set_opacity(255);
  lab::glide_back({.tool = brush_tool, .rest = at(brush_rest), .resting = brush_thumb});
  frame_.clear_lock_after(1.0f);
  fingerprint_state = print_wait_tape;
}

// --- early releases ---

void fingerprint_game::release() {
  // Each case goes back exactly one state, from held to its wait, and restarts the matching hand
  // sweep, so the player can pick again after 0.6 s.
  switch (fingerprint_state) {
    case print_brush_held:
      lab::return_tool({.tool = brush_tool, .rest = at(brush_rest), .resting = brush_thumb});
      platform::audio_engine::instance().stop_effect(brush_sound_id);
      brush_sweep(0.5f);
      frame_.clear_lock_after(0.6f);
      // The print keeps the opacity it reached.
      fingerprint_state = print_wait_brush;
      return;
    case print_tape_held:
      lab::return_tool({.tool = tape, .rest = at(tape_rest), .resting = tape_thumb});
      tape_sweep(0.5f);
      frame_.clear_lock_after(0.6f);
      fingerprint_state = print_wait_tape;
      return;
    case print_strip_held:
      // The strip rests itself, shown.
      lab::return_tool({.tool = print_tape, .rest = at(strip_rest)});
      strip_sweep(0.5f);
      frame_.clear_lock_after(0.6f);
      fingerprint_state = print_wait_strip;
      return;
    default:
      return;
  }
}

void fingerprint_game::finger_popup_out(float) {
  // The list names all the nodes build() makes; one added there belongs here too, or it would be
  // left out when the board leaves.
  lab::leave_for_result_page(
      &frame_.layer(), {fingerprint_board, big_knife, blank_print_card, powder_box, brush_thumb,
                        brush_tool, tape_thumb, knife_print, tape, print_tape, print_card});
  frame_.later(2.5f, [] { shell::play("cse_elements.mp3"); });
  frame_.bring_result_page(1.5f, 2.0f);
  if (engine::sprite* icon = frame_.page().fingerprint_icon) {
    icon->run_action(act::sequence(
        act::delay(1.5f),
        act::spawn(act::ease_back_in_out(act::move_to(0.5f, at({870, 625.20f}) + vec2{0, -100})),
                   act::fade_to(1.0f, 255), act::call([] { shell::play("cse_elements.mp3"); }))));
  }
  // The unlock falls between the icon's arrival at 2.0 s and the end of its fade at 2.5 s.
  // fingerprint_state stays at print_result_page, so at_result_page() keeps answering true.
  frame_.clear_lock_after(2.2f);
}
