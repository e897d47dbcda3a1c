/*
 * Runs evidence_screen in its own scene and follows it from the build through a wrong arrest to
 * the restart, with the key presses that may open the exit popup on the way. The build clears
 * evidence_fail and starts the music; level_fail sets the flag, pauses the loop and puts a
 * lavel_fail child over the screen, whose reply button leads to a new screen.
 */
#include "game/suspects/evidence_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"

namespace {

using shell_test::ad_methods;
using shell_test::children_of;

class evidence_screen_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    CASE_1_OBJECT = 4;
  }
  static evidence_screen* build() {
    kit::run(evidence_screen::createScene());
    return kit::screen_as<evidence_screen>();
  }
};

TEST_F(evidence_screen_test, BuildClearsTheFailurePlaysItsMusicAndAsksForTheBanner) {
  // Starts as true so that the false below can only come from the build.
  evidence_fail = true;
  Device_Resosultion_Height = 1080;
  android::vorbelle_kivra::instance().set_banner_height_answer("90");
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.play_background_music("ho_bgm.mp3", true);
  // Taken after the other track starts, so its play_music is not among the two calls expected.
  const auto audio_from = audio.log().size();
  evidence_screen* s = build();
  ASSERT_NE(s, nullptr);

  EXPECT_FALSE(evidence_fail);
  EXPECT_EQ(shell_test::audio_calls(audio_from),
            (std::vector<std::string>{"stop_music", "play_music"}));
  EXPECT_EQ(audio.music_file(), "Puzzle-Dreams.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_TRUE(audio.log().back().loop);
  EXPECT_EQ(s->tag(), 400);
  EXPECT_FLOAT_EQ(s->scale_y(), 1.0f - 90.0f / 1080.0f);
  EXPECT_EQ(ad_methods(),
            (std::vector<std::string>{"bannerHeight", "rectangleBannerHide", "bannerAdTop"}));
}

TEST_F(evidence_screen_test, MenuMusicReturnsWithinASecondOfStopping) {
  build();
  platform::audio_engine& audio = platform::audio_engine::instance();
  // The one-second refresh started by the build finds silence and plays the menu track, not the
  // track that was stopped.
  audio.stop_background_music();
  kit::step_seconds(1);
  EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
}

TEST_F(evidence_screen_test, WrongArrestOpensTheLevelFailedPopupThatRestartsIt) {
  evidence_screen* s = build();
  ASSERT_NE(s, nullptr);
  s->schedule_once(&evidence_screen::level_fail, 2.0f);
  kit::step_seconds(2);

  EXPECT_TRUE(evidence_fail);
  EXPECT_TRUE(engine::director::instance().is_paused());
  ASSERT_EQ(children_of<lavel_fail>(s).size(), 1u);
  EXPECT_EQ(children_of<lavel_fail>(s)[0]->local_z(), 100);
  const auto played = platform::audio_engine::instance().effects_played();
  EXPECT_EQ(played, (std::vector<std::string>{"cse_innocent.mp3"}));
  // The suspect screen's music goes on under the popup.
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());

  // The reply replaces the scene, so from here s serves only as an address to compare with.
  shell_test::tap_on("reply_button.png");
  evidence_screen* again = kit::screen_as<evidence_screen>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, s);
  EXPECT_FALSE(evidence_fail);
  EXPECT_FALSE(engine::director::instance().is_paused());
}

TEST_F(evidence_screen_test, AnyKeyOpensOneExitPopup) {
  evidence_screen* s = build();
  ASSERT_NE(s, nullptr);
  kit::key();
  // Finds open_check at 1 from the first key and adds no child.
  kit::key();
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(children_of<Exit_PopUp_Ad_View>(s).size(), 1u);
}

TEST_F(evidence_screen_test, KeysOpenNothingOverTheLevelFailedPopup) {
  evidence_screen* s = build();
  ASSERT_NE(s, nullptr);
  // Called directly, without the schedule; open_check stays 0 under this popup, so that flag is
  // not what holds the key back.
  s->level_fail(0);
  kit::key();
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(children_of<Exit_PopUp_Ad_View>(s).empty());
}

}  // namespace
