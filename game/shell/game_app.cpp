#include "game/shell/game_app.h"

#include "game/screens/loading_screen.h"
#include "game/shell/progress.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

constexpr const char* menu_music = "Bubble-Gum-Puzzler.mp3";

// Load: the handle takes the store, the store is flushed, and the global reads its
// key with its own current value as the default, within the value's range.
void load(int& global, settings_handle& handle, const std::string& key,
          platform::settings_store::range allowed) {
  handle = platform::settings_store::instance();
  handle->flush();
  global = handle->get_integer(key, global, allowed);
}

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

  load(coin_store, coin_store_default, "coin_store", count_range);
  load(hint_store, hint_store_default, "hint_store", count_range);
  for (int c = 1; c <= 6; ++c)
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s)
        load(star_fill(c, l, s), star_fill_handle(c, l, s), star_fill_key(c, l, s),
             star_fill_range);

  director.run_with_scene(loading_screen::createScene());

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
  // Squeezed once: any scale but 1 means the layer has its place already.
  if (!screen || screen->scale_y() != 1) return;
  screen->set_anchor({0.5f, 0});
  int h = Vorbelle::getBannerHeight();
  // Only a banner that leaves part of the screen squeezes it; 0 (no banner yet), a
  // negative height or one that fills the screen would stretch, flatten or flip the
  // layer, so the layer stays as it is and is asked again a second later.
  if (h <= 0 || !(static_cast<float>(h) < Device_Resosultion_Height)) return;
  screen->set_scale_y(screen->scale_y() - static_cast<float>(h) / Device_Resosultion_Height);
}

void banner_refresh(engine::layer* screen) {
  if (!screen) return;
  namespace act = engine::act;
  // The action belongs to the layer, so the layer outlives every call.
  screen->run_action(act::repeat_forever(
      act::sequence(act::delay(1), act::call([screen] { game_app::GetBannerHeight(screen); }))));
}
