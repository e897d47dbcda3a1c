// The suspects and the step machine around the evidence: the briefing, the two
// profiles, the second Start, the arrest, Guilty and the closing tap.
#include <utility>
#include <vector>

#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_motion.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"

namespace act = engine::act;
namespace at = suspect_layout;
using shell::put_away;
using suspect_motion::slide_and_fade;

// --- build ---

void evidence_screen::build_suspects() {
  // Both portraits are made suspect_off outside their places, the left one on the left and the
  // right one on the right, and slide in together after one second.
  left_suspect =
      shell::add_scaled(this, cast->left.portrait, at::left_suspect, {-at::suspect_off, 0});
  left_suspect->run_action(
      act::sequence(act::delay(1), act::move_to(0.5f, shell::design_point(at::left_suspect))));

  // The drop is part of both the starting point and the target, so the right portrait slides
  // level. With it in only one of them the slide would slant.
  const engine::vec2 right_lowered{0, -cast->right_portrait_drop};
  right_suspect = shell::add_scaled(this, cast->right.portrait, at::right_suspect,
                                    engine::vec2{at::suspect_off, 0} + right_lowered);
  right_suspect->run_action(act::sequence(
      act::delay(1), act::move_to(0.5f, shell::design_point(at::right_suspect, right_lowered))));
}

void evidence_screen::build_evidence_bar() {
  evidence_panel =
      shell::add_scaled(this, "match_evidence_panel.png", at::evidence_bar, at::evidence_bar_wait);
  // The sound waits the same 0.3 s as the bar, so it is heard as the bar starts to move; change
  // the two together.
  shell::later(this, 0.3f, [] { shell::play("ui_popup.mp3"); });
  evidence_panel->run_action(
      act::sequence(act::delay(0.3f), act::move_to(0.5f, shell::design_point(at::evidence_bar))));
}

void evidence_screen::build_briefing() {
  briefing_popup =
      shell::add_scaled(this, "police_pop1.png", at::briefing_popup, at::briefing_away);
  start_button = shell::add_scaled(this, "police_Start.png", at::start_button, at::briefing_away);
  shell::later(this, 2.6f, [] { shell::play("mm_pinpop.mp3"); });
  briefing_comes_in(2.6f);

  const engine::vec2 arrows[] = {at::left_arrow, at::right_arrow};
  for (int i = 1; i <= 2; ++i) {
    engine::sprite* arrow = shell::add_scaled(this, "point.png", arrows[i - 1]);
    arrow->set_visible(false);
    // The bob runs from the build on, while the arrow is still hidden, so briefing_test has only
    // to show it.
    shell::bob_forever(arrow, shell::design_point(arrows[i - 1], {0, -at::arrow_bob}),
                       shell::design_point(arrows[i - 1], {0, at::arrow_bob}), 0.5f);
    suspect_arrow[i] = arrow;
  }
}

void evidence_screen::build_cards() {
  left_card = shell::add_scaled(this, cast->left.profile_card, at::left_card, at::left_card_wait);
  right_card =
      shell::add_scaled(this, cast->right.profile_card, at::right_card, at::right_card_wait);
  left_card->set_opacity(0);
  right_card->set_opacity(0);

  hand = shell::add_scaled(this, "point.png", at::hand_rest, {}, at::hand_z);
  hand->set_visible(false);

  // The match cards share the places and waiting offsets of the profile cards, which lets
  // second_start_test send them back with the same values.
  left_match_card =
      shell::add_scaled(this, cast->left.match_card, at::left_card, at::left_card_wait);
  right_match_card =
      shell::add_scaled(this, cast->right.match_card, at::right_card, at::right_card_wait);
  left_match_card->set_opacity(0);
  right_match_card->set_opacity(0);
}

void evidence_screen::build_arrest_buttons() {
  arrest_button[1] = shell::add_scaled(this, "Arrest.png", at::left_arrest, at::button_wait);
  arrest_button[2] = shell::add_scaled(this, "Arrest.png", at::right_arrest, at::button_wait);
  arrest_button[1]->set_opacity(0);
  arrest_button[2]->set_opacity(0);
}

// --- briefing and profiles ---

void evidence_screen::briefing_comes_in(float wait) {
  // The popup and its Start are separate nodes. Equal waits and durations keep the button on the
  // popup as they travel.
  briefing_popup->run_action(
      act::sequence(act::delay(wait), act::move_to(0.5f, shell::design_point(at::briefing_popup))));
  start_button->run_action(
      act::sequence(act::delay(wait), act::move_to(0.5f, shell::design_point(at::start_button))));
}

void evidence_screen::briefing_leaves() {
  briefing_popup->run_action(
      act::move_to(0.5f, shell::design_point(at::briefing_popup, at::briefing_away)));
  start_button->run_action(
      act::move_to(0.5f, shell::design_point(at::start_button, at::briefing_away)));
}

void evidence_screen::briefing_test() {
  // The step is checked by onTouchBegan; here only the button's present position counts, so Start
  // can't be hit while it waits off-screen. The profile tests sit in the other branch there, so
  // this tap can't open a profile as well.
  if (!start_button->bounding_box().contains(touch_point)) return;
  shell::play("mm_pinpop.mp3");
  briefing_leaves();
  for (int i = 1; i <= 2; ++i)
    suspect_arrow[i]->run_action(act::sequence(act::delay(0.6f), act::show()));
  // The arrows show at 0.6 s and the lock lasts until 0.7 s, so a suspect can't be tapped before
  // its arrow is there.
  touch_lock = 1;
  schedule_once(&evidence_screen::touch_manage, 0.7f);
  step = step_code::profiles;
}

// A suspect answers while its arrow shows, so its profile opens once.
void evidence_screen::profile_test(engine::sprite* suspect, int arrow, engine::sprite* card,
                                   engine::vec2 place) {
  if (!suspect->bounding_box().contains(touch_point) || !suspect_arrow[arrow]->visible()) return;
  // On the second profile this reaches 2, and onTouchBegan calls start_matching within the same
  // touch, when the card has only begun to slide.
  profiles_seen += 1;
  suspect_arrow[arrow]->stop_all_actions();
  put_away(suspect_arrow[arrow]);
  shell::play("ui_suspectinfo.mp3");
  card->run_action(act::move_to(0.5f, shell::design_point(place)));
  card->run_action(act::fade_to(1.0f, 255));
  touch_lock = 1;
  schedule_once(&evidence_screen::touch_manage, 0.7f);
  step = step_code::profile_opening;
  // The step is back at 0.5 s, before the lock ends at 0.7 s. After the second profile this change
  // still falls due, so a step that start_matching wants to last has to be set no earlier than
  // this one.
  step_later(0.5f, step_code::profiles);
}

// --- after the fifth placement ---

void evidence_screen::second_start_test() {
  if (!start_button->bounding_box().contains(touch_point)) return;
  shell::play("ui_button.mp3");
  briefing_leaves();
  shell::later(this, 0.6f, [] { shell::play("cse_elements.mp3"); });
  arrest_button[1]->run_action(
      slide_and_fade(0.6f, 0.5f, shell::design_point(at::left_arrest), 1.0f, faded_in));
  arrest_button[2]->run_action(
      slide_and_fade(0.6f, 0.5f, shell::design_point(at::right_arrest), 1.0f, faded_in));
  left_match_card->run_action(
      slide_and_fade(0.6f, 1.0f, shell::design_point(at::left_card, at::left_card_wait), 0.5f, 0));
  right_match_card->run_action(slide_and_fade(
      0.6f, 1.0f, shell::design_point(at::right_card, at::right_card_wait), 0.5f, 0));
  // The buttons are fully opaque at 0.6 + 1.0 = 1.6 s, and the lock holds until 2.0 s. The new
  // step applies at once, so onTouchBegan runs arrest_test on this very tap; the buttons' opacity,
  // still below 255, is what turns it down.
  touch_lock = 1;
  schedule_once(&evidence_screen::touch_manage, 2.0f);
  step = step_code::arrest_choice;
}

// --- the arrest ---

void evidence_screen::arrest_test(int button) {
  // onTouchBegan calls this for both buttons without looking at the step. Once the first call has
  // arrested someone the step is verdict, so the second call returns here and one tap can't arrest
  // both.
  if (step != step_code::arrest_choice) return;
  engine::sprite* b = arrest_button[button];
  if (!b->bounding_box().contains(touch_point) || !b->visible() || b->opacity() != faded_in) return;
  shell::play("ui_button.mp3");
  arrest(button == 1 ? suspect_side::left : suspect_side::right);
}

void evidence_screen::arrest(suspect_side side) {
  // right_one means that the arrested suspect is the killer, not that it is the right-hand one. In
  // the else-if below it stands for a correct arrest of the right-hand suspect.
  const bool right_one = side == cast->killer;
  if (side == suspect_side::left) {
    shell::play("cse_elements.mp3");
    arrest_button[1]->run_action(
        act::spawn(act::move_to(1.0f, shell::design_point(at::left_arrest, at::button_wait)),
                   act::fade_to(0.5f, 0)));
    // The move is relative, so the right portrait leaves at its lowered height without the drop
    // being added again.
    right_suspect->run_action(act::move_by(1.0f, {at::suspect_off, 0}));
    put_away(arrest_button[2]);
    // The arrested suspect steps forward at 1.2 s, once the other one's exit of 1.0 s is over.
    const engine::vec2 stepped = shell::design_point(at::left_suspect, {at::arrested_step, 0});
    left_suspect->run_action(act::sequence(act::delay(1.2f), act::move_to(1.0f, stepped)));
  } else if (right_one) {
    left_suspect->run_action(act::move_by(1.0f, {-at::suspect_off, 0}));
    put_away(arrest_button[1]);
    shell::play("cse_elements.mp3");
    arrest_button[2]->run_action(
        act::spawn(act::move_to(1.0f, shell::design_point(at::right_arrest, at::button_wait)),
                   act::fade_to(0.5f, 0)));
  }

  if (right_one) {
    // Stored at the tap, so leaving before the story keeps the next case open.
    if (cast->unlocks_case != 0) store_case_unlock(cast->unlocks_case);
    restore_key_evidence();
    // The evidence waits 2.5 s and fades for 1.0 s, so it is complete at 3.5 s. The blink starts
    // at 3.6 s; sooner, it would switch visibility while the pictures are still coming in.
    schedule_once(&evidence_screen::glow_object, 3.6f);
  } else {
    schedule_once(&evidence_screen::level_fail, 0.01f);
  }
  // The verdict clears the lock after a right arrest; after a wrong one the popup's
  // button builds a new screen.
  touch_lock = 1;
  // Set after a wrong arrest too. guilty_test, which onTouchBegan runs next in this touch, then
  // finds the Guilty button still transparent and does nothing.
  step = step_code::verdict;
}

// The key evidence (case 6: its three glow pictures) comes back into slots 1 to 3.
void evidence_screen::restore_key_evidence() {
  // Clears what matching left on the node, then starts it hidden at slot_lead from its slot. With
  // show false it moves and fades unseen, and first appears in the blink of glow_object, which
  // ends shown: 3.6 + 0.5 = 4.1 s after the arrest.
  auto bring_in = [](engine::sprite* n, int slot, bool show) {
    n->stop_all_actions();
    n->set_scale(design_scale());
    n->set_visible(false);
    shell::place_at(n, at::slot(slot), at::slot_lead);
    std::vector<engine::action_ptr> steps;
    steps.push_back(act::delay(2.5f));
    if (show) steps.push_back(act::show());
    steps.push_back(act::spawn(act::move_to(0.5f, shell::design_point(at::slot(slot))),
                               act::fade_to(1.0f, 255)));
    n->run_action(act::sequence(std::move(steps)));
  };

  // The glows exist only if the case's row has a glow_format, so a row that sets glows_take_slots
  // needs one as well. All five items are hidden here, and glow_object later reuses item 3 for the
  // lone picture.
  if (cast->verdict.glows_take_slots) {
    for (int i = 1; i <= 5; ++i) {
      evidence_item[i]->stop_all_actions();
      evidence_item[i]->set_visible(false);
    }
    for (int k = 1; k <= 3; ++k) bring_in(glow[k], k, true);
    return;
  }
  for (int k = 1; k <= 3; ++k)
    bring_in(evidence_item[cast->key_items[k - 1]], k, cast->key_items_shown);
}

// --- Guilty and the closing tap ---

void evidence_screen::guilty_test() {
  if (!guilty_button->bounding_box().contains(touch_point) || guilty_button->opacity() != faded_in)
    return;
  shell::play("ui_button.mp3");
  // The story starts from a timer just after this touch. closing_test still runs in this touch,
  // but skip and next are parked off-screen, so it can't match.
  schedule_once(&evidence_screen::police_good_job_story, 0.01f);
  put_away(guilty_button);
  // The story clears it.
  touch_lock = 1;
  step = step_code::closing_story;
}

void evidence_screen::closing_test() {
  if (!skip_button->bounding_box().contains(touch_point) &&
      !next_button->bounding_box().contains(touch_point))
    return;
  // Tested before the selectors are touched, so a tap that comes while the shell is already
  // leaving changes no progress.
  if (shell::leaving()) return;
  // The next case is the one to play; after the last case they stay as they are.
  const int closed = cast->case_number;
  if (closed < case_count) {
    // Closing case 3, for example, sets selectors 1 to 3 to 0 and selector 4 to 1. The 4 that
    // opened this screen is cleared with them, so case_being_closed no longer finds this case. The
    // check against case_count keeps closed + 1 within the cases.
    for (int c = 1; c <= closed; ++c) case_selector(c) = 0;
    case_selector(closed + 1) = 1;
  }
  if (closed == 1) hint_pointer = 1;
  engine::director::instance().replace_scene(scenes::level_screen());
  touch_lock = 1;
  step = step_code::leaving;
}
