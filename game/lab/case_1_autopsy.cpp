#include "game/lab/case_1_autopsy.h"

#include "game/shell/banner.h"
#include "game/shell/exit_popup.h"
#include "game/shell/scenes.h"
#include "platform/audio.h"

std::unique_ptr<engine::scene> scenes::case_1_autopsy() { return ::case_1_autopsy::createScene(); }

bool case_1_autopsy::init() {
  if (!engine::layer::init()) return false;

  // No flush: the search has just written its coins.
  reread_coins();
  // The search leaves the selectors as they were, so they name the scene just played.
  current = current_scene_choice();

  shell::sit_below_banner(this, layer_tag);

  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Game-Menu.mp3", true);

  shell::listen_for_keys(this);
  return true;
}

void case_1_autopsy::onKeyReleased(int /*key_code*/) {
  // Opens nothing while open_check is set.
  open_exit_popup(this);
}
