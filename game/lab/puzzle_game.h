// The attach-the-pieces puzzles: the badge, necklace, hat, T-shirt and locket photo.
//
// Three thumbnails on the left are dragged onto their places on the object; only a
// piece's own place takes it, and a piece let go anywhere else glides back. The
// T-shirt of case 4, scene 4, once whole, is dragged on into its evidence box.
// Every node is made in every scene and stays parked where no puzzle runs.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

class puzzle_game {
 public:
  // puzzle_state, after state_dormant and game_armed (the popup waits for Start).
  static constexpr int piece_waiting = 0;
  static constexpr int piece_held = 1;
  static constexpr int piece_snapping = 2;  // a piece glides onto its place
  static constexpr int puzzle_solved = 3;
  static constexpr int tshirt_held = 4;  // the T-shirt on its way to the box
  static constexpr int tshirt_boxed = 5;
  // A thumbnail's opacity: it can be picked only once faded in, and never again
  // once held or placed.
  static constexpr int piece_ready = 255;
  static constexpr int piece_picked = 254;
  // placed_count once the third piece is in.
  static constexpr int puzzle_finished = 4;
  // The held piece rises by this much per move, up to just below the popups.
  static constexpr int held_piece_rise = 5;
  static constexpr int held_piece_top = 99;

  // One puzzle: where it is played, its pictures and its points (puzzle_game.cpp).
  struct puzzle_layout;

  explicit puzzle_game(lab_frame& frame) : frame_(frame) {}

  // Every node, parked, in every scene.
  void build();
  // The game's entry: the popup's Start asks for it in the puzzle scenes.
  void batch_puzzel(float);
  // The popup waits for Start.
  void arm() { puzzle_state = lab_frame::game_armed; }
  // All three pieces in, and the T-shirt not taken up since.
  bool solved() const { return puzzle_state == puzzle_solved; }
  // The T-shirt's sections run in its scene only.
  bool tshirt_puzzle() const;

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // What the tests, the player and the soak read.
  int state() const { return puzzle_state; }
  int placed() const { return placed_count; }
  const engine::sprite* board() const { return puzzle_board; }
  const engine::sprite* thumb(int i) const { return piece_thumbs[i]; }    // 1..3, to be dragged
  const engine::sprite* target(int i) const { return piece_targets[i]; }  // 1..3, in its place
  const engine::sprite* shirt() const { return tshirt_piece; }
  const engine::sprite* box() const { return evidence_box; }

 private:
  void lay_out_puzzle();
  void pick_piece(int index);
  void drag_piece();
  void snap_piece(engine::sprite* thumb, engine::sprite* target);
  void puzzle_done();
  void board_leaves(float after);
  void return_piece();
  void pick_tshirt();
  void drag_tshirt();
  void return_tshirt();

  lab_frame& frame_;
  int puzzle_state = lab_frame::state_dormant;
  // The puzzle of this scene, or null where none is played.
  const puzzle_layout* puzzle = nullptr;

  engine::sprite* puzzle_board = nullptr;
  engine::sprite* thumbs_box = nullptr;
  engine::sprite* evidence_box = nullptr;
  engine::sprite* puzzle_outline = nullptr;
  engine::sprite* piece_thumbs[4] = {};   // 1..3
  engine::sprite* piece_targets[4] = {};  // 1..3, each piece in its place
  engine::sprite* tshirt_piece = nullptr;
  int held_piece = 0;
  int placed_count = 0;
  engine::vec2 held_home;  // where the held thumbnail was picked
};
