// What the menu screens share: the banner, the watchdog, the preload and the keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/bg_selection.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/shell/progress.h"
#include "game/shell/screen_kit.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

using scene_factory = std::unique_ptr<engine::scene> (*)();

struct menu_screen {
  const char* name;
  scene_factory make;
  int tag;
  const char* preloaded;
};

// The loading screen would fail both loops over this table, since it makes no ad call and logs no
// sound; it appears only in the key test.
const menu_screen banner_screens[] = {
    {"title", &main_screen::createScene, 600, "ui_button.mp3"},
    {"case board", &level_screen::createScene, 500, "bottom_icon_click.mp3"},
    {"scene selection", &bg_selection::createScene, 100, "bring2.mp3"},
};

// Runs no screen in SetUp, because the tests build several screens in turn, each after its own
// reset.
class menu_screens_test : public kit::engine_test {};

TEST_F(menu_screens_test, EachSitsBelowTheTopBannerAndAsksEverySecond) {
  for (const menu_screen& m : banner_screens) {
    kit::reset_all();
    // The value that choosing case 1 on the board leaves behind, set before the screen is built.
    CASE_1_OBJECT = 1;
    kit::run(m.make());
    SCOPED_TRACE(m.name);
    ASSERT_NE(kit::screen(), nullptr);
    EXPECT_EQ(kit::screen()->tag(), m.tag);
    // Read from call 0 and compared in order, so calls left from the previous screen would break
    // it.
    EXPECT_EQ(ad_methods(),
              (std::vector<std::string>{"bannerHeight", "rectangleBannerHide", "bannerAdTop"}));
    kit::step_seconds(3);
    // One request at the build and one in each of the three seconds: 1 + 3 = 4.
    EXPECT_EQ(ad_count("bannerHeight"), 4);
  }
}

TEST_F(menu_screens_test, EachPreloadsItsSoundAndKeepsTheMusicAlive) {
  auto& audio = platform::audio_engine::instance();
  for (const menu_screen& m : banner_screens) {
    kit::reset_all();
    CASE_1_OBJECT = 1;
    kit::run(m.make());
    SCOPED_TRACE(m.name);
    bool preloaded = false;
    // The log is searched because the preload's place among the other audio calls does not matter
    // here.
    for (const auto& e : audio_since(0))
      if (e.call == "preload_effect" && e.file == m.preloaded) preloaded = true;
    EXPECT_TRUE(preloaded);
    // Stopped behind the screen's back: only the screen's own check can have the music playing
    // again a second later.
    audio.stop_background_music();
    kit::step_seconds(1);
    EXPECT_TRUE(audio.is_background_music_playing());
    EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
  }
}

TEST_F(menu_screens_test, KeysGoBackOneScreenOrEndTheApp) {
  struct Case {
    const char* name;
    scene_factory make;
    // Each row brings its own check, since the outcomes differ: nothing happens, the app ends, or
    // the previous screen opens.
    std::function<bool()> after_key;
  };
  const Case cases[] = {
      {"loading", &loading_screen::createScene,
       [] {
         return kit::screen_as<loading_screen>() != nullptr &&
                !engine::director::instance().has_ended();
       }},
      {"title", &main_screen::createScene, [] { return engine::director::instance().has_ended(); }},
      {"case board", &level_screen::createScene,
       [] { return kit::screen_as<main_screen>() != nullptr; }},
      {"scene selection", &bg_selection::createScene,
       [] { return kit::screen_as<level_screen>() != nullptr; }},
  };
  for (const Case& c : cases) {
    // The title row leaves the director ended, so the next row needs a fresh start.
    kit::reset_all();
    CASE_1_OBJECT = 1;
    kit::run(c.make());
    kit::step_seconds(0.5);
    kit::key();
    EXPECT_TRUE(c.after_key()) << c.name;
  }
}

// A layer whose build step fails, as an engine layer that cannot initialise would.
struct failing_layer : engine::layer {
  bool init() override { return false; }
};

// A false from init() comes out of build as null, not as a half-built layer. scene_with takes that
// null and still gives a scene, with no child added, so a caller gets something it can run.
TEST_F(menu_screens_test, AFailedBuildGivesNullAndAnEmptyScene) {
  std::unique_ptr<failing_layer> none = shell::build<failing_layer>();
  EXPECT_EQ(none, nullptr);
  auto s = shell::scene_with(std::move(none));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->children().empty());
}

}  // namespace
