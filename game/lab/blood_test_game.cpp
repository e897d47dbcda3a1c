/*
 * Plays the blood-group test as a state machine held in blood_test_state. The dropper fills three
 * wells, each of three sticks adds a reagent to its own well, and the mixer stirs all three before
 * the result is shown. taps() picks a tool up, drag() moves it and notices when it reaches a well,
 * and release() sends it back if it reached none. Opacity 0 on a well's sprite means that its step
 * is still to be done. Follow-up states are set by timers, and the touch lock is timed to end just
 * after them.
 */
#include "game/lab/blood_test_game.h"

#include <array>
#include <string>
#include <vector>

#include "game/lab/lab_tools.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"
#include "platform/engine/particles.h"

namespace act = engine::act;
using lab::at;
using lab::overlaps;

namespace {

using engine::vec2;

// One well: its build points and pictures, and where each stage's tool and hand
// stand over it.
struct blood_well {
  vec2 drop;
  vec2 reagent;
  vec2 reaction;  // also the stir target's place
  const char* reaction_picture;
  std::array<const char*, 5> reaction_frames;
  // The held tool jumps to this point when its drop is accepted, wherever the finger was, so the
  // animation starts from the same spot each time.
  vec2 dropper_over;
  vec2 stick_over;
  vec2 drop_pointer;
  vec2 stick_pointer;
  vec2 stir_pointer;
  // The stick is set here first, then runs through the three points of stir_path, five times over.
  vec2 stir_start;
  std::array<vec2, 3> stir_path;
  vec2 particle;
  vec2 mark;
  const char* mark_picture;
};

// Row order is well order. In each row the last animation frame is also reaction_picture, so the
// animation ends on the picture the sprite was built with.
constexpr std::array<blood_well, 3> wells{{
    {{567.72f, 265.00f},
     {548.79f, 265.00f},
     {556.00f, 263.80f},
     "anti_a_anim_5.png",
     {"anti_a_anim_1.png", "anti_a_anim_2.png", "anti_a_anim_3.png", "anti_a_anim_4.png",
      "anti_a_anim_5.png"},
     {567.72f, 347.80f},
     {548.79f, 344.20f},
     {570.42f, 309.40f},
     {555.42f, 309.40f},
     {563.42f, 309.40f},
     {586.65f, 322.60f},
     {{{569.52f, 317.80f}, {586.65f, 310.60f}, {586.65f, 326.20f}}},
     {558.87f, 272.40f},
     {556.00f, 315.40f},
     "False.png"},
    {{656.96f, 265.00f},
     {640.73f, 265.00f},
     {647.94f, 273.40f},
     "anti_b_anim_7.png",
     {"anti_b_anim_1.png", "anti_b_anim_2.png", "anti_b_anim_4.png", "anti_b_anim_5.png",
      "anti_b_anim_7.png"},
     {656.06f, 347.80f},
     {639.83f, 344.20f},
     {657.86f, 309.40f},
     {642.86f, 309.40f},
     {650.86f, 309.40f},
     {674.08f, 322.60f},
     {{{655.15f, 320.20f}, {672.28f, 311.80f}, {673.18f, 329.80f}}},
     {645.41f, 270.00f},
     {644.34f, 316.60f},
     "true.png"},
    {{746.20f, 265.00f},
     {728.17f, 265.00f},
     {735.38f, 268.60f},
     "anti_d_dot_anim_5.png",
     {"anti_d_dot_anim_1.png", "anti_d_dot_anim_2.png", "anti_d_dot_anim_3.png",
      "anti_d_dot_anim_4.png", "anti_d_dot_anim_5.png"},
     {748.00f, 347.80f},
     {728.17f, 344.20f},
     {744.39f, 309.40f},
     {729.39f, 309.40f},
     {737.39f, 309.40f},
     {762.42f, 323.80f},
     {{{744.39f, 315.40f}, {764.23f, 310.60f}, {770.54f, 322.60f}}},
     {737.35f, 270.00f},
     {733.58f, 316.60f},
     "False.png"},
}};
// Wells are counted from 1 in the game and from 0 in the table: well_row(3) reads wells[2]. The
// index is not checked, so k must be 1 to 3.
const blood_well& well_row(int k) { return wells[k - 1]; }

// Where the three hands stand over the wells in one stage.
constexpr std::array<vec2, 3> well_points(vec2 blood_well::*point) {
  // Takes the same field from every row. With drop_pointer, for example, it gives the points whose
  // x are 570.42, 657.86 and 744.39.
  return {wells[0].*point, wells[1].*point, wells[2].*point};
}

// The four tools: 1..3 the reagent sticks, 4 the dropper.
struct blood_tool {
  // Where the thumb stands, transparent, before the popup slides it to rest; the first goes from x
  // 127.58 to 177.58.
  vec2 thumb_build;
  vec2 rest;  // of the thumb, and of the held copy until it is dragged
  vec2 held_build;
};

constexpr std::array<blood_tool, 4> tools{{
    {{127.58f, 313.20f}, {177.58f, 313.20f}, {177.58f, 313.20f}},
    {{262.79f, 313.20f}, {352.45f, 313.20f}, {312.79f, 313.20f}},
    {{127.58f, 190.80f}, {177.58f, 190.80f}, {177.58f, 190.80f}},
    {{262.79f, 190.80f}, {352.45f, 190.80f}, {312.79f, 190.80f}},
}};
// Centres of the hidden touch areas for the three sticks, kept apart from the thumbs so that the
// area can be larger than, and offset from, the picture.
constexpr std::array<vec2, 3> stick_pick_places{
    {{153.24f, 307.20f}, {328.11f, 307.20f}, {153.24f, 178.80f}}};
// The marks are made over wells 1, 3 and 2, in that order.
constexpr std::array<int, 3> mark_order{1, 3, 2};

constexpr vec2 board_place{512, 384};
constexpr vec2 card_place{238.87f, 493.20f};
constexpr vec2 dropper_hand{353.35f, 261.60f};
constexpr vec2 stick_demo_from{178.48f, 376.80f};
constexpr vec2 stick_demo_to{563.21f, 303.40f};
// Let go of a stick before any reagent: the demo starts off its path, and ends lower.
constexpr vec2 stick_retry_hand{158.48f, 401.80f};
constexpr vec2 stick_retry_to{583.21f, 278.40f};
constexpr vec2 mixer_hand{926.65f, 346.80f};
constexpr vec2 mixer_rest{914.93f, 253.20f};
constexpr vec2 mixer_arrival{944.93f, 253.20f};
constexpr vec2 mixer_leaving{924.93f, 253.20f};
// Added to the touch point to place the hit area below the finger, so the lower part of the tool
// is what meets a well. A touch at y 400 tests around y 320. The offset is added as it is, without
// the design-space conversion.
constexpr vec2 dropper_probe{0, -80};
constexpr vec2 mixer_probe{-10, -50};
constexpr float well_dip = 10;
constexpr float stick_dip = 15;

// Equal to the 1.9 s wait and 0.5 s return in send_tool_home(). If either changes, this must
// follow, or the next tool could be taken while the last is still on its way.
constexpr float tool_busy = 2.4f;  // a drop or reagent until the next tool answers
// Covers the mixer's whole run: 5 rounds of 3 moves at 0.2 s make 3.0 s, then a 0.2 s pause and a
// 0.5 s return, 3.7 s in all.
constexpr float stir_busy = 3.7f;

}  // namespace

void blood_test_game::build() {
  const float s = design_scale();
  auto add = [this](const char* picture, vec2 design, int z = 0) {
    return shell::add_scaled(&frame_.layer(), picture, design, {}, z);
  };
  auto transparent = [&](const char* picture, vec2 design) {
    engine::sprite* n = add(picture, design);
    n->set_opacity(0);
    return n;
  };
  auto hidden = [&](const char* picture, vec2 design, float factor, int z = 0) {
    engine::sprite* n = add(picture, design, z);
    // Replaces the scale set by add_scaled(), so factor is relative to the design scale.
    n->set_scale(s * factor);
    n->set_visible(false);
    return n;
  };

  blood_board = hidden("pop_blood_test.png", board_place, 1);
  blood_group_blank = add("_.png", card_place);
  // Scaled to nothing rather than hidden, because it is brought in by growing to full size.
  blood_group_blank->set_scale(0);
  for (int i = 1; i <= 4; ++i)
    tool_thumbs[i] =
        transparent(engine::format("thume_anti_stick_%d.png", i).c_str(), tools[i - 1].thumb_build);
  // Transparent at first, and drag() takes that opacity of 0 as a well with no blood yet. Giving
  // these sprites any other starting opacity would stop the wells from accepting a drop.
  for (int k = 1; k <= 3; ++k) blood_drops[k] = transparent("anti_dot_4.png", well_row(k).drop);
  for (int k = 1; k <= 3; ++k)
    reagent_drops[k] =
        transparent(engine::format("anti_dot_%d.png", k).c_str(), well_row(k).reagent);
  for (int i = 1; i <= 4; ++i)
    held_tools[i] =
        hidden(engine::format("use_stick_%d.png", i).c_str(), tools[i - 1].held_build, 1);
  // Placed by each stage.
  for (int k = 1; k <= 3; ++k) well_pointers[k] = hidden("point.png", {}, 1);
  // Never shown: this sprite only lends its box to the overlap tests and is moved along with the
  // tool in drag().
  tool_hit_area = hidden("CloseNormal.png", {526.42f, 96.00f}, 0.5f, 5);
  dropper_pick_area = hidden("CloseNormal.png", {328.11f, 178.80f}, 1.7f, 5);
  for (int i = 1; i <= 3; ++i)
    stick_pick_areas[i] = hidden("CloseNormal.png", stick_pick_places[i - 1], 1.9f);
  for (int k = 1; k <= 3; ++k)
    reaction_sprites[k] = transparent(well_row(k).reaction_picture, well_row(k).reaction);
  for (int k = 1; k <= 3; ++k) mix_areas[k] = hidden("CloseNormal.png", well_row(k).reaction, 0.8f);
  mixing_stick = transparent("mixing_stick.png", {808.82f, 328.80f});
  for (int k : mark_order) well_marks[k] = hidden(well_row(k).mark_picture, well_row(k).mark, 1);
  blood_group_card = add("B+.png", card_place);
  blood_group_card->set_scale(0);
}

void blood_test_game::blood_popup_come(float) {
  // Calls off the request for the bench's arrival, so that this game opens in its place.
  frame_.cancel(lab_phase::autopsy_progress);
  frame_.put_away_popup();
  frame_.later(0.3f, [] { shell::play("cse_elements.mp3"); });
  lab::pointer_bob(frame_.hand(), at(dropper_hand), 2.0f);
  blood_board->set_visible(true);
  lab::pop_in(blood_group_blank, design_scale(), blood_group_blank->position());
  for (int i = 1; i <= 4; ++i) {
    // The held copy is still hidden but makes the same move, so it already waits at its thumb's
    // place when the tool is picked up.
    for (engine::sprite* n : {tool_thumbs[i], held_tools[i]})
      n->run_action(act::sequence(
          act::delay(1.5f),
          act::spawn(act::move_to(0.3f, at(tools[i - 1].rest)), act::fade_to(0.5f, 255))));
  }
  frame_.clear_lock_after(2.1f);
}

// --- the three stages ---

void blood_test_game::taps() {
  if (blood_test_state == blood_wait_dropper && frame_.hits(dropper_pick_area)) {
    place_well_pointers(well_points(&blood_well::drop_pointer));
    // Only wells still without blood get a moving hand; after a drop in well 2, the hands appear
    // over 1 and 3.
    for (int k = 1; k <= 3; ++k)
      if (blood_drops[k]->opacity() == 0) dip_well_pointer(k, well_dip);
    lab::take_tool(frame_.hand(), tool_thumbs[dropper], held_tools[dropper]);
    blood_test_state = blood_dropper_held;
    frame_.lock_touch();
    return;
  }
  if (blood_test_state == blood_wait_stick) {
    for (int i = 1; i <= 3; ++i) {
      // A stick that has given its reagent carries the stick_used opacity and is passed over, so
      // each can be used once.
      if (!frame_.hits(stick_pick_areas[i]) || tool_thumbs[i]->opacity() != stick_unused) continue;
      lab::take_tool(frame_.hand(), tool_thumbs[i], held_tools[i]);
      // Remembered because drag(), reagent_given() and release() all have to know which stick is
      // in the hand.
      chosen_stick = i;
      place_well_pointers(well_points(&blood_well::stick_pointer));
      bool reagent_left = false;
      for (int k = 1; k <= 3; ++k) reagent_left |= reagent_drops[k]->opacity() == 0;
      // One hand only, over the chosen stick's own well, since no other well will accept it.
      if (reagent_left) dip_well_pointer(i, stick_dip);
      blood_test_state = blood_stick_held;
      frame_.lock_touch();
      return;
    }
    return;
  }
  if (blood_test_state == blood_wait_mixer && frame_.hits(mixing_stick)) {
    lab::take_tool(frame_.hand(), mixing_stick);
    place_well_pointers(well_points(&blood_well::stir_pointer));
    for (int k = 1; k <= 3; ++k)
      if (reaction_sprites[k]->opacity() == 0) dip_well_pointer(k, well_dip);
    blood_test_state = blood_mixer_held;
    frame_.lock_touch();
  }
}

void blood_test_game::drag() {
  if (blood_test_state == blood_dropper_held) {
    held_tools[dropper]->set_position(frame_.touch_point());
    tool_hit_area->set_position(frame_.touch_point() + dropper_probe);
    tool_hit_area->set_scale(design_scale() * 0.5f);
    // Every well is tested on every move; the third drop ends the stage.
    for (int k = 1; k <= 3; ++k) {
      if (overlaps(tool_hit_area, blood_drops[k]) && blood_drops[k]->opacity() == 0)
        blood_drop_given(k);
      if (drops_done == 3) {
        // The loop goes on after the third drop, so the count must stop being 3 at once. If that
        // drop fell in well 1, the passes for wells 2 and 3 would otherwise end the stage twice
        // more.
        drops_done = stage_over;
        lab::pointer_demo(frame_.hand(), at(stick_demo_from), at(stick_demo_to), tool_busy);
        // After the step that sets the dropper's state back, so the stage ends here.
        frame_.later(tool_busy, [this] { blood_test_state = blood_wait_stick; });
        frame_.clear_lock_after(2.5f);
      }
    }
    return;
  }
  if (blood_test_state == blood_stick_held) {
    held_tools[chosen_stick]->set_position(frame_.touch_point());
    tool_hit_area->set_position(frame_.touch_point() + dropper_probe);
    // A stick answers only over its own well.
    engine::sprite* own = reagent_drops[chosen_stick];
    // reagent_given() leaves blood_stick_held before it returns, so the next move cannot give the
    // same reagent again while it is still transparent.
    if (overlaps(tool_hit_area, own) && own->opacity() == 0) reagent_given();
    return;
  }
  if (blood_test_state == blood_mixer_held) {
    mixing_stick->set_position(frame_.touch_point());
    tool_hit_area->set_position(frame_.touch_point() + mixer_probe);
    for (int k = 1; k <= 3; ++k) {
      if (overlaps(tool_hit_area, mix_areas[k]) && reaction_sprites[k]->opacity() == 0)
        well_stirred(k);
      if (mixes_done == 3) {
        // Changed at once for the same reason as drops_done, so that the ending is scheduled a
        // single time.
        mixes_done = stage_over;
        blood_test_over();
      }
    }
  }
}

void blood_test_game::blood_drop_given(int k) {
  stop_well_pointers();
  ++drops_done;
  // The count has already been raised, so after the third drop the hand is not sent back to the
  // dropper; drag() starts the stick demo instead.
  if (drops_done != 3) lab::pointer_bob(frame_.hand(), at(dropper_hand), tool_busy);
  shell::play("bubble_pop.mp3");
  frame_.later(0.7f, [] { shell::play("ui_mouseover.mp3"); });
  engine::sprite* held = held_tools[dropper];
  held->set_position(at(well_row(k).dropper_over));
  // A hop on the spot: no shift, 20 high, and over in 0.5 s, well before the dropper leaves for
  // home at 1.9 s.
  held->run_action(act::jump_by(0.5f, {0, 0}, 20, 1));
  blood_drops[k]->run_action(act::sequence(act::delay(0.7f), act::fade_to(1.0f, 255)));
  send_tool_home(dropper);
  frame_.clear_lock_after(2.5f);
  frame_.later(tool_busy, [this] { blood_test_state = blood_wait_dropper; });
  // Must change right away, not with the timer. The drop stays at opacity 0 for another 0.7 s, and
  // while the dropper counted as held each further move would give it again.
  blood_test_state = blood_drop_busy;
}

void blood_test_game::reagent_given() {
  const int i = chosen_stick;
  ++sticks_done;
  shell::play("bubble_pop.mp3");
  frame_.later(0.7f, [] { shell::play("ui_mouseover.mp3"); });
  stop_well_pointers();
  held_tools[i]->set_position(at(well_row(i).stick_over));
  held_tools[i]->run_action(act::jump_by(0.5f, {0, 0}, 20, 1));
  reagent_drops[i]->run_action(act::sequence(act::delay(0.7f), act::fade_to(1.0f, 255)));
  send_tool_home(i);
  // Set now although the thumb is only shown again when the held copy is home; it then appears
  // already marked as used.
  tool_thumbs[i]->set_opacity(stick_used);
  frame_.clear_lock_after(2.5f);
  frame_.later(tool_busy, [this] { blood_test_state = blood_wait_stick; });
  // Busy: the lock keeps taps out until the state is back at blood_wait_stick.
  blood_test_state = blood_wait_mixer;
  if (sticks_done != 3) return;

  sticks_done = stage_over;
  // The mixer is still transparent, so this jump is not seen. It then slides 30 to the left, from
  // x 944.93 to its rest at 914.93, while fading in.
  mixing_stick->set_position(at(mixer_arrival));
  mixing_stick->run_action(act::sequence(
      act::delay(3.0f), act::spawn(act::fade_to(0.8f, 255), act::move_to(0.5f, at(mixer_rest)),
                                   act::call([] { shell::play("cse_profileswap.mp3"); }))));
  lab::pointer_dip(frame_.hand(), at(mixer_hand), 3.5f, well_dip);
  // After the step that sets blood_wait_stick, so the stage ends here.
  frame_.later(tool_busy, [this] { blood_test_state = blood_wait_mixer; });
  // The mixer waits 3.0 s and fades in for 0.8 s, so it is fully there at 3.8 s, before touches
  // are let through.
  frame_.clear_lock_after(4.0f);
}

void blood_test_game::well_stirred(int k) {
  const blood_well& w = well_row(k);
  ++mixes_done;
  auto made = engine::particle_system::create("indication_particle.plist");
  made->set_duration(-1);
  made->set_scale(design_scale() * 0.3f);
  made->set_visible(false);
  // The layer takes over the particle system, and sparkle is the pointer used for the rest of the
  // method.
  engine::particle_system* sparkle = frame_.layer().add_child(std::move(made), 10);
  stop_well_pointers();
  frame_.later(1.0f, [] { shell::play("db_fill.mp3"); });

  mixing_stick->set_position(at(w.stir_start));
  std::vector<engine::action_ptr> path;
  for (vec2 p : w.stir_path) path.push_back(act::move_to(0.2f, at(p)));
  // The path is built once and repeated five times; the last move takes the stick back to rest, so
  // no separate return is needed after a stir.
  mixing_stick->run_action(act::sequence(
      act::repeat(act::sequence(std::move(path)), 5), act::delay(0.2f),
      act::call([] { shell::play("mg_findsame_scan.mp3"); }), act::move_to(0.5f, at(mixer_rest))));

  std::vector<std::string> frames(w.reaction_frames.begin(), w.reaction_frames.end());
  reaction_sprites[k]->run_action(
      act::spawn(act::animate(std::move(frames), 0.6f), act::fade_to(3.0f, 255)));
  // Both dots fade out while the reaction fades in over the same 3 s. Their opacity goes back to
  // 0, which no longer marks an empty well because the state never returns to the earlier stages.
  blood_drops[k]->run_action(act::fade_to(3.0f, 0));
  reagent_drops[k]->run_action(act::fade_to(3.0f, 0));

  sparkle->set_position(at(w.particle));
  // Waits until the reaction is fully visible at 3.0 s, then shows for half a second.
  sparkle->run_action(act::sequence(act::delay(3.0f), act::show(), act::delay(0.5f), act::hide()));
  if (mixes_done != 3) lab::pointer_dip(frame_.hand(), at(mixer_hand), stir_busy, well_dip);
  frame_.later(stir_busy, [this] { blood_test_state = blood_wait_mixer; });
  frame_.clear_lock_after(3.8f);
  blood_test_state = blood_stir_busy;
}

void blood_test_game::blood_test_over() {
  // Runs beside the third stir, which was started just before. That stir is done at 3.7 s, so a
  // wait of 4.0 s keeps the two from moving the stick at the same time.
  mixing_stick->run_action(act::sequence(
      act::delay(4.0f), act::spawn(act::move_to(0.8f, at(mixer_leaving)), act::fade_to(0.5f, 0))));
  frame_.later(4.8f, [] { shell::play("cse_positivefb.mp3"); });
  for (int k = 1; k <= 3; ++k)
    well_marks[k]->run_action(act::sequence(act::delay(5.0f), act::show()));
  // The blank card shrinks away from 5.0 to 5.5 s, and the result card grows in the same place
  // from 5.5 s on.
  blood_group_blank->run_action(act::sequence(
      act::delay(5.0f), act::spawn(act::scale_to(0.5f, 0), act::jump_by(0.5f, {0, 0}, 20, 1))));
  lab::pop_in(blood_group_card, design_scale(), blood_group_card->position(), 5.5f);
  // After the step that sets blood_wait_mixer, so the game ends on its result.
  frame_.later(stir_busy, [this] { blood_test_state = blood_result_page; });
  frame_.schedule_once(this, &blood_test_game::blood_result, 8.0f);
}

void blood_test_game::release() {
  // Acts only while a tool is in the hand. Once a well has accepted it the state is a busy or
  // waiting one, so lifting the finger then does not disturb the tool's own way home.
  switch (blood_test_state) {
    case blood_dropper_held:
      lab::pointer_bob(frame_.hand(), at(dropper_hand), 0.5f);
      stop_well_pointers();
      lab::return_tool({.tool = held_tools[dropper],
                        .rest = tool_thumbs[dropper]->position(),
                        .resting = tool_thumbs[dropper]});
      frame_.clear_lock_after(0.6f);
      blood_test_state = blood_wait_dropper;
      break;
    case blood_stick_held:
      stop_well_pointers();
      // Only until the first reagent is given does the hand show the way again.
      if (sticks_done == 0)
        lab::pointer_demo(frame_.hand(), at(stick_retry_hand), at(stick_demo_from),
                          at(stick_retry_to), 0.5f);
      // The held copy goes back to where its thumb stands. No count or well has changed, so the
      // same stick can be picked up again.
      lab::return_tool({.tool = held_tools[chosen_stick],
                        .rest = tool_thumbs[chosen_stick]->position(),
                        .resting = tool_thumbs[chosen_stick]});
      frame_.clear_lock_after(0.6f);
      blood_test_state = blood_wait_stick;
      break;
    case blood_mixer_held:
      stop_well_pointers();
      lab::pointer_dip(frame_.hand(), at(mixer_hand), 0.5f, well_dip);
      // The mixer has no thumb: the one sprite is both the resting and the held tool, so only its
      // place is given.
      lab::return_tool({.tool = mixing_stick, .rest = at(mixer_rest)});
      frame_.clear_lock_after(0.6f);
      blood_test_state = blood_wait_mixer;
      break;
    default:
      break;
  }
}

void blood_test_game::blood_result(float) {
  // The blood and reagent dots, the blank card and the mixer are not in the list, because by now
  // they have been faded out or shrunk to nothing.
  std::vector<engine::node*> leaving{blood_board, blood_group_card};
  for (int k = 1; k <= 3; ++k) leaving.push_back(well_marks[k]);
  for (int i = 1; i <= 4; ++i) leaving.push_back(tool_thumbs[i]);
  for (int k = 1; k <= 3; ++k) leaving.push_back(reaction_sprites[k]);
  lab::leave_for_result_page(&frame_.layer(), leaving);
  frame_.later(1.0f, [this] { frame_.page().blur_background->set_picture("lab_bg.png"); });
  frame_.later(2.5f, [] { shell::play("cse_elements.mp3"); });
  frame_.bring_result_page(2.5f, 2.7f);
  frame_.clear_lock_after(3.1f);
}

// --- the hands over the wells and the tools going home ---

void blood_test_game::place_well_pointers(const std::array<vec2, 3>& design_points) {
  // Only moves the hands. They stay hidden until dip_well_pointer() picks one, so a stage can
  // place all three and show just those it needs.
  for (int k = 1; k <= 3; ++k) well_pointers[k]->set_position(at(design_points[k - 1]));
}

void blood_test_game::dip_well_pointer(int k, float amount) {
  // Ends a dip that may still be running, so that two never move the same hand at once.
  well_pointers[k]->stop_all_actions();
  well_pointers[k]->set_visible(true);
  lab::dip(well_pointers[k], amount);
}

void blood_test_game::stop_well_pointers() {
  // Covers all three wells without asking which hands are moving, so callers need not keep track.
  for (int k = 1; k <= 3; ++k) lab::stop_pointer(well_pointers[k]);
}

void blood_test_game::send_tool_home(int i) {
  engine::sprite* thumb = tool_thumbs[i];
  // The held copy hides on arrival at 1.9 + 0.5 = 2.4 s, the moment the thumb is shown, so one
  // seems to turn into the other.
  held_tools[i]->run_action(
      act::sequence(act::delay(1.9f), act::move_to(0.5f, thumb->position()), act::hide()));
  thumb->run_action(act::sequence(act::delay(tool_busy), act::show()));
}
