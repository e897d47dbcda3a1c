/*
 * Plays the evidence story as timed actions on nodes made ahead of time, then turns taps into page
 * changes. build() must have run before evidence_story(), which moves the panels it stored and
 * opens the two counters that page_taps() tests. Those counters hold the reader's progress:
 * page_taps() advances them, story_over() reads them, and hand_over_tap() sets them to values that
 * end the answering.
 */
#include "game/lab/evidence_hand_over.h"

#include <initializer_list>

#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr const char* button_sound = "ui_button.mp3";
// Panel 1..5 at [0..4]; each is built 40 to the right of its place.
constexpr engine::vec2 evidence_places[5] = {{680.56f, 324.00f},
                                             {869.86f, 319.20f},
                                             {869.86f, 560.40f},
                                             {491.00f, 560.40f},
                                             {680.56f, 560.40f}};
constexpr engine::vec2 built_aside{40, 0};
constexpr engine::vec2 off_left{-2000, 0};
constexpr engine::vec2 panel_place{512, 115};

}  // namespace

// The layer takes ownership of each sprite and evidence_panels keeps plain pointers, so they are
// good only while the layer holds the panels. Slot 0 stays null, which lets i match the panel
// number while pictures and places use i - 1.
void evidence_hand_over::build() {
  const lab_case_row& pictures = frame_.scene_no() == 4 ? frame_.case_row() : lab_case(1);
  for (int i = 1; i <= 5; ++i) {
    auto panel = engine::sprite::create(pictures.evidence[i - 1]);
    shell::place_at(panel.get(), evidence_places[i - 1], built_aside);
    panel->set_opacity(0);
    evidence_panels[i] = frame_.layer().add_child(std::move(panel));
  }
}

void evidence_hand_over::evidence_story(float) {
  const story_page page = frame_.page();
  frame_.end_scene_pages();
  page.blur_background->set_picture("police_office_bg.png");
  // The scene's own story buttons wait off-screen, out of reach, for the whole story.
  for (engine::node* n :
       std::initializer_list<engine::node*>{page.skip_button, page.next_button, page.story_panel}) {
    n->set_visible(true);
    shell::place_at(n, panel_place, off_left);
  }
  page.story_panel->run_action(
      act::sequence(act::delay(0.5f), act::move_to(0.5f, shell::design_point(panel_place))));

  auto come_in = [](engine::node* n, engine::vec2 place, float delay, bool eased) {
    n->set_visible(true);
    // The jump to the left comes before run_action because move_to starts from wherever the node
    // stands.
    shell::place_at(n, place, off_left);
    engine::action_ptr move = act::move_to(0.5f, shell::design_point(place));
    if (eased) move = act::ease_back_in_out(std::move(move));
    n->run_action(act::sequence(act::delay(delay), std::move(move)));
  };
  come_in(page.evidence_skip_button, {97.35f, 42.00f}, 0.5f, false);
  come_in(page.evidence_next_button, {935.66f, 42.00f}, 0.5f, false);
  come_in(page.police_name_tag, {152.34f, 210.00f}, 0.5f, false);
  come_in(page.police_sprite, {116.28f, 321.60f}, 1.0f, true);

  for (int i = 1; i <= 5; ++i) {
    // Slide and fade start together at 1.5 s: the panel is in place at 2.0 s and fully opaque at
    // 2.5 s.
    engine::action_ptr arrive = act::spawn(
        act::ease_back_in_out(act::move_to(0.5f, shell::design_point(evidence_places[i - 1]))),
        act::fade_to(1.0f, 255));
    // One sound for the five, as the third starts to move.
    if (i == 3)
      arrive = act::spawn(std::move(arrive), act::call([] { shell::play("cse_elements.mp3"); }));
    evidence_panels[i]->run_action(act::sequence(act::delay(1.5f), std::move(arrive)));
  }
  frame_.start_typing(story_label::label_9, 1.5f);
  frame_.clear_lock_after(1.6f);
  evidence_next_state = lab_frame::pages_open;
  evidence_skip_state = lab_frame::pages_open;
}

// --- the pages ---

// Label 9 first, label 11 last, label 10 between where there are three.
story_label evidence_hand_over::page_text(int page) const {
  const int pages = frame_.case_row().evidence_pages;
  // Testing 0 first matters for a one-page story, whose only page is also its last: case 3 gets
  // label 9, not 11. With two pages, 0 gives label 9 and 1 gives label 11.
  if (page == 0) return story_label::label_9;
  return page == pages - 1 ? story_label::label_11 : story_label::label_10;
}

void evidence_hand_over::panels_away() {
  for (engine::sprite* panel : evidence_panels) shell::put_away(panel);
}

void evidence_hand_over::page_taps() {
  if (frame_.case_row().evidence_waits_for_puzzle && !frame_.puzzle_solved()) return;
  const story_page page = frame_.page();
  const int pages = frame_.case_row().evidence_pages;
  if (frame_.hits(page.evidence_skip_button) && evidence_skip_state == lab_frame::pages_open) {
    shell::play(button_sound);
    panels_away();
    frame_.put_away(story_label::label_9);
    frame_.put_away(story_label::label_10);
    frame_.put_away(story_label::label_11);
    frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
    evidence_skip_state = lab_frame::pages_skipped;
    frame_.lock_touch();
  } else if (frame_.hits(page.evidence_next_button) &&
             evidence_next_state >= lab_frame::pages_open && evidence_next_state < pages) {
    // For three pages, count 0 swaps label 9 for 10, count 1 swaps 10 for 11, and count 2 clears
    // the panels and asks for the popup. The count then becomes 3, equal to evidence_pages, which
    // is what story_over() looks for.
    const int turned = evidence_next_state;
    shell::play(button_sound);
    frame_.put_away(page_text(turned));
    if (turned + 1 < pages) {
      frame_.start_typing(page_text(turned + 1));
      frame_.clear_lock_after(0.1f);
    } else {
      panels_away();
      frame_.ask(lab_phase::autopsy_popup_come, lab_frame::next_frame);
    }
    evidence_next_state = turned + 1;
    // Between pages the lock ends after 0.1 s; on the last page nothing here schedules its
    // release.
    frame_.lock_touch();
  }
}

// --- the hand-over ---

bool evidence_hand_over::story_over() const {
  return evidence_skip_state == lab_frame::pages_skipped ||
         evidence_next_state == frame_.case_row().evidence_pages;
}

// Whatever the Start's opacity; the counters move past every test so no later
// section of the same tap asks again. The lock is left as it is.
void evidence_hand_over::hand_over_tap() {
  shell::play(button_sound);
  frame_.leave_for_suspects(0.01f);
  // The value 4 lies above the largest evidence_pages, 3, so it fails both the range test in
  // page_taps() and the equality in story_over().
  evidence_next_state = evidence_next_asked;
  evidence_skip_state = evidence_skip_asked;
}
