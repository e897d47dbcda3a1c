// The phone unlock of case 6, scene 4: spray the locked phone until the owner's
// smudged pattern shows, watch it blink away, then draw it from memory through
// seven dots in a fixed order. The unlock leads to the officer's two pages, whose
// end asks for the receipt popup.
//
// The spray's progress is the smudges' opacity, so it survives a release; the
// pattern's progress is lost on every release. The mist tells whether a spray has
// reached the phone: the spray's first move over it shows the mist and starts the
// looping sound and the can's two-frame animation, once; later moves only carry
// the can and darken the smudges, until the release or the end hides the mist.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"
#include "platform/engine/particles.h"

class phone_game {
 public:
  // phone_state, after state_dormant while the popup waits.
  static constexpr int phone_ready = 0;  // the phone shown, the can at rest
  static constexpr int spraying = 1;
  static constexpr int smudges_shown = 2;  // waiting for dot 1
  static constexpr int drawing_pattern = 3;
  static constexpr int phone_police_pages = 4;  // the officer's pages answer
  static constexpr int phone_done = 5;          // their end: the receipt comes next
  static constexpr int pattern_dot_count = 7;

  explicit phone_game(lab_frame& frame) : frame_(frame) {}

  // Every node, parked, in every scene.
  void build();
  // The game's entry: the popup's Start asks for it in case 6, scene 4.
  void unlock_the_phone(float);
  // The game's end: its nodes put aside and the officer's pages brought.
  void mobile_police_story(float);

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // The officer's pages answer (the frame's dispatch).
  bool at_police_pages() const { return phone_state == phone_police_pages; }
  // The officer's pages are over: the popup brings the receipt.
  bool done() const { return phone_state == phone_done; }
  void set_done() { phone_state = phone_done; }
  // The receipt has opened: the phone answers no more.
  void close() { phone_state = lab_frame::state_dormant; }

  // What the tests, the player and the soak read.
  int state() const { return phone_state; }
  int progress() const { return pattern_progress; }      // the last dot reached
  unsigned spray_effect() const { return spray_sound; }  // the looping spray's id
  const engine::sprite* popup() const { return phone_popup; }
  const engine::sprite* body() const { return phone_body; }  // the spray's target
  const engine::sprite* lock_screen() const { return phone_lock_picture; }
  const engine::sprite* grid() const { return dot_grid; }
  const engine::sprite* smudges() const { return spray_pattern; }
  const engine::sprite* caption() const { return pattern_caption; }
  const engine::sprite* can() const { return spray_can; }
  const engine::particle_system* mist() const { return spray_particle; }
  const engine::sprite* probe() const { return pattern_probe; }
  const engine::sprite* dot(int k) const { return pattern_dot[k]; }  // 1..7
  const engine::draw_node* lines() const { return pattern_lines; }
  const engine::draw_node* trail() const { return pattern_trail; }
  const engine::sprite* chat() const { return chat_screen; }
  const engine::sprite* chat_mark() const { return chat_circle; }

 private:
  void spray_pick();
  void spray_move();
  void spray_finished();
  void spray_release();
  void dot_pulse(engine::sprite* dot);  // between 0.9 and 1.1 of its size, forever
  void first_dot_tap();
  void pattern_move();
  void dot_reached(int n);
  void pattern_release();

  lab_frame& frame_;
  int phone_state = lab_frame::state_dormant;
  engine::sprite* phone_popup = nullptr;
  engine::sprite* phone_body = nullptr;          // the spray's target
  engine::sprite* phone_lock_picture = nullptr;  // "phone_unlock.png" once drawn
  engine::sprite* dot_grid = nullptr;
  engine::sprite* spray_pattern = nullptr;  // its opacity is the spray's progress
  engine::sprite* pattern_caption = nullptr;
  engine::sprite* spray_can = nullptr;
  engine::particle_system* spray_particle = nullptr;        // shown while a spray mists the phone
  engine::sprite* pattern_probe = nullptr;                  // never shown; follows the finger
  engine::sprite* pattern_dot[pattern_dot_count + 1] = {};  // 1..7, in the pattern's order
  engine::draw_node* pattern_lines = nullptr;               // between the dots reached
  engine::draw_node* pattern_trail = nullptr;  // from the last dot reached to the finger
  engine::sprite* chat_screen = nullptr;
  engine::sprite* chat_circle = nullptr;
  unsigned spray_sound = 0;  // the looping spray's effect id
  int pattern_progress = 0;  // the last dot reached; 0 while none is held

  // A picture that glides in once the popup has left, 0.5 s after the opening.
  struct phone_piece {
    engine::sprite* phone_game::*node;
    engine::vec2 place;
  };
  static const phone_piece gliding_pieces[6];
};
