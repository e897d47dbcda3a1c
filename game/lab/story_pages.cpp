// Story pages: which button answers under which counters on every run of pages
// but the evidence story's (evidence_hand_over.cpp),
// what the tap puts away, types and schedules, and the scene unlocks they lead to.
// Within one run a tap turns at most one page.
#include <initializer_list>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr const char* button_sound = "ui_button.mp3";
// Where a story picture and the right-hand panel of a page stand.
constexpr engine::vec2 right_panel_place{870, 525.20f};
constexpr engine::vec2 left_panel_place{682.37f, 525.20f};
constexpr engine::vec2 panel_place{512, 115};
constexpr engine::vec2 skip_place{97.35f, 42.00f};
constexpr engine::vec2 next_place{935.66f, 42.00f};
constexpr engine::vec2 off_left{-2000, 0};

}  // namespace

void case_1_autopsy::build_fingerprint_icon() {
  if (scene_no() != 1 || !case_row().result.text ||
      case_row().scene_1_game != clue_game::fingerprint)
    return;
  fingerprint_icon = shell::add_scaled(this, "finger_prinrts.png", {845.52f, 625.20f}, {40, -100});
  fingerprint_icon->set_opacity(0);
}

void case_1_autopsy::build_story_pictures() {
  auto picture = [this](const char* file) {
    engine::sprite* s = shell::add_scaled(this, file, {870, 625.20f}, {40, -100});
    s->set_opacity(0);
    return s;
  };
  story_mobile_picture = picture("Mobile_evi.png");
  story_receipt_picture = picture("receipt_evi.png");
  story_receipt_picture_2 = picture("receipt_evi.png");
}

// --- the opening pages ---

void case_1_autopsy::opening_page_taps() {
  if (opens_on_intro(scene_row())) {
    intro_page_taps();
  } else {
    note_page_taps();
  }
}

void case_1_autopsy::intro_page_taps() {
  const story_page page = frame_.page();
  if (hits(page.skip_button) && story_skip_state == skip_unused) {
    shell::play(button_sound);
    put_away(page.victims_panel);
    put_away(page.autopsy_panel);
    put_away(page.clue_panel_1);
    put_away(page.clue_panel_2);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
    frame_.ask(lab_phase::autopsy_popup_come, next_frame);
    story_skip_state = opening_over;
    story_next_state = intro_over;
    touch_lock = 1;
  } else if (hits(page.next_button) && story_next_state == first_page &&
             page.next_button->opacity() == next_on_first_page) {
    shell::play(button_sound);
    put_away(page.victims_panel);
    put_away(page.autopsy_panel);
    // In scene 4 the two items stand there already: only the text and the sound change.
    frame_.slide_in(page.clue_panel_2, 0.2f, right_panel_place);
    frame_.slide_in(page.clue_panel_1, 1.2f, left_panel_place);
    frame_.put_away(story_label::label_1);
    frame_.start_typing(story_label::label_2);
    schedule_once(&case_1_autopsy::touch_manage, 0.2f);
    page.next_button->set_opacity(next_on_second_page);
    story_next_state = second_page;
    touch_lock = 1;
  } else if (hits(page.next_button) && story_next_state == second_page &&
             page.next_button->opacity() == next_on_second_page) {
    shell::play(button_sound);
    // The popup puts the label and the panels away.
    frame_.stop_typing(story_label::label_2);
    page.next_button->set_opacity(next_on_verdict);
    story_next_state = intro_over;
    story_skip_state = opening_over;
    touch_lock = 1;
    frame_.ask(lab_phase::autopsy_popup_come, next_frame);
  }
}

void case_1_autopsy::note_page_taps() {
  const story_page page = frame_.page();
  if (hits(page.skip_button) && story_skip_state == skip_unused) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    put_away(page.clue_panel_1);
    if (shows_two_items(scene_row())) put_away(page.clue_panel_2);
    note_page_left();
    story_skip_state = opening_over;
    touch_lock = 1;
  } else if (hits(page.next_button) && story_next_state == first_page &&
             page.next_button->opacity() == next_on_first_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    put_away(page.clue_panel_1);
    page.next_button->set_opacity(next_on_second_page);
    note_page_left();
    story_next_state = second_page;
    touch_lock = 1;
  }
}

void case_1_autopsy::note_page_left() {
  if (scene_no() < 4) {
    store_unlock(scene_no() + 1, 0.1f);
  } else if (!has_puzzle(scene_row())) {
    // Without a puzzle in scene 4 (case 2) the evidence story comes at once.
    frame_.ask(lab_phase::evidence_story, 0.1f);
  } else {
    frame_.ask(lab_phase::autopsy_popup_come, next_frame);
  }
}

// --- the assistant's pages and the result page ---

bool case_1_autopsy::on_assistant_pages() const {
  return story_skip_state == assistant_pages &&
         (story_next_state == verdict_page || story_next_state == clue_page);
}

void case_1_autopsy::assistant_page_taps() {
  const story_page page = frame_.page();
  const bool has_game = case_row().scene_1_game != clue_game::none;
  if (hits(page.skip_button) && story_skip_state == assistant_pages) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_3);
    frame_.put_away(story_label::label_4);
    story_skip_state = assistant_skipped;
    // Without a clue game the lab visit ends here, and no popup is asked for.
    if (has_game) {
      frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, next_frame);
    } else {
      store_unlock(2, next_frame);
    }
    touch_lock = 1;
  } else if (hits(page.next_button) && story_next_state == verdict_page &&
             page.next_button->opacity() == next_on_verdict) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_3);
    if (case_row().clue_picture) page.weapon_panel->set_picture(case_row().clue_picture);
    // Without a clue page the popup or the unlock clears the clue line before its
    // first letter.
    if (!case_row().clue_page && has_game)
      frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, next_frame);
    if (!has_game) store_unlock(2, next_frame);
    frame_.start_typing(story_label::label_4);
    schedule_once(&case_1_autopsy::touch_manage, 0.2f);
    page.next_button->set_opacity(next_on_clue);
    story_next_state = clue_page;
    touch_lock = 1;
  } else if (hits(page.next_button) && story_next_state == clue_page &&
             page.next_button->opacity() == next_on_clue) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_4);
    page.next_button->set_opacity(next_on_result);
    story_next_state = clue_over;
    touch_lock = 1;
    frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, next_frame);
  }
}

// Exactly one button answers: next when both earlier pages were left by next,
// skip when one of them was skipped.
void case_1_autopsy::result_page_taps() {
  const story_page page = frame_.page();
  const bool by_next = hits(page.next_button) && story_next_state == clue_over &&
                       page.next_button->opacity() == next_on_result;
  const bool by_skip = !by_next && hits(page.skip_button) && story_skip_state == assistant_skipped;
  if (!by_next && !by_skip) return;
  shell::play(button_sound);
  put_away(fingerprint_icon);
  frame_.put_away(story_label::label_5);
  if (by_next) {
    page.next_button->set_opacity(next_after_result);
    story_next_state = result_over;
  } else {
    story_skip_state = result_skipped;
  }
  touch_lock = 1;
  store_unlock(2, next_frame);
}

void case_1_autopsy::story_page_comes_in(engine::node* plate, engine::vec2 plate_from,
                                         engine::vec2 plate_to, float after) {
  const story_page page = frame_.page();
  struct entry {
    engine::node* n;
    engine::vec2 from, to;
  };
  for (const entry& e :
       {entry{page.story_panel, panel_place, panel_place},
        entry{page.skip_button, skip_place, skip_place},
        entry{page.next_button, next_place, next_place}, entry{plate, plate_from, plate_to}}) {
    e.n->set_visible(true);
    shell::place_at(e.n, e.from, off_left);
    e.n->run_action(
        act::sequence(act::delay(after), act::move_to(0.5f, shell::design_point(e.to))));
  }
}

void case_1_autopsy::bring_result_page(float after, float typing_after) {
  story_page_comes_in(name_tag, {82.93f, 205.20f}, {152.34f, 205.20f}, after);
  frame_.label_text(story_label::label_5)->set_local_z(7);
  lab_girl->set_visible(true);
  shell::place_at(lab_girl, {164.06f, 369.60f}, {-1000, 0});
  lab_girl->run_action(act::sequence(
      act::delay(after),
      act::ease_back_in_out(act::move_to(0.5f, shell::design_point({164.06f, 369.60f})))));
  frame_.start_typing(story_label::label_5, typing_after);
}

// --- the police pages of case 6, scene 4; none of their taps sets the lock ---

void case_1_autopsy::phone_story_taps() {
  const story_page page = frame_.page();
  if (hits(page.skip_button) && phone_story_skip == pages_open) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_12);
    frame_.put_away(story_label::label_13);
    put_away(story_mobile_picture);
    put_away(story_receipt_picture);
    frame_.ask(lab_phase::autopsy_popup_come, next_frame);
    phone_story_skip = pages_skipped;
    phone_state = phone_done;
  } else if (hits(page.next_button) && phone_story_next == first_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
    frame_.put_away(story_label::label_12);
    put_away(story_mobile_picture);
    frame_.slide_in(story_receipt_picture, 0.2f, right_panel_place);
    frame_.start_typing(story_label::label_13);
    schedule_once(&case_1_autopsy::touch_manage, 0.2f);
    phone_story_next = second_page;
  } else if (hits(page.next_button) && phone_story_next == second_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_13);
    put_away(story_receipt_picture);
    frame_.ask(lab_phase::autopsy_popup_come, next_frame);
    phone_story_next = phone_pages_over;
    phone_state = phone_done;
  }
}

// The page has one text only: next ends it as skip does.
void case_1_autopsy::receipt_page_taps() {
  const story_page page = frame_.page();
  const bool by_skip = hits(page.skip_button) && receipt_story_skip == pages_open;
  const bool by_next = !by_skip && hits(page.next_button) && receipt_story_next == pages_open;
  if (!by_skip && !by_next) return;
  shell::play(button_sound);
  frame_.put_away(story_label::label_1);
  frame_.put_away(story_label::label_2);
  frame_.put_away(story_label::label_14);
  put_away(story_receipt_picture_2);
  frame_.ask(lab_phase::evidence_story, 0.1f);
  receipt_state = receipt_done;
  (by_skip ? receipt_story_skip : receipt_story_next) = pages_skipped;
}

void case_1_autopsy::bring_police_page(engine::sprite* picture, story_label text) {
  const story_page page = frame_.page();
  story_page_comes_in(page.police_name_tag, {152.34f, 210.00f}, {152.34f, 210.00f}, 0.5f);
  page.police_sprite->set_visible(true);
  shell::place_at(page.police_sprite, {116.28f, 321.60f}, off_left);
  page.police_sprite->run_action(act::sequence(
      act::delay(1.0f),
      act::ease_back_in_out(act::move_to(0.5f, shell::design_point({116.28f, 321.60f})))));
  frame_.start_typing(text, 1.5f);
  frame_.slide_in(picture, 1.3f, right_panel_place);
}
