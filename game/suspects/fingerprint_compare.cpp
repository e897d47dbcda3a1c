// Case 3's fingerprint comparison, played before evidence matching: evidence item 5
// opens a popup with three print panels, each dragged onto its own target; then a
// scan of 6 s shows the match and matching opens. Nothing here can be failed, and
// it is played once.
//
// The nodes are made in every case and wait parked; only case 3 arms the
// comparison (finger_state leaves idle), so elsewhere none of this answers.
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_motion.h"
#include "game/suspects/evidence_screen.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

// One panel: where it stands on the popup, where its own target is, and where the
// hand bobs while it is held (above the target).
struct print_row {
  engine::vec2 panel;
  engine::vec2 target;
  engine::vec2 held_hand;
};
constexpr print_row print_rows[3] = {
    {{219.94f, 536.40f}, {557.97f, 272.40f}, {560.68f, 302.40f}},
    {{219.94f, 375.60f}, {682.37f, 272.40f}, {681.46f, 302.40f}},
    {{219.94f, 208.80f}, {814.87f, 272.40f}, {807.66f, 302.40f}},
};

constexpr engine::vec2 popup_place{512, 384};
constexpr float panel_scale = 0.8f;
// A held panel lies turned and narrowed; its height stays.
constexpr float held_narrowing = 0.4f;
constexpr float held_turn = 90;
constexpr float held_hand_bob = 12;
constexpr int held_z = 5;  // above the popup and the other panels
// The demonstration: panel 1 onto its target.
constexpr engine::vec2 demo_from{223.55f, 583.20f};
constexpr engine::vec2 demo_to{560.68f, 307.20f};

constexpr engine::vec2 ready_text_place{686.87f, 487.20f};
constexpr engine::vec2 scan_start_place{682.37f, 402.00f};
constexpr engine::vec2 scan_place{682.37f, 447.60f};  // the spinner, then the result
constexpr float scan_time = 6;
// One full turn of the spinner.
constexpr float spin_time = 2;
constexpr unsigned spins = 3;

}  // namespace

using shell::put_away;

// --- build ---

void evidence_screen::build_fingerprint_nodes() {
  const float s = design_scale();
  print_popup = shell::add_scaled(this, "match_pop.png", comparison_park);
  for (int j = 1; j <= 3; ++j) {
    print_panel[j] = shell::add_scaled(this, "print_panel.png", comparison_park);
    print_panel[j]->set_scale(s * panel_scale);
  }
  for (int j = 1; j <= 3; ++j) {
    print_target[j] = shell::add_scaled(this, "CloseNormal.png", print_rows[j - 1].target);
    print_target[j]->set_scale(s * panel_scale);
    // Its box counts although it is never shown.
    print_target[j]->set_visible(false);
  }
  print_ready_text = shell::add_scaled(this, "fingerprint_matching_taxt.png", comparison_park);
  print_start = shell::add_scaled(this, "case_3_finger_Start_button.png", comparison_park);
  scan_spinner = shell::add_scaled(this, "loding.png", scan_place);
  scan_spinner->set_visible(false);
  print_result = shell::add_scaled(this, "Match_finger_taxt.png", scan_place);
  print_result->set_visible(false);
}

// --- taps, after every step test; each reads finger_state as it stands ---

void evidence_screen::fingerprint_taps() {
  if (finger_state == finger_code::armed &&
      evidence_item[cast->comparison_item]->bounding_box().contains(touch_point)) {
    print_open();
  }
  if (finger_state == finger_code::choose_panel) print_pick();
  if (finger_state == finger_code::ready_to_scan &&
      print_start->bounding_box().contains(touch_point)) {
    print_scan();
  }
}

void evidence_screen::print_open() {
  shell::later(this, 0, [] { shell::play("ui_popup.mp3"); });
  print_popup->run_action(act::move_to(0.5f, shell::design_point(popup_place)));
  for (int j = 1; j <= 3; ++j) {
    print_panel[j]->run_action(act::move_to(0.5f, shell::design_point(print_rows[j - 1].panel)));
  }
  hand_demo(demo_from, demo_to, 0.5f);
  touch_lock = 1;
  finger_state = finger_code::choose_panel;
  schedule_once(&evidence_screen::touch_manage, 0.8f);
}

// Of two panels under the finger the lower-numbered one is taken.
void evidence_screen::print_pick() {
  for (int j = 1; j <= 3 && finger_state == finger_code::choose_panel; ++j) {
    engine::sprite* panel = print_panel[j];
    if (!panel->bounding_box().contains(touch_point) || panel->opacity() != pick_code::free) {
      continue;
    }
    shell::play("ui_button.mp3");
    hand_bob(print_rows[j - 1].held_hand, held_hand_bob, 0);
    print_held_index = j;
    print_held_start = panel->position();
    panel->set_scale_x(held_narrowing * design_factors().x);
    panel->set_rotation(held_turn);
    panel->set_opacity(pick_code::held);
    finger_state = finger_code::panel_held;
    // Held for the whole drag: the placement or the release clears it.
    touch_lock = 1;
  }
}

void evidence_screen::print_scan() {
  put_away(print_start);
  put_away(print_ready_text);
  scan_spinner->set_visible(true);
  scan_spinner->run_action(act::repeat(act::rotate_to(spin_time, 720), spins));
  scan_sound_for(scan_time);
  print_result->run_action(act::sequence(act::delay(scan_time), act::show()));
  scan_spinner->run_action(act::sequence(act::delay(scan_time), act::hide()));
  schedule_once(&evidence_screen::finger_print_go, scan_time + 0.5f);
  // finger_print_go clears it.
  touch_lock = 1;
  finger_state = finger_code::scanned;
}

void evidence_screen::scan_sound_for(float seconds) {
  scan_sound = platform::audio_engine::instance().play_effect("serchingSound.mp3", true);
  shell::later(this, seconds,
               [this] { platform::audio_engine::instance().stop_effect(scan_sound); });
}

// --- drag and release; the lock keeps out taps only, these act on finger_state ---

void evidence_screen::fingerprint_drag() {
  if (finger_state != finger_code::panel_held) return;
  engine::sprite* panel = print_panel[print_held_index];
  engine::sprite* target = print_target[print_held_index];
  panel->set_local_z(held_z);
  panel->set_position(touch_point);
  if (panel->bounding_box().intersects(target->bounding_box()) &&
      panel->opacity() == pick_code::held) {
    hand_away();
    ++prints_placed;
    // It keeps its turned look on the target.
    panel->run_action(act::move_to(0.5f, target->position()));
    panel->set_opacity(pick_code::placed);
    shell::later(this, 0.5f, [this] { finger_state = finger_code::choose_panel; });
    schedule_once(&evidence_screen::random_find_object_sound, 0.5f);
    schedule_once(&evidence_screen::touch_manage, 0.7f);
    finger_state = finger_code::panel_placed;
  }
  if (prints_placed == 3) {
    prints_placed = 4;
    shell::place_at(print_ready_text, ready_text_place);
    print_ready_text->set_visible(true);
    print_start->set_visible(true);
    shell::place_at(print_start, scan_start_place);
    // Started after the placement's return to choose_panel, so it wins when both
    // fall due.
    shell::later(this, 0.5f, [this] { finger_state = finger_code::ready_to_scan; });
    schedule_once(&evidence_screen::touch_manage, 0.7f);
  }
}

void evidence_screen::fingerprint_release() {
  if (finger_state != finger_code::panel_held) return;
  engine::sprite* panel = print_panel[print_held_index];
  hand_away();
  if (prints_placed == 0) hand_demo(demo_from, demo_to, 0.5f);
  panel->set_local_z(0);
  shell::play("return_tool.mp3");
  panel->run_action(act::ease_back_in_out(act::move_to(0.5f, print_held_start)));
  panel->set_scale(design_scale() * panel_scale);
  panel->set_rotation(0);
  panel->set_opacity(pick_code::free);
  schedule_once(&evidence_screen::touch_manage, 0.6f);
  finger_state = finger_code::choose_panel;
}

// --- the end: the popup leaves and matching opens ---

void evidence_screen::finger_print_go(float) {
  if (!cast) return;
  // Item 5 going to its owner.
  hand_demo(cast->hand.from, cast->hand.to, 1.0f);
  shell::later(this, 0.5f, [] { shell::play("ui_popup.mp3"); });
  const engine::vec2 park = shell::design_point(comparison_park);
  engine::node* leaving[] = {print_popup,    print_panel[1], print_panel[2],
                             print_panel[3], print_result,   scan_spinner};
  for (engine::node* n : leaving) {
    n->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, park)));
  }
  // The comparison's state stays where the scan left it, so it never opens again.
  step = step_code::choose_item;
  schedule_once(&evidence_screen::touch_manage, 1.1f);
}
