// The main road from the launch, as a player walks it: loading, title, case board,
// the scene selection of case 1, a search of its first scene played to the tenth
// find and on into the lab; a search that runs out of time and is tried again;
// and the whole game, every case played through to the end of case 6 with the
// progress checked at each case's end.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/search/case_1.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/game_app.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/player.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

constexpr engine::size2 device{1920, 1080};
const scene_entry& first_scene = scene_catalogue[0];  // case 1, scene 1

platform::settings_store& store() { return *platform::settings_store::instance(); }

class road_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // The pictures take the sizes the host gives missing ones, so that hit boxes
    // are shaped like the real ones.
    engine::texture_cache::instance().load_placeholder_table(VELKRIN_SOURCE_DIR
                                                             "/assets/placeholder_sizes.txt");
    engine::texture_cache::instance().set_quiet(true);
  }
  void TearDown() override {
    game_app_owner.reset();
    kit::engine_test::TearDown();
  }

  // As the host does it: the device's frame, the start hook, then the launch.
  static void launch() {
    engine::director& director = engine::director::instance();
    director.reset();
    director.set_frame_size(device);
    platform::start_hook(nullptr);
    platform::application* app = platform::application::instance();
    ASSERT_NE(app, nullptr);
    app->init_surface_attributes();
    ASSERT_TRUE(app->launch());
  }

  // From the launch to a running search of case 1, scene 1.
  static void walk_to_the_first_search() {
    launch();
    ASSERT_NE(kit::screen_as<loading_screen>(), nullptr);
    EXPECT_EQ(Device_Resosultion_Height, device.height);
    EXPECT_EQ(engine::director::instance().window_size(), (engine::size2{1024, 768}));

    kit::step_seconds(9);  // the bar fills and the play button slides in
    kit::tap(501.18f, 99.6f);
    ASSERT_NE(kit::screen_as<main_screen>(), nullptr);

    kit::step_seconds(2.6);  // the title's entry
    kit::tap(512, 97.2f);
    ASSERT_NE(kit::screen_as<level_screen>(), nullptr);

    kit::tap(150, 430);  // case 1
    ASSERT_NE(kit::screen_as<bg_selection>(), nullptr);
    EXPECT_EQ(CASE_1_OBJECT, 1);
    EXPECT_EQ(NEXT_HINT_BLINK, 1);

    kit::step_seconds(1);
    kit::tap(265.01f, 505.2f);  // scene 1
    ASSERT_NE(kit::screen_as<case_1>(), nullptr);
    EXPECT_EQ(CASE_1_OBJECT, 1);
  }

  // Panel entries of the running search in the given opacity step.
  static std::vector<int> entries_at(int opacity) {
    std::vector<int> out;
    for (int n = 1; n <= first_scene.object_count; ++n) {
      engine::node* icon = kit::find(engine::format(first_scene.panel_format, n));
      if (icon && icon->opacity() == opacity) out.push_back(n);
    }
    return out;
  }

  // Taps listed objects where the catalogue hides them until ten are found, and
  // answers the number found; the screen is still the search afterwards.
  static int play_to_the_tenth_find() {
    std::set<int> missed;
    std::size_t found = 0;
    for (int round = 0; round < 60 && found < 10; ++round) {
      int target = 0;
      for (int n : entries_at(254))
        if (!missed.count(n)) {
          target = n;
          break;
        }
      if (target == 0) {  // the panel is still filling
        kit::step_seconds(1);
        continue;
      }
      const engine::vec2 p = first_scene.object_positions[target - 1];
      kit::tap(p.x, p.y);
      const std::size_t now = entries_at(253).size();
      if (now == found) missed.insert(target);
      found = now;
      // Long enough for the touch lock and a new-clue popup to pass.
      if (found < 10) kit::step_seconds(4);
    }
    return static_cast<int>(found);
  }
};

TEST_F(road_test, FromTheLaunchThroughTheFirstSearchIntoTheLab) {
  walk_to_the_first_search();
  ASSERT_EQ(play_to_the_tenth_find(), 10);
  ASSERT_NE(kit::screen_as<case_1>(), nullptr);
  kit::step_seconds(2);
  // Coins for every find, and the scene's stars stored.
  EXPECT_EQ(coin_store, 250);
  EXPECT_EQ(store().get_integer("coin_store", 0), 250);
  EXPECT_GT(star_manage_1, 0);

  auto* lab = kit::screen_as<case_1_autopsy>();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->case_and_scene().current_case, 1);
  EXPECT_EQ(lab->case_and_scene().current_scene, 1);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "Game-Menu.mp3");
}

TEST_F(road_test, ATimeOutOpensTheFailedPopupWhoseButtonPlaysTheSearchAgain) {
  walk_to_the_first_search();
  case_1* first = kit::screen_as<case_1>();
  kit::step_seconds(181);
  ASSERT_EQ(kit::screen_as<case_1>(), first);
  EXPECT_TRUE(shows_level_failed(first));
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_GE(effect_count("cse_innocent.mp3"), 1);

  engine::node* reply = must_find("reply_button.png");
  ASSERT_NE(reply, nullptr);
  tap_on(reply);
  case_1* again = kit::screen_as<case_1>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(shows_level_failed(again));
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_EQ(CASE_1_OBJECT, 1);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "ho_bgm.mp3");
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
  // A fresh search: its panel fills again from nothing found.
  kit::step_seconds(3);
  EXPECT_TRUE(entries_at(253).empty());
  EXPECT_FALSE(entries_at(254).empty());
}

}  // namespace

namespace {

// What the store and the globals hold once the case board is back after closing
// case `closed`, the player having followed the whole game's plan so far.
void expect_progress_after_case(int closed, const play::player& p) {
  SCOPED_TRACE("after case " + std::to_string(closed));
  // Every find earns 25 coins, the time-out's early finds too; the fast-forward costs 100.
  int coins = 0;
  for (const play::case_plan& plan : play::whole_game_plan()) {
    if (plan.case_no > closed) break;
    coins += 4 * case_1::objects_to_find * play::coins_per_find;
    if (plan.time_out_scene) coins += play::finds_before_time_out * play::coins_per_find;
    if (plan.fast_forward) coins -= play::fast_forward_price;
  }
  EXPECT_EQ(coin_store, coins);
  EXPECT_EQ(store().get_integer("coin_store", -1), coins);
  EXPECT_EQ(coin_store, p.finds() * play::coins_per_find - p.coins_spent());
  EXPECT_EQ(hint_store, 5) << "no hint was used";

  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const bool played = c <= closed;
    for (int scene = 2; scene <= 4; ++scene)
      EXPECT_EQ(store().get_bool(scene_unlock_key(c, scene), false), played) << "scene " << scene;
    if (c >= 2) {
      EXPECT_EQ(store().get_bool(case_unlock_key(c), false), c <= closed + 1);
    }
    // Every find came within ten seconds of the one before: three full stars.
    for (int scene = 1; scene <= 4; ++scene)
      for (int star = 1; star <= 3; ++star) {
        const std::string key = star_fill_key(c, scene, star);
        EXPECT_EQ(star_fill(c, scene, star), played ? 100 : 0) << key;
        EXPECT_EQ(store().get_integer(key, -1), played ? 100 : -1) << key;
      }
  }

  // The next case is the current one; after the last, case 6 stays at its fourth scene.
  std::array<int, 6> selectors{};
  for (int c = 1; c <= 6; ++c) selectors[c - 1] = case_selector(c);
  std::array<int, 6> expected{};
  if (closed < 6) {
    expected[closed] = 1;
  } else {
    expected[5] = 4;
  }
  EXPECT_EQ(selectors, expected);
  // Closing case 1 marks the board's first hand as seen; touching a later case's
  // button leaves the 2 a touch sets.
  EXPECT_EQ(hint_pointer, closed == 1 ? 1 : 2);
  EXPECT_EQ(NEXT_HINT_BLINK, 0);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(evidence_fail);

  auto* board = kit::screen_as<level_screen>();
  ASSERT_NE(board, nullptr);
  for (int c = 2; c <= 6; ++c)
    EXPECT_EQ(kit::shown(board->case_shades[c - 1]), c > closed + 1) << "case " << c;
}

// On every arrival at a scene selection: the stored coins, the case's open scenes
// without their shades, and the hand over the scene just opened (scene 1 when the
// case was chosen on the board) with no later scene open yet.
void expect_selection_shows_progress() {
  auto* selection = kit::screen_as<bg_selection>();
  ASSERT_NE(selection, nullptr);
  const int c = current_scene_choice().current_case;
  ASSERT_GE(c, 1);
  SCOPED_TRACE("case " + std::to_string(c) + ", scene " + std::to_string(NEXT_HINT_BLINK));
  EXPECT_EQ(selection->coin_label->text(), std::to_string(coin_store));
  EXPECT_EQ(store().get_integer("coin_store", 0), coin_store);
  for (int scene = 2; scene <= 4; ++scene) {
    const bool open = store().get_bool(scene_unlock_key(c, scene), false);
    EXPECT_EQ(open, scene <= NEXT_HINT_BLINK) << "scene " << scene;
    EXPECT_NE(kit::shown(selection->lock_shades[c - 1][scene - 1]), open) << "scene " << scene;
  }
  EXPECT_TRUE(kit::shown(selection->pointer_hand));
}

TEST_F(road_test, TheWholeGamePlaysThroughFromTheLaunchToTheEndOfCaseSix) {
  play::player p;
  int selections = 0;
  p.at_scene_selection = [&selections] {
    ++selections;
    expect_selection_shows_progress();
  };
  p.after_case = [&p](int case_no) { expect_progress_after_case(case_no, p); };
  // The same road as the play-through benchmark's.
  ASSERT_TRUE(p.play_whole_game(device, VELKRIN_SOURCE_DIR "/assets/placeholder_sizes.txt"))
      << p.fault();
  // 24 searches of ten finds and the time-out's three.
  EXPECT_EQ(p.finds(), 24 * case_1::objects_to_find + play::finds_before_time_out);
  EXPECT_EQ(selections, 6 * 4);

  // Looking back over the finished game: every case's selection shows its four
  // scenes open and twelve full stars, and Back returns to the board.
  p.at_scene_selection = nullptr;
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE("looking back at case " + std::to_string(c));
    ASSERT_TRUE(p.open_case(c)) << p.fault();
    kit::step_seconds(2);  // the stars fill one after another
    auto* selection = kit::screen_as<bg_selection>();
    ASSERT_NE(selection, nullptr);
    for (int scene = 1; scene <= 4; ++scene)
      EXPECT_FALSE(kit::shown(selection->lock_shades[c - 1][scene - 1])) << "scene " << scene;
    for (const engine::progress_timer* bar : selection->star_fill_bars)
      EXPECT_EQ(bar->percentage(), 100);
    EXPECT_EQ(selection->coin_label->text(), std::to_string(coin_store));
    kit::key();
    ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  }
}

}  // namespace
