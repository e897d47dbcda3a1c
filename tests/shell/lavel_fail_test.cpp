/*
 * Drives the failure popup over a running play layer and checks its picture places, its sound, its
 * hold on the main loop and where its button leads. Each test starts from the screen that SetUp
 * runs, opens the popup with show_level_failed and then taps or reads the director, the audio log
 * and the screen's children. The globals evidence_fail and the case selectors must be set before
 * the reply tap, because evidence_fail decides which screen follows. Two tests cover openings that
 * must leave the loop running: a pending scene change and a popup that could not be made.
 */
#include "game/shell/lavel_fail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/search/case_1.h"
#include "game/shell/progress.h"
#include "game/suspects/evidence_screen.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_cache.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"

namespace {

using shell_test::audio_calls;
using shell_test::children_of;

class lavel_fail_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // A known button box: x 413.8..613.8, y 282.8..362.8.
    engine::texture_cache::instance().set_size("reply_button.png", {200, 80});
    screen = shell_test::play_layer::run();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use screen
    // without a null check.
    ASSERT_NE(screen, nullptr);
  }

  static long innocent_sounds() {
    // The local keeps one list for both iterators; two separate calls could give begin and end of
    // different lists.
    const auto played = platform::audio_engine::instance().effects_played();
    return std::count(played.begin(), played.end(), "cse_innocent.mp3");
  }
  static void tap_reply() { shell_test::tap_on("reply_button.png"); }

  // Not owned: the running scene holds the layer. Once a reply has replaced the scene the pointer
  // may dangle, so the tests do not touch it after that.
  shell_test::play_layer* screen = nullptr;
};

TEST_F(lavel_fail_test, ShowsOverThePausedScreenWithItsSound) {
  platform::audio_engine::instance().play_background_music("ho_bgm.mp3", true);
  // Taken after the music starts, so the music's own call stays out of the slice compared below.
  const auto audio_from = platform::audio_engine::instance().log().size();
  show_level_failed(screen);

  EXPECT_TRUE(engine::director::instance().is_paused());
  auto popups = children_of<lavel_fail>(screen);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->local_z(), 100);
  EXPECT_TRUE(shows_level_failed(screen));
  // Sounds are not paused for it: its own sound is the only audio call.
  EXPECT_EQ(audio_calls(audio_from), (std::vector<std::string>{"play_effect"}));
  EXPECT_EQ(innocent_sounds(), 1);
  EXPECT_FALSE(platform::audio_engine::instance().log().back().loop);
  EXPECT_FLOAT_EQ(platform::audio_engine::instance().log().back().value, 1);  // gain
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());

  // The button's centre agrees with the box named in SetUp: 513.8 less half of 200 is 413.8, and
  // 322.8 plus half of 80 is 362.8.
  shell_test::expect_places({{"clue_back.png", 512, 384},
                             {"level_fail_popup.png", 512, 384},
                             {"reply_button.png", 513.802795f, 322.800262f}});
}

TEST_F(lavel_fail_test, EveryTouchOffTheButtonIsSwallowedAndDoesNothing) {
  show_level_failed(screen);
  engine::scene* failed = kit::running_scene();
  struct Case {
    float x, y;
  };
  // The last four points lie about 3 to 4 units outside the button's left, right, lower and upper
  // edges, for example x 410 against 413.8. The point (512, 384) is within its width but above its
  // top at 362.8.
  const Case taps[] = {{5, 5},     {1019, 763}, {512, 384}, {512, 700},
                       {410, 322}, {617, 322},  {513, 279}, {513, 366}};
  for (const Case& c : taps) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    kit::tap(c.x, c.y);
    EXPECT_EQ(kit::running_scene(), failed);
    EXPECT_EQ(engine::director::instance().next_scene(), nullptr);
    EXPECT_TRUE(engine::director::instance().is_paused());
  }
  // The play layer counts each touch that reaches it, so zero means the popup took them before the
  // screen below.
  EXPECT_EQ(screen->touches, 0);
  EXPECT_EQ(innocent_sounds(), 1);
}

TEST_F(lavel_fail_test, ReplyRestartsTheSearchAfterAFailedSearch) {
  CASE_3_OBJECT = 2;
  evidence_fail = false;
  show_level_failed(screen);
  tap_reply();

  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_NE(kit::screen_as<case_1>(), nullptr);
  EXPECT_EQ(CASE_3_OBJECT, 2);
}

TEST_F(lavel_fail_test, ReplyRestartsTheSuspectScreenAfterAWrongArrest) {
  CASE_2_OBJECT = 4;
  evidence_fail = true;
  show_level_failed(screen);
  tap_reply();

  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
  EXPECT_EQ(CASE_2_OBJECT, 4);
}

TEST_F(lavel_fail_test, ReplyWorksOnABannerSqueezedScreen) {
  CASE_1_OBJECT = 1;
  screen->set_anchor({0.5f, 0});
  // The popup is a child of the squeezed screen, so its button moves with it. tap_on reads the
  // button's world position and therefore still hits it.
  screen->set_scale_y(1.0f - 90.0f / 1080.0f);
  show_level_failed(screen);
  tap_reply();
  EXPECT_NE(kit::screen_as<case_1>(), nullptr);
}

// A failure in the frame the screen is being replaced would pause the next screen.
TEST_F(lavel_fail_test, AScreenBeingReplacedShowsNoPopup) {
  engine::scene* failed = kit::running_scene();
  // The new scene is still pending here and takes over with the frame stepped below, so screen is
  // still alive when the popup is asked for.
  engine::director::instance().replace_scene(engine::scene::create());
  show_level_failed(screen);
  EXPECT_FALSE(shows_level_failed(screen));
  EXPECT_EQ(innocent_sounds(), 0);
  kit::step_frames(1);
  EXPECT_NE(kit::running_scene(), failed);
  EXPECT_FALSE(engine::director::instance().is_paused());
}

// The screen would otherwise stay paused with nothing over it to tap.
TEST_F(lavel_fail_test, AFailedPopupLeavesTheLoopRunning) {
  show_level_failed(screen, [] { return std::unique_ptr<engine::layer>(); });
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_TRUE(screen->children().empty());
  EXPECT_FALSE(shows_level_failed(screen));
}

}  // namespace
