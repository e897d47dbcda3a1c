// The main road from the launch, as a player walks it: loading, title, case board,
// the scene selection of case 1, a search of its first scene played to the tenth
// find and on into the lab; and a search that runs out of time and is tried again.
#include <gtest/gtest.h>

#include <set>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/search/case_1.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/game_app.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

constexpr engine::size2 device{1920, 1080};
const scene_entry& first_scene = scene_catalogue[0];  // case 1, scene 1

platform::settings_store& store() { return *platform::settings_store::instance(); }

class road_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // The pictures take the sizes the host gives missing ones, so that hit boxes
    // are shaped like the real ones.
    engine::texture_cache::instance().load_placeholder_table(VELKRIN_SOURCE_DIR
                                                             "/assets/placeholder_sizes.txt");
    engine::texture_cache::instance().set_quiet(true);
  }
  void TearDown() override {
    game_app_owner.reset();
    kit::engine_test::TearDown();
  }

  // As the host does it: the device's frame, the start hook, then the launch.
  static void launch() {
    engine::director& director = engine::director::instance();
    director.reset();
    director.set_frame_size(device);
    platform::start_hook(nullptr);
    platform::application* app = platform::application::instance();
    ASSERT_NE(app, nullptr);
    app->init_surface_attributes();
    ASSERT_TRUE(app->launch());
  }

  // From the launch to a running search of case 1, scene 1.
  static void walk_to_the_first_search() {
    launch();
    ASSERT_NE(kit::screen_as<loading_screen>(), nullptr);
    EXPECT_EQ(Device_Resosultion_Height, device.height);
    EXPECT_EQ(engine::director::instance().window_size(), (engine::size2{1024, 768}));

    kit::step_seconds(9);  // the bar fills and the play button slides in
    kit::tap(501.18f, 99.6f);
    ASSERT_NE(kit::screen_as<main_screen>(), nullptr);

    kit::step_seconds(2.6);  // the title's entry
    kit::tap(512, 97.2f);
    ASSERT_NE(kit::screen_as<level_screen>(), nullptr);

    kit::tap(150, 430);  // case 1
    ASSERT_NE(kit::screen_as<bg_selection>(), nullptr);
    EXPECT_EQ(CASE_1_OBJECT, 1);
    EXPECT_EQ(NEXT_HINT_BLINK, 1);

    kit::step_seconds(1);
    kit::tap(265.01f, 505.2f);  // scene 1
    ASSERT_NE(kit::screen_as<case_1>(), nullptr);
    EXPECT_EQ(CASE_1_OBJECT, 1);
  }

  // Panel entries of the running search in the given opacity step.
  static std::vector<int> entries_at(int opacity) {
    std::vector<int> out;
    for (int n = 1; n <= first_scene.object_count; ++n) {
      engine::node* icon = kit::find(engine::format(first_scene.panel_format, n));
      if (icon && icon->opacity() == opacity) out.push_back(n);
    }
    return out;
  }

  // Taps listed objects where the catalogue hides them until ten are found, and
  // answers the number found; the screen is still the search afterwards.
  static int play_to_the_tenth_find() {
    std::set<int> missed;
    std::size_t found = 0;
    for (int round = 0; round < 60 && found < 10; ++round) {
      int target = 0;
      for (int n : entries_at(254))
        if (!missed.count(n)) {
          target = n;
          break;
        }
      if (target == 0) {  // the panel is still filling
        kit::step_seconds(1);
        continue;
      }
      const engine::vec2 p = first_scene.object_positions[target - 1];
      kit::tap(p.x, p.y);
      const std::size_t now = entries_at(253).size();
      if (now == found) missed.insert(target);
      found = now;
      // Long enough for the touch lock and a new-clue popup to pass.
      if (found < 10) kit::step_seconds(4);
    }
    return static_cast<int>(found);
  }
};

TEST_F(road_test, FromTheLaunchThroughTheFirstSearchIntoTheLab) {
  walk_to_the_first_search();
  ASSERT_EQ(play_to_the_tenth_find(), 10);
  ASSERT_NE(kit::screen_as<case_1>(), nullptr);
  kit::step_seconds(2);
  // Coins for every find, and the scene's stars stored.
  EXPECT_EQ(coin_store, 250);
  EXPECT_EQ(store().get_integer("coin_store", 0), 250);
  EXPECT_GT(star_manage_1, 0);

  auto* lab = kit::screen_as<case_1_autopsy>();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->shown().current_case, 1);
  EXPECT_EQ(lab->shown().current_scene, 1);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "Game-Menu.mp3");
}

TEST_F(road_test, ATimeOutOpensTheFailedPopupWhoseButtonPlaysTheSearchAgain) {
  walk_to_the_first_search();
  case_1* first = kit::screen_as<case_1>();
  kit::step_seconds(181);
  ASSERT_EQ(kit::screen_as<case_1>(), first);
  EXPECT_TRUE(shows_level_failed(first));
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_GE(effect_count("cse_innocent.mp3"), 1);

  engine::node* reply = must_find("reply_button.png");
  ASSERT_NE(reply, nullptr);
  tap_on(reply);
  case_1* again = kit::screen_as<case_1>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(shows_level_failed(again));
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_EQ(CASE_1_OBJECT, 1);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "ho_bgm.mp3");
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
  // A fresh search: its panel fills again from nothing found.
  kit::step_seconds(3);
  EXPECT_TRUE(entries_at(253).empty());
  EXPECT_FALSE(entries_at(254).empty());
}

}  // namespace
