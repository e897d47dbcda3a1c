/*
 * Takes game_app through its life as the platform would: start_hook creates and registers it,
 * launch loads the stored progress, sets up the loop, runs the loading screen and starts the
 * music, and the background calls stop and restart the loop. Launch depends on the director's
 * frame size and the settings store, so a test prepares what it needs there first and afterwards
 * looks at the globals, the store's counters, the audio log or the director.
 */
#include "game/shell/game_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/loading_screen.h"
#include "game/shell/progress.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"

namespace {

class game_app_test : public kit::engine_test {
 protected:
  void TearDown() override {
    // start_hook leaves the app in this global, so it would outlive the test; it goes before the
    // base tears the rest down.
    game_app_owner.reset();
    kit::engine_test::TearDown();
  }

  // A device of the given pixel size, as the platform hands it to the launch.
  static void device(engine::size2 pixels) {
    engine::director& d = engine::director::instance();
    // Drops what an earlier launch left in the director, such as its 1024 x 768 design resolution,
    // before the new frame size goes in.
    d.reset();
    d.set_frame_size(pixels);
  }

  static platform::settings_store& store() { return *platform::settings_store::instance(); }
};

TEST_F(game_app_test, StartHookLogsOneLineAndRegistersTheApp) {
  platform::log_clear();
  platform::start_hook(nullptr);

  ASSERT_EQ(platform::log_lines().size(), 1u);
  // Debug level, tag "main", the hook's own name as the text.
  EXPECT_EQ(platform::log_lines()[0], "D/main: start_hook");
  ASSERT_NE(game_app_owner, nullptr);
  EXPECT_EQ(platform::application::instance(), game_app_owner->as_application());
}

TEST_F(game_app_test, SecondStartHookLeavesTheNewAppAsTheInstance) {
  platform::start_hook(nullptr);
  game_app* first = game_app_owner.get();
  // The new app takes the owner's place and the first is let go; that must not clear the instance
  // the new one has registered.
  platform::start_hook(nullptr);

  ASSERT_NE(game_app_owner, nullptr);
  EXPECT_NE(game_app_owner.get(), first);
  EXPECT_EQ(platform::application::instance(), game_app_owner->as_application());
}

TEST_F(game_app_test, SurfaceIsRgba8888Depth24Stencil8WithoutMultisampling) {
  platform::start_hook(nullptr);
  platform::application::instance()->init_surface_attributes();

  const platform::surface_attributes rgba8888_depth24_stencil8{
      .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
  EXPECT_TRUE(platform::current_surface_attributes() == rgba8888_depth24_stencil8);
}

TEST_F(game_app_test, FirstRunLoadsTheDefaultsWithOneFlushBeforeEachRead) {
  device({1920, 1080});
  platform::start_hook(nullptr);
  EXPECT_TRUE(platform::application::instance()->launch());

  EXPECT_EQ(coin_store, 0);
  // 5 is the default for a missing key, given out without being stored, as the write count of 0
  // and the empty store show.
  EXPECT_EQ(hint_store, 5);
  for (int c = 1; c <= 6; ++c)
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(star_fill(c, l, s), 0) << star_fill_key(c, l, s);
        EXPECT_EQ(star_fill_handle(c, l, s), &store()) << star_fill_handle_name(c, l, s);
      }
  EXPECT_EQ(coin_store_default, &store());
  EXPECT_EQ(hint_store_default, &store());
  // One flush and one read for each integer: 6 x 4 x 3 is 72 star fills, plus coins and hints
  // makes 74.
  EXPECT_EQ(store().counts().flushes, 74u);
  EXPECT_EQ(store().counts().reads, 74u);  // the integers only, no unlock
  EXPECT_EQ(store().counts().writes, 0u);
  EXPECT_TRUE(store().values().empty());
}

TEST_F(game_app_test, StoredProgressIsLoadedUnchanged) {
  store().set_integer("coin_store", 123456);
  // A stored 0 has to stay 0: it is not the same as a missing key, which would give 5 hints.
  store().set_integer("hint_store", 0);
  store().set_integer("star_manage_1", 40);
  store().set_integer("case_4_star_2_manage_3", 0);
  store().set_integer("case_6_star_4_manage_3", 100);
  const auto writes = store().counts().writes;
  device({1024, 768});
  game_app app;
  app.launch();

  EXPECT_EQ(coin_store, 123456);
  EXPECT_EQ(hint_store, 0);
  EXPECT_EQ(star_manage_1, 40);
  EXPECT_EQ(case_4_star_2_manage_3, 0);
  EXPECT_EQ(case_6_star_4_manage_3, 100);
  EXPECT_EQ(star_manage_2, 0);
  EXPECT_EQ(case_4_star_2_manage_2, 0);
  EXPECT_EQ(store().counts().writes, writes);
}

// Coins and hints never below 0, a star fill within 0 to 100: a value outside is
// read as the nearest inside, and each is reported once.
TEST_F(game_app_test, StoredProgressOutsideItsRangeIsLoadedAsTheNearestValueInside) {
  struct Case {
    const char* key;
    int stored, loaded;
  };
  const Case cases[] = {
      {"coin_store", -40, 0},
      {"hint_store", -2, 0},
      {"star_manage_1", 150, 100},
      {"case_4_star_2_manage_3", -1, 0},
      {"case_6_star_4_manage_3", 2147483647, 100},
  };
  for (const Case& c : cases) store().set_integer(c.key, c.stored);
  const auto writes = store().counts().writes;
  std::ostringstream err;
  // Reports go to std::cerr, caught here in a local stream; the old buffer has to be back before
  // err goes out of scope, so no ASSERT may return between the two.
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  device({1024, 768});
  game_app app;
  app.launch();
  std::cerr.rdbuf(old);

  const std::string text = err.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(cases)))
      << text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_NE(text.find(c.key), std::string::npos) << text;
    // The store itself now answers with the corrected value, 100 for the 150 under star_manage_1,
    // though no write is counted; -7 lies outside the ranges and would give away a missing key.
    EXPECT_EQ(store().get_integer(c.key, -7), c.loaded);
  }
  EXPECT_EQ(coin_store, 0);
  EXPECT_EQ(hint_store, 0);
  EXPECT_EQ(star_manage_1, 100);
  EXPECT_EQ(case_4_star_2_manage_3, 0);
  EXPECT_EQ(case_6_star_4_manage_3, 100);
  EXPECT_EQ(store().counts().writes, writes);
}

TEST_F(game_app_test, DeviceHeightIsTakenBeforeTheDesignResolution) {
  struct Case {
    engine::size2 frame;
    float height;
  };
  const Case cases[] = {
      {{1920, 1080}, 1080}, {{2400, 1080}, 1080}, {{1280, 720}, 720}, {{2048, 1536}, 1536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    device(c.frame);
    game_app app;
    app.launch();
    // Read after the design resolution, the window height would be 768 for all four devices; the
    // banner squeeze divides by this value and needs the real pixels.
    EXPECT_EQ(Device_Resosultion_Height, c.height);
    engine::size2 window = engine::director::instance().window_size();
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);
  }
}

TEST_F(game_app_test, LaunchConfiguresTheLoopRunsTheLoadingScreenThenStartsTheMusic) {
  device({1920, 1080});
  platform::audio_engine& audio = platform::audio_engine::instance();
  engine::director& d = engine::director::instance();
  d.set_display_stats(true);
  // Whether the loading screen already runs when the music starts.
  std::vector<bool> loading_runs_at_music;
  shell_test::audio_spy spy;
  spy.on_call = [&](const std::string& call) {
    // The pointer is stored as a bool; a single true at the end means the music started once, with
    // the loading screen already running.
    if (call == "play_music") loading_runs_at_music.push_back(kit::screen_as<loading_screen>());
  };
  audio.set_backend(&spy);
  game_app app;
  app.launch();
  // Detaches the spy, a local object the audio engine must not call once the test has ended.
  audio.set_backend(nullptr);

  EXPECT_FALSE(d.display_stats());
  EXPECT_DOUBLE_EQ(d.frame_interval(), 1.0 / 60);
  EXPECT_NE(dynamic_cast<loading_screen*>(kit::screen()), nullptr);
  EXPECT_EQ(loading_runs_at_music, std::vector<bool>{true});
  // The loading screen's build plays nothing; the music is the launch's first sound.
  ASSERT_FALSE(audio.log().empty());
  EXPECT_EQ(audio.log().front().call, "play_music");
  EXPECT_EQ(audio.log().front().file, "Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(audio.log().front().loop);
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_FLOAT_EQ(audio.music_volume(), 0.4f);
  EXPECT_FLOAT_EQ(audio.effects_volume(), 1.0f);
}

TEST_F(game_app_test, BackgroundStopsTheLoopAndTouchesNothingElse) {
  device({1920, 1080});
  game_app app;
  app.launch();
  // Set in memory only: a reload on return would put back the store's value, and a save would
  // raise the write count.
  coin_store = 7;
  platform::audio_engine& audio = platform::audio_engine::instance();
  engine::director& d = engine::director::instance();
  const auto audio_entries = audio.log().size();
  const auto counts = store().counts();

  app.enter_background();
  EXPECT_FALSE(d.is_animating());
  const double t = d.time();
  kit::step_frames(120);
  EXPECT_EQ(d.time(), t);

  app.enter_foreground();
  EXPECT_TRUE(d.is_animating());

  EXPECT_EQ(audio.log().size(), audio_entries);
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_EQ(store().counts().reads, counts.reads);
  EXPECT_EQ(store().counts().writes, counts.writes);
  EXPECT_EQ(store().counts().flushes, counts.flushes);
  EXPECT_EQ(coin_store, 7);

  kit::step_frames(1);
  EXPECT_GT(d.time(), t);
}

}  // namespace
