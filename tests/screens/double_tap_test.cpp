// Two taps in one frame on a button that replaces the scene: the second does
// nothing once the replacement is pending, so the next screen is built once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/search/case_1.h"
#include "game/shell/exit_popup.h"
#include "game/shell/progress.h"
#include "game/suspects/evidence_screen.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

// How often the music was started with this file since the mark.
long music_starts(std::string_view file, std::size_t from) {
  long n = 0;
  for (const auto& e : audio_since(from)) n += e.call == "play_music" && e.file == file;
  return n;
}

class double_tap_test : public kit::engine_test {};

TEST_F(double_tap_test, ASecondTapInTheFrameOfAReplacingTapBuildsNothing) {
  struct Case {
    const char* name;
    std::function<void()> reach;  // runs the screen and brings up the button
    engine::vec2 button;
    std::function<bool()> replaced;
    const char* music;  // the music the next screen starts on its build
    const char* ad;     // the ad call the tap itself makes, or null
  };
  const Case cases[] = {
      {"loading screen's play",
       [] {
         kit::run(loading_screen::createScene());
         kit::step_seconds(8);
       },
       {501.18f, 99.6f},
       [] { return kit::screen_as<main_screen>() != nullptr; },
       nullptr,
       "ShowAlertAD"},
      {"exit popup's Yes",
       [] {
         CASE_1_OBJECT = 4;
         kit::run(evidence_screen::createScene());
         kit::key();
       },
       {950, 600},
       [] { return kit::screen_as<level_screen>() != nullptr; },
       "Bubble-Gum-Puzzler.mp3",
       nullptr},
      {"level-failed popup's reply",
       [] {
         CASE_1_OBJECT = 4;
         kit::run(evidence_screen::createScene());
         kit::screen_as<evidence_screen>()->level_fail(0);
       },
       {513.8f, 322.8f},
       [] { return kit::screen_as<evidence_screen>() != nullptr; },
       "Puzzle-Dreams.mp3",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::reset_all();
    c.reach();
    const engine::layer* before = kit::screen();
    const auto audio_from = audio_mark();
    const auto ads_from = ad_mark();
    kit::queue_tap(c.button.x, c.button.y);
    kit::queue_tap(c.button.x, c.button.y);
    kit::step_frames(1);

    ASSERT_TRUE(c.replaced());
    EXPECT_NE(kit::screen(), before);
    // Every screen but the loading screen asks for the banner height once when built.
    EXPECT_EQ(ad_count("bannerHeight", ads_from), 1);
    if (c.ad) EXPECT_EQ(ad_count(c.ad, ads_from), 1);
    if (c.music) EXPECT_EQ(music_starts(c.music, audio_from), 1);
    EXPECT_FALSE(engine::director::instance().is_paused());
    EXPECT_EQ(open_check, 0);
  }
}

}  // namespace
