// The screen kit: making a screen, the find sound and delayed steps.
#include "game/shell/screen_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/random.h"
#include "tests/support/test_kit.h"

namespace {

using screen_kit_test = kit::engine_test;

struct built_screen : shell::screen<built_screen> {
  static inline bool fail = false;
  bool init() override { return engine::layer::init() && !fail; }
};

TEST_F(screen_kit_test, AScreenIsMadeWholeOrNotAtAll) {
  built_screen::fail = false;
  auto s = built_screen::createScene();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->children().size(), 1u);
  EXPECT_NE(dynamic_cast<built_screen*>(s->children()[0].get()), nullptr);

  built_screen::fail = true;
  EXPECT_EQ(built_screen::create(), nullptr);
  EXPECT_EQ(built_screen::createScene(), nullptr);
  built_screen::fail = false;
}

TEST_F(screen_kit_test, FindSoundPlaysTheDrawnBonusWithTheFind) {
  const char* bonus[] = {"ho_bonus6.mp3", "ho_bonus5.mp3", "ho_bonus4.mp3", "ho_bonus3.mp3",
                         "ho_bonus2.mp3"};
  engine::script_random({0, 1, 2, 3, 4, 9});
  const int want[] = {1, 2, 3, 4, 5, 5};
  for (int n : want) {
    platform::audio_engine& audio = platform::audio_engine::instance();
    const auto from = audio.effects_played().size();
    EXPECT_EQ(shell::play_find_sound(), n);
    const auto played = audio.effects_played();
    EXPECT_EQ(std::vector<std::string>(played.begin() + from, played.end()),
              (std::vector<std::string>{"ho_find.mp3", bonus[n - 1]}));
  }
}

TEST_F(screen_kit_test, LaterRunsOnTheNextFrameOrAfterItsDelay) {
  auto s = engine::scene::create();
  engine::node* n = s->add_child(engine::node::create());
  kit::run(std::move(s));
  std::vector<int> ran;
  shell::later(n, 0, [&] { ran.push_back(0); });
  shell::later(n, 0.5f, [&] { ran.push_back(1); });
  EXPECT_TRUE(ran.empty());
  kit::step_frames(1);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  kit::step_seconds(0.45);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  kit::step_seconds(0.05);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
}

}  // namespace
