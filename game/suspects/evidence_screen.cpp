// The suspect screen's factory, its build, the tap dispatch and the small methods
// that several steps share.
#include "game/suspects/evidence_screen.h"

#include <memory>

#include "game/shell/banner.h"
#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_layout.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"

namespace {

// The case whose fourth scene was just played: the first selector at 4, or 0.
int case_being_closed() {
  for (int c = 1; c <= case_count; ++c)
    if (case_selector(c) == 4) return c;
  return 0;
}

}  // namespace

std::unique_ptr<engine::scene> scenes::evidence_screen() {
  return ::evidence_screen::createScene();
}

bool evidence_screen::init() {
  if (!engine::layer::init()) return false;
  cast = cast_of_case(case_being_closed());

  start_frame();
  background = shell::add_scaled(this, "jail_bg_bg.png", suspect_layout::background);
  // Nothing opens this screen without a case to close; should something, it
  // offers only the way out.
  if (!cast) {
    shell::listen_for_keys(this);
    return true;
  }

  build_suspects();
  build_evidence_bar();
  build_briefing();
  build_cards();
  build_evidence_row();
  build_arrest_buttons();
  build_verdict_pictures();
  build_closing_story();
  build_fingerprint_nodes();
  build_footprint_nodes();

  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
  return true;
}

void evidence_screen::start_frame() {
  shell::sit_below_banner(this, layer_tag);

  evidence_fail = false;
  // After the banner helper: with no music playing it has just started the menu's
  // (and its volumes), which this screen's own replaces.
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Puzzle-Dreams.mp3", true);
}

// --- taps ---

bool evidence_screen::onTouchBegan(const engine::touch&) {
  if (touch_lock != 0) return true;

  if (step == step_code::briefing) {
    briefing_test();
  } else if (step == step_code::profiles) {
    // Both in one call: a tap inside both portraits opens both profiles.
    profile_test(left_suspect, 1, left_card, suspect_layout::left_card);
    profile_test(right_suspect, 2, right_card, suspect_layout::right_card);
  }
  if (profiles_seen == 2) start_matching();
  if (step == step_code::choose_item) pick_test();
  if (step == step_code::all_placed) second_start_test();
  arrest_test(1);
  arrest_test(2);
  if (step == step_code::verdict) guilty_test();
  if (step == step_code::closing_story) closing_test();
  fingerprint_taps();
  footprint_taps();
  return true;
}

// The lock keeps out taps only; a drag or a release acts on its own state alone.
void evidence_screen::onTouchMoved(const engine::touch&) {
  drag_item();
  fingerprint_drag();
  footprint_drag();
}

void evidence_screen::onTouchEnded(const engine::touch&) {
  release_item();
  fingerprint_release();
  footprint_release();
}

// Whatever the step or lock: nothing opens while open_check is set, nor over the
// level-failed popup, whose button is then the only way on.
void evidence_screen::onKeyReleased(int) { open_exit_popup(this); }

// --- shared steps ---

void evidence_screen::random_find_object_sound(float) {
  find_sound_number = shell::play_find_sound();
}

void evidence_screen::level_fail(float) {
  evidence_fail = true;
  show_level_failed(this);
}

void evidence_screen::menuCloseCallback(engine::node*) { engine::director::instance().end(); }

void evidence_screen::step_later(float delay, int value) {
  shell::later(this, delay, [this, value] { step = value; });
}
