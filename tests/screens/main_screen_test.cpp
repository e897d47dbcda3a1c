/*
 * Checks the title screen's entry, its play button and its key handling in virtual time. SetUp
 * runs the screen from its start, and pictures then arrive one after another until the play button
 * is ready at 2.5 s. From then on a tap on it opens level_screen, while a key ends the app even
 * during the entry. Going back from the board builds a new title screen, so the entry runs again.
 */
#include "game/screens/main_screen.h"

#include <gtest/gtest.h>

#include "game/screens/level_screen.h"
#include "platform/engine/director.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

// The button's resting place; it enters from 50 further left, so before 2.5 s the tests ask the
// node where it is.
constexpr engine::vec2 play_place{512, 97.20f};
constexpr double ready_at = 2.5;
constexpr double frame = 1.0 / 60;

class main_screen_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    kit::run(main_screen::createScene());
    screen = kit::screen_as<main_screen>();
    ASSERT_NE(screen, nullptr);
  }

  main_screen* screen = nullptr;
};

TEST_F(main_screen_test, PicturesEnterInTwoAndAHalfSeconds) {
  // The member pointer lets one table check different sprites of the same screen. A "waits" row
  // holds the starting offset, an "in" row the rest: the police figure starts at 824.79 + 1500 =
  // 2324.79, far right of the 1024-wide design, and the doctor at 161.35 - 1500 = -1338.65, far
  // left.
  struct Case {
    const char* what;
    engine::sprite* main_screen::*field;
    double at;
    engine::vec2 position;
    int opacity;
  };
  // In time order, on one build.
  const Case cases[] = {
      {"police waits", &main_screen::police_figure, 0.45, {824.79f + 1500, 243.60f}, 255},
      {"doctor waits", &main_screen::doctor_figure, 0.75, {161.35f - 1500, 214.80f}, 255},
      {"police in", &main_screen::police_figure, 1.0, {824.79f, 243.60f}, 255},
      {"doctor in", &main_screen::doctor_figure, 1.3, {161.35f, 214.80f}, 255},
      {"upper waits", &main_screen::title_upper, 1.45, {492.17f - 40, 614.40f}, 0},
      {"lower waits", &main_screen::title_lower, 1.45, {490.37f + 40, 427.20f}, 0},
      {"upper in", &main_screen::title_upper, 1.8, {492.17f, 614.40f}, 255},
      {"lower in", &main_screen::title_lower, 1.8, {490.37f, 427.20f}, 255},
      {"play waits", &main_screen::play_button, 2.15, {512 - 50, 97.20f}, 0},
      {"play in", &main_screen::play_button, ready_at, {512, 97.20f}, 255},
  };
  for (const Case& c : cases) {
    step_to(c.at);
    SCOPED_TRACE(c.what);
    const engine::sprite* n = screen->*c.field;
    EXPECT_NEAR(n->position().x, c.position.x, 1e-3);
    EXPECT_NEAR(n->position().y, c.position.y, 1e-3);
    EXPECT_EQ(n->opacity(), c.opacity);
  }
}

// The growth is in scale, from 0 to 1 within half a second, but the pulse is in opacity, down to
// 150 and back to 255 in half a second each way.
TEST_F(main_screen_test, TitleLineGrowsThenPulses) {
  step_to(1.7);
  EXPECT_EQ(screen->title_line->scale(), 0);
  step_to(2.2);
  EXPECT_FLOAT_EQ(screen->title_line->scale(), 1);
  step_to(2.7);
  EXPECT_EQ(screen->title_line->opacity(), 150);
  step_to(3.2);
  EXPECT_EQ(screen->title_line->opacity(), 255);
}

TEST_F(main_screen_test, PlayButtonIgnoredWhileItFadesIn) {
  for (double at : {0.5, 2.25, 2.4, ready_at - frame}) {
    step_to(at);
    const std::size_t sounds = audio_mark();
    // The tap follows the button as it moves, so the silence comes from the button not being ready
    // and not from a miss.
    kit::tap(screen->play_button->position().x, screen->play_button->position().y);
    EXPECT_EQ(effect_count("ui_button.mp3", sounds), 0) << at;
    // Fatal, so the loop stops before it reads screen again after another screen has taken its
    // place.
    ASSERT_EQ(kit::screen_as<main_screen>(), screen) << at;
  }
}

TEST_F(main_screen_test, ReadyPlayButtonOpensTheBoard) {
  step_to(ready_at);
  const std::size_t sounds = audio_mark();
  kit::tap(play_place.x, play_place.y);
  EXPECT_EQ(effect_count("ui_button.mp3", sounds), 1);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(main_screen_test, TwoQuickTapsOpenTheBoardOnceWithOneClick) {
  step_to(ready_at);
  const std::size_t sounds = audio_mark();
  const auto flushes = store_counts().flushes;
  // Both taps are queued before a single frame is stepped, so the second arrives without a frame
  // in between. A second board build would raise the flush difference from 5 to 10.
  kit::queue_tap(play_place.x, play_place.y);
  kit::queue_tap(play_place.x, play_place.y);
  kit::step_frames(1);
  EXPECT_EQ(effect_count("ui_button.mp3", sounds), 1);
  // Each board build flushes the store five times.
  EXPECT_EQ(store_counts().flushes - flushes, 5u);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(main_screen_test, TouchOutsideThePlayButtonDoesNothing) {
  // The times cover a button not yet in sight, one that has just become ready, and one long at
  // rest.
  for (double at : {1.0, ready_at, 6.0}) {
    step_to(at);
    const std::size_t sounds = audio_mark();
    kit::tap(play_place.x, play_place.y + 200);
    kit::tap(play_place.x + 300, play_place.y);
    EXPECT_EQ(effect_count("ui_button.mp3", sounds), 0);
    ASSERT_EQ(kit::screen_as<main_screen>(), screen);
  }
}

TEST_F(main_screen_test, KeyDuringTheEntryEndsTheApp) {
  // At 0.3 s the police figure has not set off yet; it still waits at 0.45 s.
  step_to(0.3);
  kit::key();
  EXPECT_TRUE(engine::director::instance().has_ended());
}

TEST_F(main_screen_test, BackFromTheBoardReplaysTheEntryAndKeepsTheMusic) {
  step_to(ready_at);
  kit::tap(play_place.x, play_place.y);
  ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  kit::step_seconds(1);
  // Marked after a second on the board, so what opening the board logged is left out.
  const std::size_t sounds = audio_mark();
  kit::key();
  auto* again = kit::screen_as<main_screen>();
  ASSERT_NE(again, nullptr);
  // The starting offset and zero opacity show a newly built screen, not the old one brought back
  // with its pictures in place.
  EXPECT_NEAR(again->police_figure->position().x, 824.79f + 1500, 1e-3);
  EXPECT_EQ(again->play_button->opacity(), 0);
  // Three seconds outlast the 2.5 s entry and leave time for the music check, which would log a
  // play_music if the track had stopped.
  kit::step_seconds(3);
  EXPECT_EQ(audio_call_count("play_music", sounds), 0);
  EXPECT_EQ(audio_call_count("stop_music", sounds), 0);
  EXPECT_EQ(again->play_button->opacity(), main_screen::play_ready);
}

}  // namespace
