/*
 * Drives the banner squeeze and the music watchdog that share game_app::GetBannerHeight, first by
 * direct calls, then through banner_refresh, which repeats that work once per second of loop time.
 * A squeeze test sets the height the ad class will answer with, lets the call or the clock run,
 * then reads the layer's scale and the count of bannerHeight calls. The layer's own y scale
 * decides: at 1 the height is asked for, at another value the layer is left alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/game_app.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"

namespace {

constexpr float squeezed_by_90_of_1080 = 1.0f - 90.0f / 1080.0f;

class banner_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    Device_Resosultion_Height = 1080;
    screen = shell_test::play_layer::run();
    ASSERT_NE(screen, nullptr);
  }

  static void answer(std::optional<std::string> text) {
    android::vorbelle_kivra::instance().set_banner_height_answer(std::move(text));
  }
  // Counts only the asks that reached the ad class, so a GetBannerHeight call that leaves a scaled
  // layer alone adds nothing.
  static long height_asks() {
    const auto methods = shell_test::ad_methods();
    return std::count(methods.begin(), methods.end(), "bannerHeight");
  }
  // Some track plays, so the watchdog stays quiet.
  static void play_other_music() {
    platform::audio_engine::instance().play_background_music("ho_bgm.mp3", true);
  }

  engine::layer* screen = nullptr;
};

TEST_F(banner_test, SqueezesOnceTheBannerHasAHeight) {
  play_other_music();
  answer("0");
  game_app::GetBannerHeight(screen);
  EXPECT_EQ(screen->anchor(), (engine::vec2{0.5f, 0}));
  EXPECT_EQ(screen->scale_y(), 1);

  answer("90");
  game_app::GetBannerHeight(screen);
  EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);

  // 45 would give about 0.958 if it were read; the unchanged scale and two asks for three calls
  // show that a squeezed layer is not asked for again.
  answer("45");
  game_app::GetBannerHeight(screen);
  EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);
  EXPECT_EQ(screen->scale_x(), 1);
  EXPECT_EQ(height_asks(), 2);
}

TEST_F(banner_test, AScaledLayerKeepsItsAnchorAndScale) {
  play_other_music();
  answer("90");
  // No banner set this 0.5, yet it counts like a squeeze: a y scale other than 1 ends the matter
  // before the ad class is called.
  screen->set_scale_y(0.5f);
  const engine::vec2 anchor = screen->anchor();
  game_app::GetBannerHeight(screen);

  EXPECT_EQ(screen->anchor(), anchor);
  EXPECT_EQ(screen->scale_y(), 0.5f);
  EXPECT_EQ(height_asks(), 0);
}

// A squeeze needs 0 < h < the device height: anything else would stretch, flatten
// or flip the screen, so the layer waits for a usable answer instead.
TEST_F(banner_test, AnswersThatCannotSqueezeLeaveTheLayerToBeAskedAgain) {
  struct Case {
    const char* answer;
    float device_height;
  };
  // By 1 - h / height, -90 would stretch to 1.083, 1080 flatten to 0 and 5000 flip to about -3.63;
  // a device height of 0 cannot divide, and px holds no number.
  const Case cases[] = {{"-90", 1080}, {"1080", 1080}, {"5000", 1080}, {"90", 0},
                        {"90", -1080}, {"px", 1080},   {"", 1080}};
  play_other_music();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.answer << "\" on " << c.device_height);
    // Undoes the squeeze of the round before, without which the layer would not be asked and the
    // case would prove nothing.
    screen->set_scale(1);
    Device_Resosultion_Height = c.device_height;
    answer(c.answer);
    game_app::GetBannerHeight(screen);
    EXPECT_EQ(screen->scale_y(), 1);
    EXPECT_EQ(screen->anchor(), (engine::vec2{0.5f, 0}));

    Device_Resosultion_Height = 1080;
    answer("90");
    game_app::GetBannerHeight(screen);
    EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);
  }
}

// A banner is a strip at the top: a height above half the device's (1079 of 1080
// would leave a sliver of screen) is read like no answer, and asked again.
TEST_F(banner_test, ABannerAboveHalfTheDeviceHeightIsTakenAsUnreadable) {
  struct Case {
    const char* answer;
    bool squeezes;
  };
  // Half of 1080 is 540 and still squeezes, to 0.5, while 541 is the first whole height refused.
  const Case cases[] = {{"1079", false}, {"541", false}, {"540", true}, {"1", true}};
  play_other_music();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    screen->set_scale(1);
    answer(c.answer);
    game_app::GetBannerHeight(screen);
    const int h = std::stoi(c.answer);
    EXPECT_FLOAT_EQ(screen->scale_y(), c.squeezes ? 1.0f - static_cast<float>(h) / 1080 : 1);
  }
  // The case with 1 left the scale at 1 - 1 / 1080, which the refresh would take as squeezed
  // already.
  screen->set_scale(1);
  answer("1079");
  banner_refresh(screen);
  kit::step_seconds(1);
  EXPECT_EQ(screen->scale_y(), 1);
  answer("90");
  kit::step_seconds(1);
  EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);
}

TEST_F(banner_test, NoAdClassNoSqueeze) {
  play_other_music();
  android::vorbelle_kivra::instance().uninstall();
  game_app::GetBannerHeight(screen);
  EXPECT_EQ(screen->scale_y(), 1);
}

TEST_F(banner_test, RefreshAsksEverySecondUntilTheLayerIsSqueezed) {
  play_other_music();
  answer("0");
  banner_refresh(screen);

  kit::step_seconds(0.9);
  EXPECT_EQ(height_asks(), 0);
  kit::step_seconds(0.1);
  EXPECT_EQ(height_asks(), 1);
  kit::step_seconds(1);
  EXPECT_EQ(height_asks(), 2);
  EXPECT_EQ(screen->scale_y(), 1);

  answer("90");
  kit::step_seconds(1);
  EXPECT_EQ(height_asks(), 3);
  EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);

  // 500 is below half of 1080 and would squeeze to about 0.537, so only the end of the asking
  // keeps the scale and the count of 3.
  answer("500");
  kit::step_seconds(5);
  EXPECT_EQ(height_asks(), 3);
  EXPECT_FLOAT_EQ(screen->scale_y(), squeezed_by_90_of_1080);
}

TEST_F(banner_test, WatchdogStartsTheMenuMusicOnlyWhenNoneIsPlaying) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  game_app::GetBannerHeight(screen);
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
  ASSERT_FALSE(audio.log().empty());
  EXPECT_EQ(audio.log().front().call, "play_music");
  EXPECT_TRUE(audio.log().front().loop);
  EXPECT_FLOAT_EQ(audio.music_volume(), 0.4f);
  EXPECT_FLOAT_EQ(audio.effects_volume(), 1.2f);

  const auto entries = audio.log().size();
  game_app::GetBannerHeight(screen);
  EXPECT_EQ(audio.log().size(), entries);

  // Another screen's track is left alone, volumes and all.
  audio.play_background_music("ho_bgm.mp3", true);
  // 1.0 differs from the watchdog's 1.2, so a stray volume change would show.
  audio.set_effects_volume(1.0f);
  game_app::GetBannerHeight(screen);
  EXPECT_EQ(audio.music_file(), "ho_bgm.mp3");
  EXPECT_FLOAT_EQ(audio.effects_volume(), 1.0f);
}

TEST_F(banner_test, RefreshRestartsStoppedMusicWithinASecond) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  play_other_music();
  banner_refresh(screen);
  kit::step_seconds(0.2);
  audio.stop_background_music();

  // 0.2 + 0.7 is 0.9 s since the refresh began; the last 0.1 reaches its one-second tick, so the
  // silence lasts 0.8 s, not a second from the stop.
  kit::step_seconds(0.7);
  EXPECT_FALSE(audio.is_background_music_playing());
  kit::step_seconds(0.1);
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
}

TEST_F(banner_test, RefreshWaitsWhileTheLoopIsPaused) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  // With an answer that would squeeze and no track playing, both jobs have work waiting, so only
  // the paused loop can hold them back.
  answer("90");
  banner_refresh(screen);
  engine::director::instance().pause();
  kit::step_frames(300);

  EXPECT_EQ(height_asks(), 0);
  EXPECT_FALSE(audio.is_background_music_playing());
  EXPECT_EQ(screen->scale_y(), 1);

  engine::director::instance().resume();
  kit::step_seconds(1);
  EXPECT_EQ(height_asks(), 1);
  EXPECT_TRUE(audio.is_background_music_playing());
}

}  // namespace
