// Each call forwards to the screen, or to the topic that owns what is asked.
#include "game/lab/lab_frame.h"

#include <utility>

#include "game/lab/case_1_autopsy.h"
#include "platform/engine/format.h"

// The screen is itself the layer, so nodes, timers and actions put on the returned reference
// belong to the screen. Const here covers only the frame: lab_ is a reference, so a const frame
// still hands out a layer that can be changed.
engine::node& lab_frame::layer() const { return lab_; }
int lab_frame::case_no() const { return lab_.case_no(); }
int lab_frame::scene_no() const { return lab_.scene_no(); }
const lab_scene_row& lab_frame::scene_row() const { return lab_.scene_row(); }
const lab_case_row& lab_frame::case_row() const { return lab_.case_row(); }

// --- the touch ---

engine::vec2 lab_frame::touch_point() const { return lab_.touch_point; }
bool lab_frame::hits(const engine::node* n) const { return lab_.hits(n); }
void lab_frame::lock_touch() { lab_.touch_lock = 1; }
// This does not set the lock; it only starts the one-shot touch_manage timer. Its key is the
// method, the same one hold_lock drops, so both must name touch_manage.
void lab_frame::clear_lock_after(float delay) {
  lab_.schedule_once(&case_1_autopsy::touch_manage, delay);
}
// Unlike lock_touch, this also removes a clear that is already on its way. After
// clear_lock_after(1.0f), a lock_touch half a second later would still be undone at the one-second
// mark; hold_lock at that point stays in force until a new clear is asked for.
void lab_frame::hold_lock() {
  lab_.touch_lock = 1;
  lab_.unschedule(&case_1_autopsy::touch_manage);
}

// --- delayed steps ---

void lab_frame::later(float delay, std::function<void()> f) { lab_.later(delay, std::move(f)); }
void lab_frame::ask(lab_phase p, float delay) { lab_.ask(p, delay); }
void lab_frame::cancel(lab_phase p) { lab_.cancel(p); }
// The timer is keyed by the screen's method, so requests from different topics share one pending
// run: a second request before the sound plays moves it rather than adding another.
void lab_frame::find_sound_after(float delay) {
  lab_.schedule_once(&case_1_autopsy::random_find_object_sound, delay);
}

engine::sprite* lab_frame::hand() const { return lab_.hint_pointer_sprite; }

// The text is formatted from coin_store as it stands at this call, so a change to the count needs
// this call after it to be seen.
void lab_frame::show_coins() { lab_.coin_label->set_text(engine::format("%d", coin_store)); }

// --- the story page ---

story_page lab_frame::page() const {
  // The struct is put together anew on each call from two owners: lab_content_nodes leaves
  // fingerprint_icon null and the story pages supply it. It holds plain pointers, so acting
  // through them changes the real nodes, while assigning a member changes only the caller's copy.
  // A copy taken before the build steps have run keeps its nulls.
  story_page page = lab_.content_.page();
  page.fingerprint_icon = lab_.pages_.print_icon();
  return page;
}

void lab_frame::start_typing(story_label l, float delay) { lab_.labels_.start_typing(l, delay); }
void lab_frame::stop_typing(story_label l) { lab_.labels_.stop_typing(l); }
void lab_frame::put_away(story_label l) { lab_.labels_.put_away(l); }
engine::label* lab_frame::label_text(story_label l) const { return lab_.labels_.text(l); }
// The call names no labels_ object, so it uses none of its state; lab_content_nodes relies on this
// function while it is still building the opening page.
void lab_frame::slide_in(engine::node* panel, float delay, engine::vec2 to) {
  story_labels::slide_in(panel, delay, to);
}
void lab_frame::end_scene_pages() { lab_.pages_.end_scene_pages(); }

// --- the story pages ---

void lab_frame::story_page_comes_in(engine::node* plate, engine::vec2 plate_from,
                                    engine::vec2 plate_to, float after) {
  lab_.pages_.story_page_comes_in(plate, plate_from, plate_to, after);
}
void lab_frame::bring_result_page(float after, float typing_after) {
  lab_.pages_.bring_result_page(after, typing_after);
}
void lab_frame::bring_phone_police_page() { lab_.pages_.bring_phone_police_page(); }
void lab_frame::bring_receipt_police_page() { lab_.pages_.bring_receipt_police_page(); }
void lab_frame::open_verdict_page() { lab_.pages_.open_verdict_page(); }
bool lab_frame::phone_pages_ended() const { return lab_.pages_.phone_pages_ended(); }
void lab_frame::hand_phone_pages_over() { lab_.pages_.hand_phone_pages_over(); }

// --- what other topics tell ---

void lab_frame::arm(lab_game g) {
  // Each enumerator has its own case and there is no default, so a new game needs a case here and
  // in armed; without one, arming it would do nothing.
  switch (g) {
    case lab_game::blood_test:
      lab_.blood_test_.arm();
      return;
    case lab_game::puzzle:
      lab_.puzzle_.arm();
      return;
    case lab_game::fingerprint:
      lab_.fingerprint_.arm();
      return;
    case lab_game::wallet:
      lab_.wallet_.arm();
      return;
    case lab_game::receipt:
      lab_.receipt_.arm();
      return;
  }
}

// The comparison with game_armed matters because that code is 0: a state used as a truth value
// would read backwards. A game still at state_dormant, 50, gives false.
bool lab_frame::armed(lab_game g) const {
  switch (g) {
    case lab_game::blood_test:
      return lab_.blood_test_.state() == game_armed;
    case lab_game::puzzle:
      return lab_.puzzle_.state() == game_armed;
    case lab_game::fingerprint:
      return lab_.fingerprint_.state() == game_armed;
    case lab_game::wallet:
      return lab_.wallet_.state() == game_armed;
    case lab_game::receipt:
      return lab_.receipt_.state() == game_armed;
  }
  // Reached only by a value that matches no case; such a game counts as not armed.
  return false;
}

bool lab_frame::puzzle_solved() const { return lab_.puzzle_.solved(); }
bool lab_frame::evidence_story_over() const { return lab_.evidence_.story_over(); }
void lab_frame::put_away_popup() { lab_.popups_.popup_put_away(); }

// --- asked of the process popups ---

void lab_frame::popup_leaves() { lab_.popups_.popup_leaves(); }
// Separate from popup_leaves, which forwards to its own method, so a caller that wants both gone
// asks for both.
void lab_frame::clue_test_title_leaves() { lab_.popups_.clue_test_title_leaves(); }
void lab_frame::bring_clue_test_popup() { lab_.popups_.bring_clue_test_popup(); }

// --- asked of the autopsy bench ---

void lab_frame::bench_leaves() { lab_.bench_.bench_leaves(); }

// --- asked of the assistant ---

engine::sprite* lab_frame::girl() const { return lab_.assistant_.girl(); }
// This is the assistant's own plate, not the officer's police_name_tag found in page().
engine::sprite* lab_frame::name_tag() const { return lab_.assistant_.name_plate(); }

// --- asked of the phone and the receipt ---

bool lab_frame::phone_done() const { return lab_.phone_.done(); }
void lab_frame::set_phone_done() { lab_.phone_.set_done(); }
void lab_frame::close_phone() { lab_.phone_.close(); }
void lab_frame::set_receipt_done() { lab_.receipt_.set_done(); }

// --- asked of the blood-group test ---

void lab_frame::open_game(lab_game g) {
  // The other games take their first wait in their own entry phase.
  if (g == lab_game::blood_test) lab_.blood_test_.open();
}
engine::sprite* lab_frame::tool_probe() const { return lab_.blood_test_.tool_probe(); }

// --- the exits ---

void lab_frame::store_unlock(int scene, float delay) { lab_.store_unlock(scene, delay); }
// One pending run of criminal_find, so asking again restarts the wait with the newer delay. The
// touch lock is not set here.
void lab_frame::leave_for_suspects(float delay) {
  lab_.schedule_once(&case_1_autopsy::criminal_find, delay);
}
