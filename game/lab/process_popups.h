// Process popups: the board, title, plate and Start button that glide in from the
// lower left before each process, and the Start sections at 255 and 254 of the
// dispatch (the suspect-step section is the evidence story's hand-over).
//
// The Start's opacity is its step: a tap at 255 opens the process of the popup
// and drops it to 254; a tap at 254, once a clue game waits for it, opens the game
// and drops it to 253 (the wallet keeps 254). Scene 4's popup arms the puzzle, so
// both sections may act on one tap. Every later popup of scene 4 retitles the one
// before: the receipt's once the phone's police pages are over, the suspect
// step's once the evidence story is.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

class process_popups {
 public:
  // start_button's opacity.
  static constexpr int start_ready = 255;
  static constexpr int start_pressed = 254;
  static constexpr int start_game_opened = 253;

  explicit process_popups(lab_frame& frame) : frame_(frame) {}

  // Every node parked at (-1024, -512).
  void build();
  // Every popup but the clue test's: the page that led here goes and the popup
  // comes, in scene 4 under the title of what is over.
  void autopsy_popup_come(float);
  // The clue-test popup, which the assistant's pages give way to.
  void bring_clue_test_popup();
  // The popup glides back to (-1024, -512) as its process starts...
  void popup_leaves();
  // ...or, for the blood-group test, the fingerprint game and the wallet, is put
  // away at once.
  void popup_put_away();
  // The clue-test title glides back too (the puzzle of scene 1 opens from it).
  void clue_test_title_leaves();

  // The Start sections of the touch-began handler, each with its gate.
  bool start_ready_answers() const;  // Start at 255
  void start_ready_tap();
  bool start_pressed_answers() const;  // Start at 254, once a clue game waits for it
  void start_pressed_tap();
  // The touch is on the Start, whatever its step (the suspect step's hand-over).
  bool start_hit() const;

  // What the tests and the player read.
  const engine::sprite* board() const { return process_panel; }
  const engine::sprite* title() const { return process_title; }
  const engine::sprite* clue_title() const { return clue_test_title; }
  const engine::sprite* backing() const { return title_backing; }
  const engine::sprite* start() const { return start_button; }

 private:
  // Which popup of scene 4 comes, by what is over.
  void scene_4_popup();
  // The plate and Start move in again under a new title.
  void retitle(const char* title, engine::vec2 start_at);

  lab_frame& frame_;
  engine::sprite* process_panel = nullptr;
  engine::sprite* process_title = nullptr;
  engine::sprite* clue_test_title = nullptr;
  engine::sprite* title_backing = nullptr;
  engine::sprite* start_button = nullptr;
};
