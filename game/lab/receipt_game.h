// The receipt reveal of case 6, scene 4, after the phone: drip a liquid from the
// dropper onto the damaged receipt, let the stain spread, then lay the tab on it to
// bring out the full text. The officer's page follows and hands over to the
// evidence story.
//
// The game's progress is its state alone: a tool let go before its target goes
// back to its thumb, and nothing else changes.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

class receipt_game {
 public:
  // receipt_state, after state_dormant and game_armed (the popup waits for Start).
  static constexpr int receipt_ready = 0;  // the receipt shown, the dropper at rest
  static constexpr int dropper_in_hand = 1;
  static constexpr int liquid_poured = 2;  // the tab at rest
  static constexpr int tab_in_hand = 3;
  static constexpr int receipt_police_page = 4;  // the officer's page answers
  static constexpr int receipt_done = 5;         // its end: the evidence story comes next

  explicit receipt_game(lab_frame& frame) : frame_(frame) {}

  // Every node, parked, in every scene.
  void build();
  // The game's entry: the receipt popup's Start asks for it once the phone is done.
  void check_the_bill(float);
  // The game's end: its nodes put away and the officer's page brought.
  void receipt_police_story(float);
  // The receipt popup waits for Start.
  void arm() { receipt_state = lab_frame::game_armed; }

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // The officer's page answers (the frame's dispatch).
  bool at_police_page() const { return receipt_state == receipt_police_page; }
  // The officer's page is over.
  void set_done() { receipt_state = receipt_done; }

  // What the tests, the player and the soak read.
  int state() const { return receipt_state; }
  const engine::sprite* popup() const { return receipt_popup; }
  const engine::sprite* paper() const { return receipt_paper; }  // the tab's target
  const engine::sprite* damaged_print() const { return damaged_text; }
  const engine::sprite* full_print() const { return full_text; }
  const engine::sprite* stain() const { return wet_area; }  // the dropper's target
  const engine::sprite* dropper_at_rest() const { return liquid_thumb; }
  const engine::sprite* dropper() const { return liquid_dropper; }
  const engine::sprite* tab_at_rest() const { return tab_thumb; }
  const engine::sprite* tab() const { return tab_tool; }

 private:
  void dropper_pick();
  void dropper_move();
  void dropper_release();
  void tab_pick();
  void tab_move();
  void tab_release();

  lab_frame& frame_;
  int receipt_state = lab_frame::state_dormant;
  engine::sprite* receipt_popup = nullptr;
  engine::sprite* receipt_paper = nullptr;  // the tab's target
  engine::sprite* damaged_text = nullptr;
  engine::sprite* full_text = nullptr;  // faded in by the tab
  engine::sprite* wet_area = nullptr;   // the dropper's target, faded in by the liquid
  engine::sprite* liquid_drop = nullptr;
  engine::sprite* liquid_thumb = nullptr;    // the dropper at rest
  engine::sprite* liquid_dropper = nullptr;  // the dropper in the hand
  engine::sprite* tab_thumb = nullptr;       // the tab at rest
  engine::sprite* tab_tool = nullptr;        // the tab in the hand

  // One picture of the game: its member, its picture and where the opening glides it.
  struct receipt_piece {
    engine::sprite* receipt_game::*node;
    const char* picture;
    engine::vec2 place;
  };
  static const receipt_piece receipt_pieces[10];
};
