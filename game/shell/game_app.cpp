#include "game/shell/game_app.h"

#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/log.h"

namespace {

constexpr const char* menu_music = "Bubble-Gum-Puzzler.mp3";

}  // namespace

void platform::start_hook(void* /*env*/) {
  platform::log_write(platform::log_level::debug, "main", "start_hook");
  // The new object registers itself as the instance before the old one is
  // destroyed; the base keeps the newer one registered.
  game_app_owner = std::make_unique<game_app>();
}

void game_app::init_surface_attributes() {
  platform::set_surface_attributes(
      {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0});
}

bool game_app::launch() {
  engine::director& director = engine::director::instance();
  director.set_display_stats(false);
  director.set_frame_interval(1.0 / 60);
  // Taken before the design resolution, so it is the device's pixel height.
  Device_Resosultion_Height = director.window_size().height;
  director.set_design_resolution({1024, 768});

  load_progress();

  director.run_with_scene(scenes::loading_screen());

  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.play_background_music(menu_music, true);
  audio.set_music_volume(0.4f);
  audio.set_effects_volume(1.0f);
  return true;
}

void game_app::enter_background() { engine::director::instance().stop_animation(); }

void game_app::enter_foreground() { engine::director::instance().start_animation(); }

void game_app::GetBannerHeight(engine::layer* screen) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  if (!audio.is_background_music_playing()) {
    audio.play_background_music(menu_music, true);
    audio.set_music_volume(0.4f);
    audio.set_effects_volume(1.2f);
  }
  shell::banner_squeeze(screen);
}
