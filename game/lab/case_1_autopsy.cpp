#include "game/lab/case_1_autopsy.h"

#include <new>
#include <utility>

#include "game/shell/exit_popup.h"
#include "game/shell/game_app.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/settings_store.h"

std::unique_ptr<engine::scene> case_1_autopsy::createScene() {
  std::unique_ptr<case_1_autopsy> lab = create();
  if (!lab) return nullptr;
  std::unique_ptr<engine::scene> s = engine::scene::create();
  s->add_child(std::move(lab));
  return s;
}

std::unique_ptr<case_1_autopsy> case_1_autopsy::create() {
  std::unique_ptr<case_1_autopsy> lab(new (std::nothrow) case_1_autopsy());
  if (!lab || !lab->init()) return nullptr;
  return lab;
}

bool case_1_autopsy::init() {
  if (!engine::layer::init()) return false;

  // No flush: the search has just written its coins.
  coin_store =
      platform::settings_store::instance()->get_integer("coin_store", coin_store, count_range);
  // The search leaves the selectors as they were, so they name the scene just played.
  current = current_scene_choice();

  game_app::GetBannerHeight(this);
  banner_refresh(this);
  set_tag(200);
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();

  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Game-Menu.mp3", true);

  engine::key_listener keys;
  keys.released = [this](int key_code) { onKeyReleased(key_code); };
  add_key_listener(keys);
  return true;
}

void case_1_autopsy::onKeyReleased(int /*key_code*/) {
  // Opens nothing while open_check is set.
  open_exit_popup(this);
}
