/*
 * Checks the loading screen's timeline in virtual time: the title animation up to 2.5 s, the bar
 * filling from 2.7 s to 7.6 s, and the play button sliding in from 7.7 s. SetUp builds and runs
 * the screen; the tests then move the clock to absolute times with step_to and read the screen's
 * nodes. Ad calls and sounds are read from running logs, mostly from a mark taken before a tap or
 * key, so earlier entries do not count.
 */
#include "game/screens/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/main_screen.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

constexpr engine::vec2 play_rest{501.183105f, 99.600189f};
constexpr engine::vec2 more_games{74, 70};
// The bar's first run is 0.1 s after the fill starts, which is 0.1 s after the
// title animation's 2.5 s; the 50th fills it and the 51st brings the play button.
constexpr double first_run = 2.7;
// Run n comes at 2.7 + (n - 1) * 0.1 s, so run 50 is at 2.7 + 4.9 = 7.6 s and run 51 at 7.7 s.
constexpr double fiftieth_run = 7.6;
constexpr double slide_start = 7.7;
// Taking one frame off an event's time samples the last frame before it, which pins the event to a
// single frame.
constexpr double frame = 1.0 / 60;

class loading_screen_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    kit::run(loading_screen::createScene());
    screen = kit::screen_as<loading_screen>();
    // A fatal failure here makes gtest skip the test body, so the tests use screen without a null
    // check.
    ASSERT_NE(screen, nullptr);
  }

  // Borrowed from the running scene: it must not be read once a tap has opened another screen.
  loading_screen* screen = nullptr;
};

TEST_F(loading_screen_test, LabelCountsTheBarUpByTwoThenHides) {
  struct Case {
    double at;
    const char* text;
    bool shown;
    float percentage;
  };
  // Each run adds 2, so 2.8 s is run 2 and shows 4%. A run pads its number to three places, while
  // the starting "0%" has no padding. At 7.7 s the label hides but keeps its text.
  const Case cases[] = {
      {2.5 - frame, "0%", false, 0},         {2.5, "0%", true, 0},
      {first_run - frame, "0%", true, 0},    {first_run, "  2%", true, 2},
      {first_run + 0.1, "  4%", true, 4},    {fiftieth_run - frame, " 98%", true, 98},
      {fiftieth_run, "100%", true, 100},     {slide_start, "100%", false, 100},
      {slide_start + 2, "100%", false, 100},
  };
  for (const Case& c : cases) {
    // step_to steps by the time still missing, so the rows must stand in ascending time.
    step_to(c.at);
    SCOPED_TRACE(c.at);
    EXPECT_EQ(screen->percentage_label->text(), c.text);
    EXPECT_EQ(kit::shown(screen->percentage_label), c.shown);
    EXPECT_EQ(kit::shown(screen->loading_animation), c.shown);
    EXPECT_FLOAT_EQ(screen->progress_bar->percentage(), c.percentage);
  }
}

TEST_F(loading_screen_test, LoadingAnimationCyclesItsThreeFrames) {
  // 0.2 s a frame, 0.6 s a round.
  struct Case {
    double at;
    const char* picture;
  };
  // The animation appears at 2.5 s, so 3.1 s is one whole round later and back at picture 1; 3.3 s
  // is 0.2 s further, at picture 2.
  const Case cases[] = {{3.1, "loading_ani_1.png"},
                        {3.3, "loading_ani_2.png"},
                        {3.5, "loading_ani_3.png"},
                        {3.7, "loading_ani_1.png"}};
  for (const Case& c : cases) {
    step_to(c.at);
    EXPECT_EQ(screen->loading_animation->picture(), c.picture) << c.at;
  }
}

// Only the width closes to zero, at 2.0 s; the title is whole again at 2.5 s, just as the label
// appears.
TEST_F(loading_screen_test, TitleNarrowsAndWidensBeforeTheBarStarts) {
  step_to(1.5);
  EXPECT_NEAR(screen->title->scale_x(), 1, 0.01);
  step_to(2.0);
  EXPECT_NEAR(screen->title->scale_x(), 0, 0.01);
  EXPECT_NEAR(screen->title->scale_y(), 1, 0.01);
  step_to(2.5);
  EXPECT_FLOAT_EQ(screen->title->scale_x(), 1);
}

TEST_F(loading_screen_test, PlayButtonSlidesInWithAnOvershootAfterTheBarIsFull) {
  step_to(slide_start - frame);
  EXPECT_FLOAT_EQ(screen->play_button->position().y, -200);
  // The overshoot is over before the slide ends, so the highest y is gathered frame by frame; the
  // final position alone would not show it.
  float highest = -200;
  while (engine::director::instance().time() < slide_start + 1) {
    kit::step_frames(1);
    highest = std::max(highest, screen->play_button->position().y);
  }
  EXPECT_GT(highest, play_rest.y);
  EXPECT_NEAR(screen->play_button->position().x, play_rest.x, 1e-3);
  EXPECT_NEAR(screen->play_button->position().y, play_rest.y, 1e-3);
}

TEST_F(loading_screen_test, PlayButtonShowsTheAlertAdAndOpensTheTitle) {
  step_to(slide_start + 1.5);
  const std::size_t ads = ad_mark();
  const std::size_t sounds = audio_mark();
  kit::tap(play_rest.x, play_rest.y);
  // Opening main_screen makes ad calls of its own, so the button's call is looked for at the front
  // of the list.
  EXPECT_EQ(ad_methods(ads).front(), "ShowAlertAD");
  EXPECT_EQ(effect_count("button_sound.mp3", sounds), 1);
  EXPECT_NE(kit::screen_as<main_screen>(), nullptr);
}

TEST_F(loading_screen_test, PlayButtonAnswersWhereverItIsDuringItsSlide) {
  step_to(slide_start + 0.3);
  const engine::vec2 now = screen->play_button->position();
  EXPECT_LT(now.y, play_rest.y - 10);  // still on its way
  kit::tap(now.x, now.y);
  EXPECT_NE(kit::screen_as<main_screen>(), nullptr);
}

TEST_F(loading_screen_test, PlayButtonPlaceIsDeadBeforeTheSlide) {
  step_to(5);
  const std::size_t ads = ad_mark();
  // At 5 s the button still waits at y -200, so a tap on its later resting place must hit nothing.
  kit::tap(play_rest.x, play_rest.y);
  EXPECT_EQ(ad_count("ShowAlertAD", ads), 0);
  EXPECT_EQ(kit::screen_as<loading_screen>(), screen);
}

TEST_F(loading_screen_test, MoreGamesDuringTheTitleOpensMoreAppsAndProgressGoesOn) {
  step_to(0.5);
  const std::size_t ads = ad_mark();
  const std::size_t sounds = audio_mark();
  kit::tap(more_games.x, more_games.y);
  // The whole list is compared here, because the loading screen stays and no other ad call may
  // follow.
  EXPECT_EQ(ad_methods(ads), (std::vector<std::string>{"moreApps"}));
  const auto log = audio_since(sounds);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].call, "stop_all_effects");
  EXPECT_EQ(log[1].call, "play_effect");
  EXPECT_EQ(log[1].file, "button_sound.mp3");

  // The press goes to absolute scales 0.9 and 1.0 over the pulse.
  kit::step_seconds(0.1);
  EXPECT_NEAR(screen->more_games_button->scale(), 0.9f, 0.01);
  kit::step_seconds(0.1);
  EXPECT_NEAR(screen->more_games_button->scale(), 1.0f, 0.01);

  // The first run still comes at 2.7 s, so the tap neither delayed nor restarted the bar.
  step_to(first_run);
  EXPECT_EQ(screen->percentage_label->text(), "  2%");
}

TEST_F(loading_screen_test, MoreGamesButtonPulsesBetweenItsTwoScales) {
  step_to(0.5);
  EXPECT_NEAR(screen->more_games_button->scale(), 0.7f, 0.01);
  step_to(1.0);
  EXPECT_NEAR(screen->more_games_button->scale(), 0.8f, 0.01);
}

TEST_F(loading_screen_test, KeysDoNothing) {
  // Both marks are taken before the first key, so the checks below cover a key during the title
  // and one while the bar fills.
  const std::size_t ads = ad_mark();
  const std::size_t sounds = audio_mark();
  kit::key();
  step_to(3);
  kit::key();
  EXPECT_FALSE(engine::director::instance().has_ended());
  EXPECT_EQ(kit::screen_as<loading_screen>(), screen);
  EXPECT_TRUE(ad_methods(ads).empty());
  EXPECT_TRUE(audio_since(sounds).empty());
}

TEST_F(loading_screen_test, NeverSqueezedAndAsksForNoBannerNorSound) {
  Device_Resosultion_Height = 1080;
  // A banner height is ready to be answered, yet the scale stays 1 and the ad log shows that
  // nobody asked.
  android::vorbelle_kivra::instance().set_banner_height_answer("90");
  step_to(slide_start + 2);
  EXPECT_EQ(screen->scale_y(), 1);
  EXPECT_TRUE(ad_methods().empty());
  EXPECT_TRUE(audio_since(0).empty());
}

}  // namespace
