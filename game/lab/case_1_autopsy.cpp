// The lab's frame: the build as a list of steps, the tap dispatch, the drags,
// Back, the exits and the helpers every phase shares.
#include "game/lab/case_1_autopsy.h"

#include <utility>

#include "game/shell/banner.h"
#include "game/shell/exit_popup.h"
#include "game/shell/placing.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"

namespace {

// Both top-bar buttons play this before they act; Back opens its popup without it.
constexpr const char* button_sound = "button_touch.mp3";

}  // namespace

// The leading :: names the global class, not this factory function of the same name.
std::unique_ptr<engine::scene> scenes::case_1_autopsy() { return ::case_1_autopsy::createScene(); }

// Every phase's nodes are made before listen() runs, so no touch reaches a half-built game. A
// choice that is not valid still returns true: the layer then has its top bar, music and hand
// pointer, and the handlers test current.valid() before they reach a topic.
bool case_1_autopsy::init() {
  if (!engine::layer::init()) return false;
  // The search leaves the selectors as they were, so they name the scene just played.
  current = current_scene_choice();

  shell::sit_below_banner(this, layer_tag);
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Game-Menu.mp3", true);

  // The guarded work is split in two because the top bar is made either way, and between the two
  // halves: after the background and bench screen, before the phases.
  if (current.valid()) {
    content_.build_background();
    bench_.build_screen();
  }
  build_top_bar();
  if (current.valid()) {
    content_.build_story_page();
    labels_.build_first_labels();
    labels_.build_assistant_labels();
    pages_.build_fingerprint_icon();
    labels_.build_evidence_labels();
    popups_.build();
    bench_.build();
    assistant_.build();
    blood_test_.build();
    fingerprint_.build();
    puzzle_.build();
    wallet_.build();
    phone_.build();
    receipt_.build();
    pages_.build_story_pictures();
    evidence_.build();
  }
  build_hand_pointer();
  listen();
  return true;
}

void case_1_autopsy::build_top_bar() {
  shell::add_scaled(this, "SCore_panel.png", {512, 733.20f});
  shell::add_scaled(this, "coin_total.png", {913.13f, 733.20f});
  shell::add_scaled(this, "coin_plus.png", {984.34f, 733.20f});  // a picture only
  // These two sprites are kept because onTouchBegan hit-tests them; the three above are not tested
  // for taps.
  pause_button = shell::add_scaled(this, "level.png", {100.06f, 735.60f});
  more_button = shell::add_scaled(this, "more.png", {200, 735.60f});
  // No flush: the search has just written its coins.
  reread_coins();
  auto coins = engine::label::create(engine::format("%d", coin_store), "arial.ttf", 30, {},
                                     engine::h_align::left, engine::v_align::top);
  // Place and colour come before the move: coins gives its label up to the layer there, and
  // coin_label only points at it.
  shell::place_at(coins.get(), {914.93f, 734.40f});
  coins->set_colour({255, 247, 220});
  coin_label = add_child(std::move(coins));
}

void case_1_autopsy::build_hand_pointer() {
  hint_pointer_sprite = shell::add_scaled(this, "point.png", {123.49f, 177.60f}, {}, 50);
  hint_pointer_sprite->set_visible(false);
}

void case_1_autopsy::listen() {
  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
}

// --- the tap dispatch ---

bool case_1_autopsy::onTouchBegan(const engine::touch&) {
  // The top bar answers always, and the same tap goes on to the sections below.
  if (hits(pause_button)) pause_tap();
  if (hits(more_button)) more_tap();
  // A locked tap still returns true. Only this handler looks at touch_lock; drags and releases
  // pass while it is set, so a game keeps them out by its own state.
  if (touch_lock != 0 || !current.valid()) return true;

  // The sections are separate ifs, not a chain: one tap runs through them all, and a later section
  // sees whatever an earlier one changed.
  pages_.opening_page_taps();
  if (popups_.start_ready_answers()) popups_.start_ready_tap();
  if (bench_.start_icon_answers()) bench_.start_icon_tap();
  if (bench_.fast_answers()) bench_.fast_tap();
  if (bench_.finish_answers()) bench_.finish_tap();
  if (pages_.on_assistant_pages()) pages_.assistant_page_taps();
  // The answer is kept before start_pressed_tap() runs, because that tap can change the state. For
  // example, open() moves the blood test to blood_wait_dropper (1), and taps() in the same pass
  // would then take this tap as one on the dropper.
  const bool pressed_start = popups_.start_pressed_answers();
  if (pressed_start) popups_.start_pressed_tap();
  // The tap that opens the blood-group test is not also its first tap.
  if (!pressed_start) blood_test_.taps();
  // The blood test and the fingerprint game share one result page handler, each letting it run
  // only in its own result state.
  if (blood_test_.at_result_page()) pages_.result_page_taps();
  puzzle_.taps();
  fingerprint_.taps();
  if (fingerprint_.at_result_page()) pages_.result_page_taps();
  evidence_.page_taps();
  // story_over() is asked after page_taps(), so it already reflects what this tap did there.
  if (evidence_.story_over() && popups_.start_hit()) evidence_.hand_over_tap();
  wallet_.taps();
  phone_.taps();
  if (phone_.at_police_pages()) pages_.phone_story_taps();
  receipt_.taps();
  if (receipt_.at_police_page()) pages_.receipt_page_taps();
  return true;
}

// Each game gets every move and decides by its own state whether it is dragging something.
void case_1_autopsy::onTouchMoved(const engine::touch&) {
  if (!current.valid()) return;
  blood_test_.drag();
  puzzle_.drag();
  fingerprint_.drag();
  wallet_.drag();
  phone_.drag();
  receipt_.drag();
}

void case_1_autopsy::onTouchEnded(const engine::touch&) {
  if (!current.valid()) return;
  blood_test_.release();
  puzzle_.release();
  fingerprint_.release();
  wallet_.release();
  phone_.release();
  receipt_.release();
}

void case_1_autopsy::pause_tap() {
  shell::play(button_sound);
  // Opens nothing while open_check is set.
  open_exit_popup(this);
}

void case_1_autopsy::more_tap() {
  shell::play(button_sound);
  Vorbelle::showMoreApps();
}

// Tests neither touch_lock nor current, so Back works during a locked phase and without a valid
// scene.
void case_1_autopsy::onKeyReleased(int /*key_code*/) { open_exit_popup(this); }

// --- timers and exits ---

void case_1_autopsy::bg_selection_part(float) {
  engine::director::instance().replace_scene(scenes::bg_selection());
}

void case_1_autopsy::criminal_find(float) {
  engine::director::instance().replace_scene(scenes::evidence_screen());
}

void case_1_autopsy::random_find_object_sound(float) {
  find_sound_number = shell::play_find_sound();
}

void case_1_autopsy::menuCloseCallback(engine::node*) { engine::director::instance().end(); }

// --- the phases one topic asks of another ---

// Calls f with the owner of the phase's timer and its method.
template <class F>
void case_1_autopsy::with_phase(lab_phase p, F&& f) const {
  // The cast lets the const asked() share this table with ask() and cancel(), which need a mutable
  // owner; asked() itself only queries.
  auto* lab = const_cast<case_1_autopsy*>(this);
  // Owner and method types differ from case to case, so f must be a generic callable. A phase with
  // no case here never reaches f: ask() and cancel() would do nothing and asked() would say false.
  switch (p) {
    case lab_phase::autopsy_popup_come:
      return f(&lab->popups_, &process_popups::autopsy_popup_come);
    case lab_phase::autopsy_progress:
      return f(&lab->bench_, &autopsy_bench::autopsy_progress);
    case lab_phase::girl_story_come:
      return f(&lab->assistant_, &::assistant::girl_story_come);
    case lab_phase::autopsy_popup_come_after_girl_story:
      return f(&lab->assistant_, &::assistant::autopsy_popup_come_after_girl_story);
    case lab_phase::blood_popup_come:
      return f(&lab->blood_test_, &blood_test_game::blood_popup_come);
    case lab_phase::batch_puzzel:
      return f(&lab->puzzle_, &puzzle_game::batch_puzzel);
    case lab_phase::finger_popup_come:
      return f(&lab->fingerprint_, &fingerprint_game::finger_popup_come);
    case lab_phase::wallet_come:
      return f(&lab->wallet_, &wallet_game::wallet_come);
    case lab_phase::unlock_the_phone:
      return f(&lab->phone_, &phone_game::unlock_the_phone);
    case lab_phase::check_the_bill:
      return f(&lab->receipt_, &receipt_game::check_the_bill);
    case lab_phase::evidence_story:
      return f(&lab->evidence_, &evidence_hand_over::evidence_story);
  }
}

// The timer belongs to the topic, not to this layer. ask(lab_phase::blood_popup_come, 2) registers
// blood_test_ with its blood_popup_come, and cancel() and asked() find it by that same pair.
void case_1_autopsy::ask(lab_phase p, float delay) {
  with_phase(p, [&](auto* owner, auto m) { schedule_once(owner, m, delay); });
}

void case_1_autopsy::cancel(lab_phase p) {
  with_phase(p, [&](auto* owner, auto m) { unschedule(owner, m); });
}

bool case_1_autopsy::asked(lab_phase p) const {
  bool pending = false;
  with_phase(p, [&](auto* owner, auto m) { pending = is_scheduled(owner, m); });
  return pending;
}

// --- shared helpers ---

bool case_1_autopsy::hits(const engine::node* n) const {
  // A null node counts as a miss, so a sprite that was never made can be asked about.
  return n && n->bounding_box().contains(touch_point);
}

void case_1_autopsy::later(float delay, std::function<void()> f) {
  shell::later(this, delay, std::move(f));
}

// The unlock is recorded at once and only the exit waits: store_unlock(5, 2) sets NEXT_HINT_BLINK
// to 5 and stores scene 5 now, then leaves 2 s later. The scene number is used as given, with no
// range check here.
void case_1_autopsy::store_unlock(int scene, float delay) {
  NEXT_HINT_BLINK = scene;
  store_scene_unlock(current.current_case, scene);
  schedule_once(&case_1_autopsy::bg_selection_part, delay);
}
