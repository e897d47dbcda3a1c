#include "game/shell/exit_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/level_screen.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "tests/shell/play_layer.h"
#include "tests/support/test_kit.h"

namespace {

using shell_test::ad_methods;
using shell_test::audio_calls;
using shell_test::children_of;
using shell_test::tap_on;
using strings = std::vector<std::string>;

class exit_popup_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    screen = shell_test::play_layer::run();
    ASSERT_NE(screen, nullptr);
    platform::audio_engine& audio = platform::audio_engine::instance();
    audio.play_background_music("ho_bgm.mp3", true);
    audio.play_effect("ho_clock.mp3", true);
    // Half a tick in, so a resumed timer shows whether it went on where it stopped.
    kit::step_seconds(0.75);
  }

  void TearDown() override {
    platform::audio_engine::instance().set_backend(nullptr);
    kit::engine_test::TearDown();
  }

  std::vector<Exit_PopUp_Ad_View*> popups() const {
    return children_of<Exit_PopUp_Ad_View>(screen);
  }
  // The ticks the screen's timer owes for the loop's time so far.
  static int ticks_due() {
    return static_cast<int>((engine::director::instance().time() + 1e-6) /
                            shell_test::play_layer::tick_interval);
  }

  shell_test::play_layer* screen = nullptr;
};

TEST_F(exit_popup_test, BackPausesEverythingAndOpensThePopupOverTheScreen) {
  const auto audio_from = platform::audio_engine::instance().log().size();
  const auto ads_from = android::vorbelle_kivra::instance().calls().size();
  kit::key();

  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_EQ(audio_calls(audio_from), (strings{"pause_all_effects", "pause_music"}));
  EXPECT_FALSE(platform::audio_engine::instance().is_background_music_playing());
  EXPECT_EQ(ad_methods(ads_from), (strings{"hideBanner", "showRectangleBanner"}));
  EXPECT_EQ(android::vorbelle_kivra::instance().calls().back().args, (std::vector<int>{4}));
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->local_z(), 100);

  shell_test::expect_places({{"trans-bg_new.png", 512, 384},
                             {"panel_exit.png", 472.999146f, 123.000122f},
                             {"exit_yes.png", 950, 600},
                             {"exit_no.png", 950, 450},
                             {"exit_more.png", 950, 300}});
}

TEST_F(exit_popup_test, NoSecondPopupWhileOneIsOpen) {
  kit::key();
  const auto audio_from = platform::audio_engine::instance().log().size();
  const auto ads_from = android::vorbelle_kivra::instance().calls().size();
  kit::key();
  open_exit_popup(screen);

  EXPECT_EQ(popups().size(), 1u);
  EXPECT_TRUE(audio_calls(audio_from).empty());
  EXPECT_TRUE(ad_methods(ads_from).empty());
}

TEST_F(exit_popup_test, YesLeadsToTheCaseBoard) {
  kit::key();
  const auto audio_from = platform::audio_engine::instance().log().size();
  const auto ads_from = android::vorbelle_kivra::instance().calls().size();
  tap_on("exit_yes.png");

  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_FALSE(engine::director::instance().has_ended());
  // The case board's own build follows these calls.
  strings audio = audio_calls(audio_from);
  audio.resize(std::min<std::size_t>(audio.size(), 3));
  EXPECT_EQ(audio, (strings{"stop_all_effects", "resume_all_effects", "resume_music"}));
  strings ads = ad_methods(ads_from);
  ads.resize(std::min<std::size_t>(ads.size(), 2));
  EXPECT_EQ(ads, (strings{"bannerAdTop", "rectangleBannerHide"}));
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

// The key reaches the old screen in the same frame, after Yes cleared open_check.
TEST_F(exit_popup_test, BackInTheFrameOfYesLeavesTheCaseBoardRunning) {
  kit::key();
  engine::vec2 yes = kit::world_position(kit::find("exit_yes.png"));
  kit::queue_tap(yes.x, yes.y);
  engine::director::instance().queue_key_release(4);
  kit::step_frames(1);

  ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
  EXPECT_TRUE(children_of<Exit_PopUp_Ad_View>(kit::screen()).empty());
}

// A step of the screen below that falls due in the frame of Yes (a tap and Back in
// one frame started it) would run as the loop resumes: the closing story stopped
// the case board's music, a hand-over replaced the board with the next screen.
TEST_F(exit_popup_test, YesRunsNoStepTheScreenBelowStillHad) {
  struct Case {
    const char* name;
    bool as_timer;  // or as an action on a child
    bool replaces;  // or stops the music
  };
  for (const Case& c : {Case{"a timer that stops the music", true, false},
                        Case{"an action that stops the music", false, false},
                        Case{"a timer that leaves for another screen", true, true},
                        Case{"an action that leaves for another screen", false, true}}) {
    SCOPED_TRACE(c.name);
    kit::reset_all();
    screen = shell_test::play_layer::run();
    ASSERT_NE(screen, nullptr);
    platform::audio_engine::instance().play_background_music("Puzzle-Dreams.mp3", true);
    kit::step_frames(1);
    screen->set_step([&c] {
      if (c.replaces) {
        engine::director::instance().replace_scene(engine::scene::create());
      } else {
        platform::audio_engine::instance().stop_background_music();
      }
    });
    if (c.as_timer) {
      screen->schedule_once(&shell_test::play_layer::step, 0.01f);
    } else {
      engine::node* child = screen->add_child(engine::node::create());
      child->run_action(engine::act::sequence(engine::act::delay(0.01f),
                                              engine::act::call([this] { screen->step(0); })));
    }
    kit::key();  // in the frame the step was asked for: it is still pending
    ASSERT_EQ(open_check, 1);
    tap_on("exit_yes.png");

    EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
    EXPECT_EQ(platform::audio_engine::instance().music_file(), "Bubble-Gum-Puzzler.mp3");
    EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
    kit::step_seconds(1);
    EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
  }
}

TEST_F(exit_popup_test, NoResumesPlayWhereItStopped) {
  engine::director& d = engine::director::instance();
  kit::key();
  const double paused_at = d.time();
  const int ticks = screen->ticks;
  kit::step_frames(300);
  EXPECT_EQ(d.time(), paused_at);
  EXPECT_EQ(screen->ticks, ticks);

  const auto audio_from = platform::audio_engine::instance().log().size();
  const auto ads_from = android::vorbelle_kivra::instance().calls().size();
  tap_on("exit_no.png");

  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(d.is_paused());
  EXPECT_EQ(audio_calls(audio_from), (strings{"resume_all_effects", "resume_music"}));
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
  EXPECT_EQ(ad_methods(ads_from), (strings{"rectangleBannerHide", "bannerAdTop"}));
  for (const char* picture :
       {"trans-bg_new.png", "exit_yes.png", "exit_no.png", "exit_more.png", "panel_exit.png"}) {
    SCOPED_TRACE(picture);
    engine::node* n = kit::find(picture);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->position(), (engine::vec2{10000, 10000}));
    EXPECT_TRUE(n->visible());
  }
  EXPECT_EQ(kit::running_scene(), screen->parent());

  // The timer keeps its phase: it owes exactly the ticks of the loop's own time.
  for (int frame = 0; frame < 90; ++frame) {
    kit::step_frames(1);
    ASSERT_EQ(screen->ticks, ticks_due()) << "at " << d.time();
  }
  EXPECT_GT(screen->ticks, ticks);

  kit::key();
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(popups().size(), 2u);
}

// Each order runs across the loop, the sound, the banners and open_check, so every
// sound call notes where the other three stand at that moment.
TEST_F(exit_popup_test, OpenNoAndYesKeepTheirOrderAcrossLoopSoundAndBanners) {
  strings moments;
  std::size_t ads_from = 0;
  shell_test::audio_spy spy;
  spy.on_call = [&](const std::string& call) {
    const std::size_t ads = android::vorbelle_kivra::instance().calls().size() - ads_from;
    moments.push_back(call + (engine::director::instance().is_paused() ? " paused" : " running") +
                      " ads+" + std::to_string(ads) + " open=" + std::to_string(open_check));
  };
  platform::audio_engine::instance().set_backend(&spy);
  auto start = [&] {
    moments.clear();
    ads_from = android::vorbelle_kivra::instance().calls().size();
  };

  start();
  kit::key();
  EXPECT_EQ(moments,
            (strings{"pause_effect running ads+0 open=0", "pause_music running ads+0 open=0"}));

  start();
  tap_on("exit_no.png");
  EXPECT_EQ(moments,
            (strings{"resume_effect paused ads+0 open=0", "resume_music paused ads+0 open=0"}));

  start();
  kit::key();
  EXPECT_EQ(moments,
            (strings{"pause_effect running ads+0 open=0", "pause_music running ads+0 open=0"}));

  start();
  tap_on("exit_yes.png");
  // The case board's own build follows.
  moments.resize(std::min<std::size_t>(moments.size(), 2));
  EXPECT_EQ(moments,
            (strings{"stop_effect paused ads+0 open=0", "resume_music running ads+2 open=0"}));
}

TEST_F(exit_popup_test, MoreOpensTheMoreAppsPageAndKeepsThePopup) {
  kit::key();
  const auto ads_from = android::vorbelle_kivra::instance().calls().size();
  tap_on("exit_more.png");

  EXPECT_EQ(ad_methods(ads_from), (strings{"moreApps"}));
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_FALSE(platform::audio_engine::instance().is_background_music_playing());
}

TEST_F(exit_popup_test, AButtonActsOnTouchDownNotOnASlideOntoIt) {
  kit::key();
  engine::vec2 yes = kit::world_position(kit::find("exit_yes.png"));
  kit::press(512, 384);
  kit::move(yes.x, yes.y);
  kit::release(yes.x, yes.y);
  EXPECT_EQ(open_check, 1);

  engine::vec2 no = kit::world_position(kit::find("exit_no.png"));
  kit::press(no.x, no.y);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(engine::director::instance().is_paused());
  kit::release(no.x, no.y);
}

TEST_F(exit_popup_test, TheScreenBelowGetsNoTouchOnTheBackdrop) {
  kit::key();
  const int touches = screen->touches;
  kit::tap(512, 384);
  tap_on("exit_more.png");
  EXPECT_EQ(screen->touches, touches);
}

// Without a popup nothing may stay paused: the player would have no way on.
TEST_F(exit_popup_test, AFailedPopupResumesWhatTheOpenerPaused) {
  const auto audio_from = platform::audio_engine::instance().log().size();
  open_exit_popup(screen, [] { return std::unique_ptr<engine::layer>(); });

  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_TRUE(screen->children().empty());
  EXPECT_EQ(audio_calls(audio_from),
            (strings{"pause_all_effects", "pause_music", "resume_all_effects", "resume_music"}));
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
  const int ticks = screen->ticks;
  kit::step_seconds(1);
  EXPECT_GT(screen->ticks, ticks);

  kit::key();
  EXPECT_EQ(popups().size(), 1u);
}

// No would resume the loop under the failed screen, so Back waits for the reply.
TEST_F(exit_popup_test, NoExitPopupOverALevelFailedPopup) {
  show_level_failed(screen);
  const auto audio_from = platform::audio_engine::instance().log().size();
  kit::key();

  EXPECT_TRUE(popups().empty());
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_TRUE(audio_calls(audio_from).empty());
}

// Back then No, over and over: each No removes the popup the No before it parked,
// so the screen keeps one parked popup at most, and the next Back still opens one.
TEST_F(exit_popup_test, BackAndNoAgainAndAgainKeepOneParkedPopup) {
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    kit::key();
    ASSERT_EQ(open_check, 1);
    EXPECT_EQ(popups().size(), round == 1 ? 1u : 2u);
    tap_on("exit_no.png");
    EXPECT_EQ(open_check, 0);
    kit::step_frames(1);  // removed nodes go at the end of the frame
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(popups()[0]->parked());
    EXPECT_EQ(kit::find_all("exit_no.png").size(), 1u);
  }
  // What stays parked takes no touch from the screen.
  const int touches = screen->touches;
  kit::tap(512, 384);
  EXPECT_EQ(screen->touches, touches + 1);
}

}  // namespace
