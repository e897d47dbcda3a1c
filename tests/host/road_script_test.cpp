// The road of case 2 through the scenario runner: the test kit's player plays it
// here from the launch to the case board with case 3 open, every touch, key and
// frame written down as a script; `velkrin --headless --script` then plays that
// script and must end where the player ended, frame for frame and value for value.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/shell/game_app.h"
#include "game/shell/progress.h"
#include "platform/engine/director.h"
#include "platform/settings_store.h"
#include "tests/host/json_reader.h"
#include "tests/host/velkrin_run.h"
#include "tests/support/player.h"
#include "tests/support/test_kit.h"

namespace {

using hosttest::velkrin_test;

platform::settings_store& store() { return *platform::settings_store::instance(); }

class road_script_test : public velkrin_test {
 protected:
  void SetUp() override {
    velkrin_test::SetUp();
    kit::reset_all();
  }
  void TearDown() override {
    kit::write_script_to(nullptr);
    game_app_owner.reset();
    engine::director::instance().reset();
    velkrin_test::TearDown();
  }

  // Into the store here and as `store` lines before the launch in the script.
  void preset(const std::string& key, int value) {
    store().set_integer(key, value);
    kit::script_line("store " + key + " " + std::to_string(value));
  }
  void preset(const std::string& key, bool value) {
    store().set_bool(key, value);
    kit::script_line("store " + key + (value ? " true" : " false"));
  }
  // What the whole game's road leaves after case 1: its scenes and case 2 open,
  // three full stars a scene, and the coins of 43 finds.
  void after_case_one() {
    for (int scene = 2; scene <= 4; ++scene) preset(scene_unlock_key(1, scene), true);
    preset(case_unlock_key(2), true);
    for (int scene = 1; scene <= 4; ++scene)
      for (int star = 1; star <= 3; ++star) preset(star_fill_key(1, scene, star), 100);
    preset("coin_store", 43 * play::coins_per_find);
  }
};

TEST_F(road_script_test, TheRoadOfCaseTwoEndsTheSameThroughTheScriptRunner) {
  std::string script;
  kit::write_script_to(&script);
  after_case_one();
  play::player p;
  ASSERT_TRUE(p.launch({1024, 768}, VELKRIN_SOURCE_DIR "/assets/placeholder_sizes.txt"))
      << p.fault();
  p.through_loading();
  p.through_title();
  p.play_case(play::whole_game_plan()[1]);
  kit::write_script_to(nullptr);
  ASSERT_TRUE(p.ok()) << p.fault();
  ASSERT_TRUE(store().get_bool(case_unlock_key(3), false));
  ASSERT_EQ(CASE_3_OBJECT, 1);

  const hostjson::value d = last_dump(script + "dump\n");
  EXPECT_EQ(d["scene"].str(), "level_screen");
  EXPECT_EQ(static_cast<std::uint64_t>(d["frame"].number()), p.frames());

  // The store, key for key.
  const auto& stored = d["store"];
  EXPECT_EQ(stored.members().size(), store().values().size());
  for (const auto& [key, value] : store().values()) {
    SCOPED_TRACE(key);
    if (const int* i = std::get_if<int>(&value)) {
      EXPECT_EQ(stored[key].number(), *i);
    } else if (const bool* b = std::get_if<bool>(&value)) {
      EXPECT_TRUE(stored[key].is_bool());
      EXPECT_EQ(stored[key].boolean(), *b);
    }
  }
  // The progress and the position in the game.
  const auto& g = d["globals"];
  for (const persisted_value& v : persisted_values())
    EXPECT_EQ(g[v.key].number(), *v.global) << v.key;
  const std::vector<std::pair<const char*, int>> position = {{"CASE_1_OBJECT", CASE_1_OBJECT},
                                                             {"CASE_2_OBJECT", CASE_2_OBJECT},
                                                             {"CASE_3_OBJECT", CASE_3_OBJECT},
                                                             {"CASE_4_OBJECT", CASE_4_OBJECT},
                                                             {"CASE_5_OBJECT", CASE_5_OBJECT},
                                                             {"CASE_6_OBJECT", CASE_6_OBJECT},
                                                             {"NEXT_HINT_BLINK", NEXT_HINT_BLINK},
                                                             {"hint_pointer", hint_pointer},
                                                             {"open_check", open_check}};
  for (const auto& [name, value] : position) EXPECT_EQ(g[name].number(), value) << name;
  EXPECT_EQ(g["coin_store"].number(),
            43 * play::coins_per_find + 4 * 10 * play::coins_per_find - play::fast_forward_price);
}

}  // namespace
