// The search screen's factory, its build and its key handler.
#include "game/search/case_1.h"

#include <memory>
#include <utility>

#include "game/shell/banner.h"
#include "game/shell/design_space.h"
#include "game/shell/exit_popup.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "platform/audio.h"

std::unique_ptr<engine::scene> scenes::case_1() { return ::case_1::createScene(); }

bool case_1::init() {
  if (!engine::layer::init()) return false;
  // There is no screen to build without a scene to play.
  entry = current_scene_entry();
  if (!entry) return false;

  shell::sit_below_banner(this, layer_tag);
  start_clock();
  platform::audio_engine::instance().play_background_music("ho_bgm.mp3", true);

  build_scenery();
  build_panel_entries();
  build_objects();
  build_hud();

  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
  // The first tick comes 1 s after the scene starts running.
  schedule(&case_1::CounterStart, 1.0f);
  return true;
}

void case_1::start_clock() {
  evidence_fail = false;
  // (2, 60) stands for three minutes: a tick first lowers the seconds, then shows.
  clock_seconds = 60;
  clock_minutes = 2;
  last_find_time = 180;
  seconds_left = 180;
}

void case_1::build_scenery() {
  const float s = design_scale();
  scene_background = add_child(engine::sprite::create(entry->background));
  shell::place_at(scene_background, {512, 384});
  scene_background->set_scale(s);
  scene_background->set_visible(true);

  engine::sprite* panel = add_child(engine::sprite::create("panel.png"));
  shell::place_at(panel, {512, 73.2f});
  panel->set_scale(s);
  panel->set_visible(true);
}

void case_1::onKeyReleased(int /*key_code*/) {
  // Effects, music and main loop are paused before the popup is added, so the clock
  // stands still while it is open; nothing opens while open_check is set.
  open_exit_popup(this);
}
