// The blood-group test of case 1, scene 1: a drop of blood into each of three
// wells, each well's own reagent, a stir of each, and the B+ card. Nothing can be
// failed: a tool let go before its target glides back.
//
// Its rules:
// - The clue-test popup's Start opens the game in its own tap (the dropper waits),
//   and that tap is not also the game's first; the board comes a frame later.
// - A stick let go away from its well shows the hand's demonstration again only
//   while no reagent has been given.
// - The probe under a dragged tool is also the fingerprint brush's (tool_probe).
#pragma once

#include <array>

#include "game/lab/lab_frame.h"
#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

class blood_test_game {
 public:
  // blood_test_state in the game, after game_armed. The busy values keep drags
  // and releases out while a tool works.
  static constexpr int blood_wait_dropper = 1;
  static constexpr int blood_dropper_held = 2;
  static constexpr int blood_drop_busy = 3;
  static constexpr int blood_wait_stick = 4;
  static constexpr int blood_stick_held = 5;
  static constexpr int blood_wait_mixer = 6;  // also busy for 2.4 s after a reagent
  static constexpr int blood_mixer_held = 7;
  static constexpr int blood_stir_busy = 8;
  static constexpr int blood_result_page = 9;  // the third well stirred
  // A reagent stick's opacity at rest.
  static constexpr int stick_unused = 255;
  static constexpr int stick_used = 253;
  // drops_done, sticks_done and mixes_done once their stage is over, so that no
  // later move can end it twice.
  static constexpr int stage_over = 4;
  static constexpr int dropper = 4;  // tool_thumbs and held_tools index; 1..3 the sticks

  explicit blood_test_game(lab_frame& frame) : frame_(frame) {}

  // Every node, hidden, transparent or shrunk to nothing, in every scene.
  void build();
  // The game's entry: the clue-test popup's Start asks for it in case 1, scene 1.
  void blood_popup_come(float);
  // 8 s after the third stir: the board leaves and the result page comes.
  void blood_result(float);
  // The clue-test popup waits for Start.
  void arm() { blood_test_state = lab_frame::game_armed; }
  // The popup's Start tapped: the dropper waits from this tap on.
  void open() { blood_test_state = blood_wait_dropper; }
  // The result page answers (the frame's dispatch asks).
  bool at_result_page() const { return blood_test_state == blood_result_page; }
  // The probe under a dragged tool, moved by whichever game drags one.
  engine::sprite* tool_probe() const { return tool_hit_area; }

  // The sections of the screen's touch handlers.
  void taps();
  void drag();
  void release();

  // What the tests, the player and the soak read. Wells 1..3, tools 1..4.
  int state() const { return blood_test_state; }
  int drop_count() const { return drops_done; }
  int reagent_count() const { return sticks_done; }
  int stir_count() const { return mixes_done; }
  const engine::sprite* board() const { return blood_board; }
  const engine::sprite* blank_card() const { return blood_group_blank; }
  const engine::sprite* card() const { return blood_group_card; }  // B+
  const engine::sprite* thumb(int tool) const { return tool_thumbs[tool]; }
  const engine::sprite* held_tool(int tool) const { return held_tools[tool]; }
  const engine::sprite* drop(int well) const { return blood_drops[well]; }
  const engine::sprite* reagent(int well) const { return reagent_drops[well]; }
  const engine::sprite* reaction(int well) const { return reaction_sprites[well]; }
  const engine::sprite* mark(int well) const { return well_marks[well]; }
  const engine::sprite* well_pointer(int well) const { return well_pointers[well]; }
  // Where a finger takes the dropper, a stick, and where the mixer stirs a well.
  const engine::sprite* dropper_area() const { return dropper_pick_area; }
  const engine::sprite* stick_area(int stick) const { return stick_pick_areas[stick]; }
  const engine::sprite* mix_area(int well) const { return mix_areas[well]; }
  const engine::sprite* mixer() const { return mixing_stick; }

 private:
  void blood_drop_given(int well);
  void reagent_given();
  void well_stirred(int well);
  void blood_test_over();
  // The three hands over the wells, placed at a stage's points; one dips.
  void place_well_pointers(const std::array<engine::vec2, 3>& design_points);
  void dip_well_pointer(int well, float amount);
  void stop_well_pointers();
  // A tool that did its work goes home: after 1.9 s it glides to its thumb and
  // hides, and the thumb shows at 2.4 s.
  void send_tool_home(int tool);

  lab_frame& frame_;
  int blood_test_state = lab_frame::state_dormant;
  // Arrays indexed from 1: wells 1..3, tools 1..4.
  engine::sprite* blood_board = nullptr;
  engine::sprite* blood_group_blank = nullptr;
  engine::sprite* tool_thumbs[5] = {};
  engine::sprite* blood_drops[4] = {};
  engine::sprite* reagent_drops[4] = {};
  engine::sprite* held_tools[5] = {};
  engine::sprite* well_pointers[4] = {};
  engine::sprite* tool_hit_area = nullptr;  // the probe under a dragged tool (also the print's)
  engine::sprite* dropper_pick_area = nullptr;
  engine::sprite* stick_pick_areas[4] = {};
  engine::sprite* reaction_sprites[4] = {};
  engine::sprite* mix_areas[4] = {};
  engine::sprite* mixing_stick = nullptr;
  engine::sprite* well_marks[4] = {};
  engine::sprite* blood_group_card = nullptr;
  int drops_done = 0;
  int chosen_stick = 0;
  int sticks_done = 0;
  int mixes_done = 0;
};
