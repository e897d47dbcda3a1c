// Case 5's footprint comparison, played before evidence matching: evidence item 1
// opens an intro popup; its Start brings two footprint thumbnails and the reference.
// Either footprint dropped on the reference brings in the scanning tablet, and a
// tap on it scans for 4.8 s. Thumbnail 2 matches the reference and opens matching;
// thumbnail 1 is a mismatch and the player chooses again, as often as it takes.
//
// The nodes are made in every case and wait parked; only case 5 arms the
// comparison (foot_state 0), so elsewhere the thumbnails stay out of reach.
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"

namespace act = engine::act;

namespace {

// The intro popup.
constexpr engine::vec2 intro_popup_place{512, 384};
constexpr engine::vec2 weapon_place{348.85f, 330.00f};
constexpr engine::vec2 title_place{689.58f, 598.80f};
constexpr engine::vec2 back_text_place{686.87f, 572.40f};
constexpr engine::vec2 start_place{676.96f, 547.20f};

// The comparison popup: thumbnails 1 and 2 on the left, the reference on the right,
// where the tablet also comes in from 2000 units to its right.
constexpr engine::vec2 popup_place{512, 384};
constexpr engine::vec2 thumb_places[3] = {{}, {211.83f, 470.40f}, {211.83f, 235.20f}};
constexpr engine::vec2 reference_place{670.65f, 375.60f};
constexpr engine::vec2 tablet_wait{2000, 0};
// The scan line runs up, back, down and back, four times.
constexpr engine::vec2 scan_line_stops[4] = {
    {670.65f, 585.60f}, {670.65f, 375.60f}, {669.75f, 170.40f}, {670.65f, 375.60f}};
constexpr float scan_line_leg = 0.3f;
constexpr unsigned scan_line_runs = 4;
constexpr float scan_time = scan_line_leg * 4 * scan_line_runs;  // 4.8 s

// The reference shows footprint 2.
constexpr int matching_footprint = 2;

// The demonstration: thumbnail 1 onto the reference.
constexpr engine::vec2 demo_from{211.83f, 546.00f};
constexpr engine::vec2 demo_to{678.76f, 482.40f};
// Over the tablet while it waits for its tap.
constexpr engine::vec2 tablet_hand{550.76f, 576.00f};
constexpr float tablet_hand_bob = 10;
// After a match the hand shows item 1's drag once the popup has gone.
constexpr float match_demo_delay = 7;

// A node of a popup and where it stands when the popup is in.
struct popup_part {
  engine::node* node;
  engine::vec2 place;
};
// Each part waits, then moves 0.5 s to its place.
void move_in(std::initializer_list<popup_part> parts, float wait) {
  for (const popup_part& part : parts) {
    part.node->run_action(
        act::sequence(act::delay(wait), act::move_to(0.5f, shell::design_point(part.place))));
  }
}

}  // namespace

// --- build ---

void evidence_screen::build_footprint_nodes() {
  foot_intro_popup = shell::add_scaled(this, "case_5_prosess_pop.png", comparison_park);
  foot_weapon = shell::add_scaled(this, "kill_weapon.png", comparison_park);
  foot_back_text = shell::add_scaled(this, "back_text.png", comparison_park);
  foot_title = shell::add_scaled(this, "Match_Footprint.png", comparison_park);
  foot_start = shell::add_scaled(this, "Start_button.png", comparison_park);
  foot_popup = shell::add_scaled(this, "Fooot_match_pop.png", comparison_park);
  foot_reference_back = shell::add_scaled(this, "print_back.png", comparison_park);
  foot_reference = shell::add_scaled(this, "foot_print_use_2.png", comparison_park);
  for (int k = 1; k <= 2; ++k) {
    foot_thumb_back[k] = shell::add_scaled(this, "back_thum_print.png", comparison_park);
  }
  for (int k = 1; k <= 2; ++k) {
    foot_thumb[k] =
        shell::add_scaled(this, engine::format("foot_print_thumb_%d.png", k), comparison_park);
  }
  for (int k = 1; k <= 2; ++k) {
    foot_drag[k] =
        shell::add_scaled(this, engine::format("foot_print_use_%d.png", k), comparison_park);
    foot_drag[k]->set_visible(false);
  }
  scan_tablet = shell::add_scaled(this, "tab.png", reference_place, tablet_wait);
  scan_lines = shell::add_scaled(this, "tab_lines.png", reference_place, tablet_wait);
  scan_result = shell::add_scaled(this, "Miss_Match...png", reference_place, tablet_wait);
  scan_result->set_visible(false);
}

// --- taps, after the fingerprint's; each reads foot_state as it stands ---

void evidence_screen::footprint_taps() {
  if (foot_state == foot_code::armed &&
      evidence_item[cast->comparison_item]->bounding_box().contains(touch_point)) {
    foot_open();
  }
  if (foot_state == foot_code::intro && foot_start->bounding_box().contains(touch_point)) {
    foot_start_tap();
  }
  if (foot_state == foot_code::choose_thumbnail) foot_pick();
  if (foot_state == foot_code::dropped && scan_tablet->bounding_box().contains(touch_point)) {
    tablet_tap();
  }
}

void evidence_screen::foot_open() {
  hand_away();
  schedule_once(&evidence_screen::foot_print_come, 0.1f);
  foot_state = foot_code::intro;
  touch_lock = 1;
}

void evidence_screen::foot_print_come(float) {
  shell::later(this, 0.3f, [] { shell::play("ui_popup.mp3"); });
  move_in({{foot_intro_popup, intro_popup_place},
           {foot_weapon, weapon_place},
           {foot_title, title_place},
           {foot_back_text, back_text_place},
           {foot_start, start_place}},
          0.2f);
  schedule_once(&evidence_screen::touch_manage, 1.1f);
}

void evidence_screen::foot_start_tap() {
  hand_demo(demo_from, demo_to, 1.5f);
  shell::later(this, 0.1f, [] { shell::play("ui_popup.mp3"); });
  const engine::vec2 park = shell::design_point(comparison_park);
  for (engine::node* n : {foot_weapon, foot_intro_popup, foot_title, foot_back_text, foot_start}) {
    n->run_action(act::move_to(0.5f, park));
  }
  shell::later(this, 1, [] { shell::play("ui_popup.mp3"); });
  move_in({{foot_popup, popup_place},
           {foot_thumb_back[1], thumb_places[1]},
           {foot_thumb_back[2], thumb_places[2]},
           {foot_thumb[1], thumb_places[1]},
           {foot_thumb[2], thumb_places[2]},
           {foot_drag[1], thumb_places[1]},
           {foot_drag[2], thumb_places[2]},
           {foot_reference_back, reference_place},
           {foot_reference, reference_place}},
          1);
  schedule_once(&evidence_screen::touch_manage, 1.6f);
  foot_state = foot_code::choose_thumbnail;
  touch_lock = 1;
}

// Neither opacity nor visibility counts: after a mismatch the empty place of
// thumbnail 1 still gives its footprint again.
void evidence_screen::foot_pick() {
  for (int k = 1; k <= 2 && foot_state == foot_code::choose_thumbnail; ++k) {
    engine::sprite* thumb = foot_thumb[k];
    if (!thumb->bounding_box().contains(touch_point)) continue;
    hand_away();
    foot_held_index = k;
    foot_held_start = thumb->position();
    thumb->set_opacity(pick_code::held);
    thumb->set_visible(false);
    foot_drag[k]->set_visible(true);
    foot_drag[k]->set_position(thumb->position());
    foot_state = foot_code::footprint_held;
    // Held for the whole drag: the drop's tablet or the release clears it.
    touch_lock = 1;
  }
}

void evidence_screen::tablet_tap() {
  scan_sound_for(scan_time);
  std::vector<engine::action_ptr> legs;
  for (engine::vec2 stop : scan_line_stops) {
    legs.push_back(act::move_to(scan_line_leg, shell::design_point(stop)));
  }
  scan_lines->run_action(act::repeat(act::sequence(std::move(legs)), scan_line_runs));

  const bool match = foot_held_index == matching_footprint;
  if (match) {
    hand_demo(cast->hand.from, cast->hand.to, match_demo_delay);
  } else {
    hand_away();
  }
  foot_drag[foot_held_index]->run_action(act::sequence(act::delay(scan_time), act::hide()));
  // Hidden again first: a second scan after a mismatch shows its verdict afresh.
  scan_result->set_visible(false);
  if (match) scan_result->set_picture("Matched...png");
  shell::place_at(scan_result, reference_place);
  scan_lines->run_action(act::sequence(act::delay(scan_time), act::hide()));
  scan_result->run_action(act::sequence(act::delay(scan_time), act::show()));
  schedule_once(&evidence_screen::tab_go, 6);
  if (match) {
    schedule_once(&evidence_screen::foot_print_go, 6.5f);
  } else {
    schedule_once(&evidence_screen::touch_manage, 6.7f);
    shell::later(this, 6.6f, [this] { foot_state = foot_code::choose_thumbnail; });
  }
  foot_state = foot_code::scanning;
  touch_lock = 1;
}

// --- drag and release; the lock keeps out taps only, these act on foot_state ---

void evidence_screen::footprint_drag() {
  if (foot_state != foot_code::footprint_held) return;
  engine::sprite* footprint = foot_drag[foot_held_index];
  footprint->set_position(touch_point);
  // Either footprint is taken; only the scan tells them apart.
  if (footprint->bounding_box().intersects(foot_reference->bounding_box())) {
    ++foot_placed;
    footprint->run_action(act::move_to(0.5f, foot_reference->position()));
    footprint->set_opacity(pick_code::placed);
    schedule_once(&evidence_screen::tab_come, 0.6f);
    schedule_once(&evidence_screen::random_find_object_sound, 0.5f);
    foot_state = foot_code::dropped;
  }
}

void evidence_screen::footprint_release() {
  if (foot_state != foot_code::footprint_held) return;
  if (foot_placed == 0) hand_demo(demo_from, demo_to, 0.5f);
  shell::play("return_tool.mp3");
  foot_drag[foot_held_index]->run_action(
      act::sequence(act::ease_back_in_out(act::move_to(0.5f, foot_held_start)), act::hide()));
  engine::sprite* thumb = foot_thumb[foot_held_index];
  thumb->run_action(act::sequence(act::delay(0.5f), act::show()));
  thumb->set_opacity(pick_code::free);
  schedule_once(&evidence_screen::touch_manage, 0.6f);
  foot_state = foot_code::choose_thumbnail;
}

// --- the tablet ---

void evidence_screen::tab_come(float) {
  hand_bob(tablet_hand, tablet_hand_bob, 0.5f);
  shell::later(this, 0, [] { shell::play("ui_popup.mp3"); });
  scan_lines->set_visible(true);
  const engine::vec2 in = shell::design_point(reference_place);
  scan_tablet->run_action(act::move_to(0.5f, in));
  scan_lines->run_action(act::move_to(0.5f, in));
  schedule_once(&evidence_screen::touch_manage, 0.6f);
}

void evidence_screen::tab_go(float) {
  const engine::vec2 out = shell::design_point(reference_place, tablet_wait);
  scan_result->run_action(act::move_to(0.5f, out));
  shell::later(this, 0, [] { shell::play("ui_popup.mp3"); });
  scan_tablet->run_action(act::move_to(0.5f, out));
  scan_lines->run_action(act::move_to(0.5f, out));
}

// --- the end after a match: the popup leaves and matching opens ---

void evidence_screen::foot_print_go(float) {
  shell::later(this, 0, [] { shell::play("ui_popup.mp3"); });
  const engine::vec2 park = shell::design_point(comparison_park);
  for (engine::node* n :
       {foot_popup, foot_thumb_back[1], foot_thumb_back[2], foot_thumb[1], foot_thumb[2],
        foot_drag[1], foot_drag[2], foot_reference_back, foot_reference}) {
    n->run_action(act::move_to(0.5f, park));
  }
  // The comparison's state stays where the scan left it, so it never opens again.
  step = step_code::choose_item;
  schedule_once(&evidence_screen::touch_manage, 1.0f);
}
