// The wallet and licence of case 4, scene 1: the clue game that ends that lab.
//
// A tap pulls the licence half out of the wallet, a second tap takes it, and the
// same touch may drag it straight on to the check sheet. It is placed once the
// card covers either of two points on the sheet; let go before, it slides back
// into the wallet, raised, for another tap. It cannot be failed, and its success
// stores the unlock of scene 2 and leaves for the scene selection.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class wallet_game {
 public:
  // wallet_state, after state_dormant while the wallet arrives.
  static constexpr int wallet_closed = 0;
  static constexpr int licence_out = 1;  // raised out of the pocket
  static constexpr int licence_held = 2;
  static constexpr int licence_placed = 3;

  explicit wallet_game(lab_frame& frame) : frame_(frame) {}

  // Every node, parked, in every scene.
  void build();
  // The game's entry: the clue-test popup's Start asks for it in case 4, scene 1.
  void wallet_come(float);
  // The clue-test popup waits for Start.
  void arm() { wallet_state = lab_frame::game_armed; }

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // What the tests and the player read.
  int state() const { return wallet_state; }
  const engine::sprite* licence() const { return licence_in_wallet; }  // the tap target
  const engine::sprite* sheet() const { return wallet_popup; }

 private:
  void pull_licence();
  void take_licence();

  lab_frame& frame_;
  int wallet_state = lab_frame::state_dormant;
  engine::sprite* wallet_popup = nullptr;  // the check sheet
  engine::sprite* wallet_body = nullptr;
  engine::sprite* licence_in_wallet = nullptr;
  engine::sprite* wallet_front = nullptr;  // drawn over the licence in the pocket
  engine::sprite* licence_card = nullptr;  // the licence that follows the finger

  // One picture of the game: its member, its picture and where it is brought.
  struct wallet_part {
    engine::sprite* wallet_game::*member;
    const char* picture;
    engine::vec2 place;
  };
  static const wallet_part wallet_parts[5];
};
