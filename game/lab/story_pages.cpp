/*
 * Turns taps on the skip and next buttons into page changes, and brings in the pages that games
 * and popups ask for. Each run of pages keeps one counter for skip and one for next; a tap counts
 * only if the button is hit and its counter has the expected value, and it then moves a counter so
 * that the same branch does not answer twice. On the scene's own pages the next button's opacity
 * must match as well. A tap that leaves a page clears its texts and pictures, then starts the next
 * page's or asks the frame for a later phase or a scene unlock.
 */
#include "game/lab/story_pages.h"

#include <initializer_list>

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

void story_pages::build_fingerprint_icon() {
  // Without a result text there is no result page to carry the icon, so the pointer stays null
  // there, as it does for other games and scenes.
  if (frame_.scene_no() != 1 || !frame_.case_row().result.text ||
      frame_.case_row().scene_1_game != clue_game::fingerprint)
    return;
  fingerprint_icon =
      shell::add_scaled(&frame_.layer(), "finger_prinrts.png", {845.52f, 625.20f}, {40, -100});
  fingerprint_icon->set_opacity(0);
}

void story_pages::build_story_pictures() {
  // The pictures start transparent; slide_in is what later moves them into place and fades them to
  // 255.
  auto picture = [this](const char* file) {
    engine::sprite* s = shell::add_scaled(&frame_.layer(), file, {870, 625.20f}, {40, -100});
    s->set_opacity(0);
    return s;
  };
  story_mobile_picture = picture("Mobile_evi.png");
  story_receipt_picture = picture("receipt_evi.png");
  // A second node with the same picture, so that the receipt's page has one of its own, whatever
  // the phone's pages have done with the first.
  story_receipt_picture_2 = picture("receipt_evi.png");
}

// --- the opening pages ---

void story_pages::opening_page_taps() {
  if (opens_on_intro(frame_.scene_row())) {
    intro_page_taps();
  } else {
    note_page_taps();
  }
}

void story_pages::intro_page_taps() {
  const story_page page = frame_.page();
  // The skip counter stays unused through both intro pages, so skip answers on either; that is why
  // the panels and texts of both are put away here.
  if (frame_.hits(page.skip_button) && story_skip_state == skip_unused) {
    shell::play(button_sound);
    shell::put_away(page.victims_panel);
    shell::put_away(page.autopsy_panel);
    shell::put_away(page.clue_panel_1);
    shell::put_away(page.clue_panel_2);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
    story_skip_state = opening_over;
    // Closes the next button too, which would otherwise still match first_page or second_page
    // after a skip.
    story_next_state = intro_over;
    frame_.lock_touch();
  } else if (frame_.hits(page.next_button) && story_next_state == first_page &&
             page.next_button->opacity() == next_on_first_page) {
    shell::play(button_sound);
    shell::put_away(page.victims_panel);
    shell::put_away(page.autopsy_panel);
    // In scene 4 the two items stand there already: only the text and the sound change.
    frame_.slide_in(page.clue_panel_2, 0.2f, right_panel_place);
    // Starts as the other panel finishes: that one begins at 0.2 s and its 1.0 s fade ends at 1.2
    // s.
    frame_.slide_in(page.clue_panel_1, 1.2f, left_panel_place);
    frame_.put_away(story_label::label_1);
    frame_.start_typing(story_label::label_2);
    // This branch stays within the opening pages, so it arranges for the lock set below to be
    // lifted; the branches that leave them do not.
    frame_.clear_lock_after(0.2f);
    // The opacity doubles as a page mark: 255 and 254 look alike, but the second page answers only
    // to 254. Fading or resetting this button elsewhere would make next stop answering.
    page.next_button->set_opacity(next_on_second_page);
    story_next_state = second_page;
    frame_.lock_touch();
  } else if (frame_.hits(page.next_button) && story_next_state == second_page &&
             page.next_button->opacity() == next_on_second_page) {
    shell::play(button_sound);
    // The popup puts the label and the panels away.
    frame_.stop_typing(story_label::label_2);
    // The mark of the verdict page is set early, yet next stays silent there because the counter
    // says intro_over until open_verdict_page changes it.
    page.next_button->set_opacity(next_on_verdict);
    story_next_state = intro_over;
    story_skip_state = opening_over;
    frame_.lock_touch();
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
  }
}

void story_pages::note_page_taps() {
  const story_page page = frame_.page();
  if (frame_.hits(page.skip_button) && story_skip_state == skip_unused) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    shell::put_away(page.clue_panel_1);
    // The second panel belongs to this page only where the scene shows two items.
    if (shows_two_items(frame_.scene_row())) shell::put_away(page.clue_panel_2);
    note_page_left();
    story_skip_state = opening_over;
    frame_.lock_touch();
  } else if (frame_.hits(page.next_button) && story_next_state == first_page &&
             page.next_button->opacity() == next_on_first_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    shell::put_away(page.clue_panel_1);
    page.next_button->set_opacity(next_on_second_page);
    note_page_left();
    // Here the value means that the single note page was left; no second page follows.
    story_next_state = second_page;
    frame_.lock_touch();
  }
}

void story_pages::note_page_left() {
  // Scenes 1 to 3 unlock the one after them, so leaving scene 2 stores 3. Scene 4 has no next
  // scene and goes on to the evidence story or its popup.
  if (frame_.scene_no() < 4) {
    frame_.store_unlock(frame_.scene_no() + 1, 0.1f);
  } else if (frame_.scene_row().straight_to_evidence_story) {
    frame_.ask(lab_phase::evidence_story, 0.1f);
  } else {
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
  }
}

// --- the assistant's pages and the result page ---

bool story_pages::on_assistant_pages() const {
  // Both counters are needed: a skip on the verdict page leaves story_next_state at verdict_page,
  // and only the skip counter, now assistant_skipped, shows that the page is over.
  return story_skip_state == assistant_pages &&
         (story_next_state == verdict_page || story_next_state == clue_page);
}

void story_pages::assistant_page_taps() {
  const story_page page = frame_.page();
  const bool has_game = frame_.case_row().scene_1_game != clue_game::none;
  if (frame_.hits(page.skip_button) && story_skip_state == assistant_pages) {
    shell::play(button_sound);
    // Skip answers on the verdict and the clue page alike, so the texts of both go, whichever is
    // up.
    frame_.put_away(story_label::label_3);
    frame_.put_away(story_label::label_4);
    // Kept apart from assistant_pages because result_page_taps looks for this value to let skip
    // answer on the result page.
    story_skip_state = assistant_skipped;
    // Without a clue game the lab visit ends here, and no popup is asked for.
    if (has_game) {
      frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, lab_frame::next_frame);
    } else {
      frame_.store_unlock(2, lab_frame::next_frame);
    }
    frame_.lock_touch();
  } else if (frame_.hits(page.next_button) && story_next_state == verdict_page &&
             page.next_button->opacity() == next_on_verdict) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_3);
    // A case without a clue picture keeps the panel as it is.
    if (frame_.case_row().clue_picture)
      page.weapon_panel->set_picture(frame_.case_row().clue_picture);
    // Without a clue page the popup or the unlock clears the clue line before its
    // first letter.
    if (!frame_.case_row().clue_page && has_game)
      frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, lab_frame::next_frame);
    // With a game and a clue page neither request is made and the clue page stays up for the next
    // tap. Without a game the unlock is stored, even if the case has a clue page.
    if (!has_game) frame_.store_unlock(2, lab_frame::next_frame);
    frame_.start_typing(story_label::label_4);
    frame_.clear_lock_after(0.2f);
    page.next_button->set_opacity(next_on_clue);
    story_next_state = clue_page;
    frame_.lock_touch();
  } else if (frame_.hits(page.next_button) && story_next_state == clue_page &&
             page.next_button->opacity() == next_on_clue) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_4);
    // Together with clue_over this is the pair that result_page_taps demands of the next button.
    page.next_button->set_opacity(next_on_result);
    story_next_state = clue_over;
    frame_.lock_touch();
    frame_.ask(lab_phase::autopsy_popup_come_after_girl_story, lab_frame::next_frame);
  }
}

// Exactly one button answers: next when both earlier pages were left by next,
// skip when one of them was skipped.
void story_pages::result_page_taps() {
  const story_page page = frame_.page();
  // After two taps on next the counters read clue_over and assistant_pages, so only next matches.
  // After a skip on the clue page they read clue_page and assistant_skipped, so only skip does.
  const bool by_next = frame_.hits(page.next_button) && story_next_state == clue_over &&
                       page.next_button->opacity() == next_on_result;
  const bool by_skip =
      !by_next && frame_.hits(page.skip_button) && story_skip_state == assistant_skipped;
  if (!by_next && !by_skip) return;
  shell::play(button_sound);
  shell::put_away(fingerprint_icon);
  frame_.put_away(story_label::label_5);
  // Moving the counter of the button that answered is enough to end the page, as the other one did
  // not match anyway.
  if (by_next) {
    page.next_button->set_opacity(next_after_result);
    story_next_state = result_over;
  } else {
    story_skip_state = result_skipped;
  }
  frame_.lock_touch();
  frame_.store_unlock(2, lab_frame::next_frame);
}

void story_pages::story_page_comes_in(engine::node* plate, engine::vec2 plate_from,
                                      engine::vec2 plate_to, float after) {
  const story_page page = frame_.page();
  struct entry {
    engine::node* n;
    engine::vec2 from, to;
  };
  // Only the plate may end somewhere other than its own place; the panel and the buttons return to
  // where they belong.
  for (const entry& e :
       {entry{page.story_panel, panel_place, panel_place},
        entry{page.skip_button, skip_place, skip_place},
        entry{page.next_button, next_place, next_place}, entry{plate, plate_from, plate_to}}) {
    e.n->set_visible(true);
    // The start is set at once, not after the delay, so the nodes wait out of view. The result
    // page's name tag, for one, waits 2000 left of x 82.93 and then glides to 152.34.
    shell::place_at(e.n, e.from, off_left);
    e.n->run_action(
        act::sequence(act::delay(after), act::move_to(0.5f, shell::design_point(e.to))));
  }
}

void story_pages::bring_result_page(float after, float typing_after) {
  story_page_comes_in(frame_.name_tag(), {82.93f, 205.20f}, {152.34f, 205.20f}, after);
  // make_label adds every label at 1; this one is raised so that it is drawn above siblings with a
  // lower order.
  frame_.label_text(story_label::label_5)->set_local_z(7);
  engine::sprite* girl = frame_.girl();
  girl->set_visible(true);
  shell::place_at(girl, {164.06f, 369.60f}, {-1000, 0});
  girl->run_action(act::sequence(
      act::delay(after),
      act::ease_back_in_out(act::move_to(0.5f, shell::design_point({164.06f, 369.60f})))));
  // Counted from this call, not from the end of the entry: the caller has to pick a value above
  // `after` plus 0.5 s if the text is to wait for the panel.
  frame_.start_typing(story_label::label_5, typing_after);
}

// --- the police pages of case 6, scene 4; none of their taps sets the lock ---

void story_pages::phone_story_taps() {
  const story_page page = frame_.page();
  if (frame_.hits(page.skip_button) && phone_story_skip == lab_frame::pages_open) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_12);
    frame_.put_away(story_label::label_13);
    shell::put_away(story_mobile_picture);
    // Not yet slid in if skip comes on the first page, but skip does not tell the two pages apart
    // and clears both.
    shell::put_away(story_receipt_picture);
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
    phone_story_skip = lab_frame::pages_skipped;
    frame_.set_phone_done();
  } else if (frame_.hits(page.next_button) && phone_story_next == first_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
    frame_.put_away(story_label::label_12);
    shell::put_away(story_mobile_picture);
    // Takes the place the phone's picture has just left.
    frame_.slide_in(story_receipt_picture, 0.2f, right_panel_place);
    frame_.start_typing(story_label::label_13);
    frame_.clear_lock_after(0.2f);
    phone_story_next = second_page;
  } else if (frame_.hits(page.next_button) && phone_story_next == second_page) {
    shell::play(button_sound);
    frame_.put_away(story_label::label_13);
    shell::put_away(story_receipt_picture);
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
    // One of the two endings phone_pages_ended recognises; the other is the skip counter at
    // pages_skipped.
    phone_story_next = phone_pages_over;
    frame_.set_phone_done();
  }
}

// The page has one text only: next ends it as skip does.
void story_pages::receipt_page_taps() {
  const story_page page = frame_.page();
  const bool by_skip = frame_.hits(page.skip_button) && receipt_story_skip == lab_frame::pages_open;
  // Skip takes precedence, so a tap that hits both buttons still ends the page once and moves one
  // counter.
  const bool by_next =
      !by_skip && frame_.hits(page.next_button) && receipt_story_next == lab_frame::pages_open;
  if (!by_skip && !by_next) return;
  shell::play(button_sound);
  frame_.put_away(story_label::label_1);
  frame_.put_away(story_label::label_2);
  frame_.put_away(story_label::label_14);
  shell::put_away(story_receipt_picture_2);
  frame_.ask(lab_phase::evidence_story, 0.1f);
  frame_.set_receipt_done();
  (by_skip ? receipt_story_skip : receipt_story_next) = lab_frame::pages_skipped;
}

void story_pages::bring_police_page(engine::sprite* picture, story_label text) {
  const story_page page = frame_.page();
  // The entry is staggered from this call: panel, buttons and name plate at 0.5 s, the officer at
  // 1.0 s, the picture at 1.3 s, the text at 1.5 s.
  story_page_comes_in(page.police_name_tag, {152.34f, 210.00f}, {152.34f, 210.00f}, 0.5f);
  page.police_sprite->set_visible(true);
  shell::place_at(page.police_sprite, {116.28f, 321.60f}, off_left);
  page.police_sprite->run_action(act::sequence(
      act::delay(1.0f),
      act::ease_back_in_out(act::move_to(0.5f, shell::design_point({116.28f, 321.60f})))));
  frame_.start_typing(text, 1.5f);
  frame_.slide_in(picture, 1.3f, right_panel_place);
}

void story_pages::bring_phone_police_page() {
  bring_police_page(story_mobile_picture, story_label::label_12);
  phone_story_skip = lab_frame::pages_open;
  // phone_story_taps compares this counter with first_page, so lab_frame::pages_open has to equal
  // first_page, 0, for next to answer. Until this call both counters are dormant and the page's
  // buttons do nothing.
  phone_story_next = lab_frame::pages_open;
}

void story_pages::bring_receipt_police_page() {
  bring_police_page(story_receipt_picture_2, story_label::label_14);
  receipt_story_skip = lab_frame::pages_open;
  receipt_story_next = lab_frame::pages_open;
}

// --- what the receipt popup and the bench change ---

bool story_pages::phone_pages_ended() const {
  // Left by next, the counter is 2 and the answer is true; skipped on the first page, it is still
  // 0 and the skip counter makes it true. After the handover it is 3, and the last test gives
  // false even though a skip is still on record.
  return (phone_story_next == phone_pages_over || phone_story_skip == lab_frame::pages_skipped) &&
         phone_story_next != phone_pages_used;
}

void story_pages::hand_phone_pages_over() {
  // Marks the handover as made, so that phone_pages_ended turns false and the popup takes over
  // once only.
  phone_story_next = phone_pages_used;
  shell::put_away(story_mobile_picture);
  shell::put_away(story_receipt_picture);
  frame_.put_away(story_label::label_12);
  frame_.put_away(story_label::label_13);
}

void story_pages::open_verdict_page() {
  // Mark and counters are set together because assistant_page_taps checks them together. The
  // opening pages leave other values behind: a note page left by next has 254, second_page and
  // skip_unused.
  frame_.page().next_button->set_opacity(next_on_verdict);
  story_next_state = verdict_page;
  story_skip_state = assistant_pages;
}
