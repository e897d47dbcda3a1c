#include "game/suspects/evidence_screen.h"

#include "game/shell/banner.h"
#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "platform/audio.h"

std::unique_ptr<engine::scene> scenes::evidence_screen() {
  return ::evidence_screen::createScene();
}

bool evidence_screen::init() {
  if (!engine::layer::init()) return false;
  evidence_fail = false;

  // Before the banner helper, so its watchdog finds this screen's music playing.
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Puzzle-Dreams.mp3", true);

  shell::sit_below_banner(this, layer_tag);

  shell::listen_for_keys(this);
  return true;
}

void evidence_screen::level_fail(float) {
  evidence_fail = true;
  show_level_failed(this);
}

void evidence_screen::onKeyReleased(int) { open_exit_popup(this); }
