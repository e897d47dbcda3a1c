#include "game/suspects/evidence_screen.h"

#include <new>

#include "game/shell/exit_popup.h"
#include "game/shell/game_app.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"

std::unique_ptr<engine::scene> evidence_screen::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<evidence_screen> evidence_screen::create() {
  std::unique_ptr<evidence_screen> l(new (std::nothrow) evidence_screen());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool evidence_screen::init() {
  if (!engine::layer::init()) return false;
  evidence_fail = false;

  // Before the banner helper, so its watchdog finds this screen's music playing.
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  audio.play_background_music("Puzzle-Dreams.mp3", true);

  game_app::GetBannerHeight(this);
  banner_refresh(this);
  set_tag(400);
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();

  add_key_listener({.released = [this](int key_code) { onKeyReleased(key_code); }});
  return true;
}

void evidence_screen::level_fail(float) {
  evidence_fail = true;
  show_level_failed(this);
}

// Any key acts as Back.
void evidence_screen::onKeyReleased(int) { open_exit_popup(this); }
