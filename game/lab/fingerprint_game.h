// Fingerprint powder and tape, the clue game of case 3, scene 1: brush powder
// over the knife until the print shows, stick the tape on it, lift it, and drag
// the lifted strip onto the print card. A tool let go early glides back; the
// brushing keeps the progress it made.
//
// Its rules:
// - The clue-test popup's Start arms nothing itself: the board's phase, a frame
//   later, opens the brush's wait.
// - The brush works through the probe under a dragged tool, which the blood-group
//   test makes (lab_frame::tool_probe).
// - The looping brush sound starts paused with each pick, plays from the first
//   move over the print on, and stops when the brush goes back or the print shows.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class fingerprint_game {
 public:
  // fingerprint_state in the game, after game_armed.
  static constexpr int print_wait_brush = 1;
  static constexpr int print_brush_held = 2;
  static constexpr int print_wait_tape = 3;
  static constexpr int print_tape_held = 4;
  static constexpr int print_tape_stuck = 5;
  static constexpr int print_wait_strip = 6;
  static constexpr int print_strip_held = 7;
  static constexpr int print_result_page = 8;  // the strip placed on the card
  // knife_print's opacity is the brushing progress: one a move over it.
  static constexpr int print_found_at = 245;

  explicit fingerprint_game(lab_frame& frame) : frame_(frame) {}

  // Every node, hidden, transparent or far to the left, in every scene.
  void build();
  // The game's entry: the clue-test popup's Start asks for it in case 3, scene 1.
  void finger_popup_come(float);
  // 1 s after the strip is placed: the board leaves and the result page comes.
  void finger_popup_out(float);
  // The clue-test popup waits for Start.
  void arm() { fingerprint_state = lab_frame::game_armed; }
  // The result page answers (the frame's dispatch asks).
  bool at_result_page() const { return fingerprint_state == print_result_page; }

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // What the tests, the player and the soak read.
  int state() const { return fingerprint_state; }
  unsigned brush_sound() const { return brush_sound_id; }  // the last pick's effect id
  const engine::sprite* board() const { return fingerprint_board; }
  const engine::sprite* knife() const { return big_knife; }
  const engine::sprite* blank_card() const { return blank_print_card; }
  const engine::sprite* powder() const { return powder_box; }
  const engine::sprite* brush_at_rest() const { return brush_thumb; }
  const engine::sprite* tape_at_rest() const { return tape_thumb; }
  const engine::sprite* held_brush() const { return brush_tool; }
  const engine::sprite* held_tape() const { return tape; }
  const engine::sprite* print() const { return knife_print; }
  const engine::sprite* strip() const { return print_tape; }
  const engine::sprite* card() const { return print_card; }  // shown once the strip is placed

 private:
  void print_found();
  void tape_lifted();
  // The hand's sweeps: brush to knife, tape to print, strip to card.
  void brush_sweep(float delay);
  void tape_sweep(float delay);
  void strip_sweep(float delay);

  lab_frame& frame_;
  int fingerprint_state = lab_frame::state_dormant;
  engine::sprite* fingerprint_board = nullptr;
  engine::sprite* blank_print_card = nullptr;
  engine::sprite* powder_box = nullptr;  // a tap on it takes the brush too
  engine::sprite* brush_thumb = nullptr;
  engine::sprite* tape_thumb = nullptr;
  engine::sprite* big_knife = nullptr;
  engine::sprite* knife_print = nullptr;
  engine::sprite* tape = nullptr;
  engine::sprite* brush_tool = nullptr;
  engine::sprite* print_tape = nullptr;  // placed by its lower-left corner
  engine::sprite* print_card = nullptr;
  unsigned brush_sound_id = 0;  // the looping brush sound while the brush is in the hand
};
