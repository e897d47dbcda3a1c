/*
 * Runs the scene selection of a case and checks it through taps, keys and elapsed time. Progress
 * goes into the settings store or the globals that mirror it before open_case, because the build
 * reads both. The tests then step the clock and look at sprites, star bars, selectors and the
 * audio, ad and store logs, using marks taken beforehand so that a check covers just what one
 * action caused. Loops over several cases reset the kit in each round, since selectors and stored
 * flags are shared.
 */
#include "game/screens/bg_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/level_screen.h"
#include "game/search/case_1.h"
#include "game/shell/game_app.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/settings_store.h"
#include "tests/screens/screen_probe.h"
#include "tests/support/test_kit.h"

namespace {

using namespace screens_test;

// Indexed by scene number, so entry 0 is unused. Scenes 1 and 2 form the upper row, as y grows
// upwards.
constexpr engine::vec2 thumbnail_places[5] = {
    {}, {265.01f, 505.2f}, {764.39f, 505.2f}, {265.01f, 152.4f}, {764.39f, 152.4f}};
constexpr engine::vec2 back_place{857.3f, 721.2f};
constexpr engine::vec2 more_place{957.3f, 721.2f};

platform::settings_store& store() { return *platform::settings_store::instance(); }

// Has to run before open_case: the covers and level_open are already settled when that returns.
void unlock_scene(int case_no, int scene) {
  store().set_bool(engine::format(scene_unlock_format(case_no), scene), true);
}

class bg_selection_test : public kit::engine_test {
 protected:
  // Builds and runs the scene selection of the case, at the scene the board leaves.
  bg_selection* open_case(int case_no) {
    // Case 0 stands for no current case and leaves the selectors alone. Any other case starts at
    // 1, so a check for 1 later shows that a tap on a higher scene was not taken.
    if (case_no != 0) case_selector(case_no) = 1;
    kit::run(bg_selection::createScene());
    screen = kit::screen_as<bg_selection>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  static void tap_scene(int scene) {
    kit::tap(thumbnail_places[scene].x, thumbnail_places[scene].y);
  }
  // Whether the scene's shade and its lock show; they show and hide together.
  bool covered(int case_no, int scene) const {
    // Cases and scenes count from 1 but the arrays from 0. The sprites exist for the current case
    // only; other entries are null.
    const bool shade = kit::shown(screen->lock_shades[case_no - 1][scene - 1]);
    const bool lock = kit::shown(screen->lock_icons[case_no - 1][scene - 1]);
    EXPECT_EQ(shade, lock) << "case " << case_no << " scene " << scene;
    return shade && lock;
  }

  bg_selection* screen = nullptr;
};

TEST_F(bg_selection_test, FreshProgressOpensOnlySceneOne) {
  open_case(1);
  EXPECT_FALSE(covered(1, 1));
  for (int l = 2; l <= 4; ++l) EXPECT_TRUE(covered(1, l)) << l;
  // The last star ends its fill at 1.5 seconds, so a zero at 2 seconds is final and not a bar that
  // has yet to start.
  step_to(2);
  for (const engine::progress_timer* bar : screen->star_fill_bars) EXPECT_EQ(bar->percentage(), 0);

  for (int l = 2; l <= 4; ++l) {
    const std::size_t sounds = audio_mark();
    const std::size_t ads = ad_mark();
    tap_scene(l);
    EXPECT_TRUE(audio_since(sounds).empty()) << l;
    EXPECT_EQ(ad_count("interstitialAd", ads), 0) << l;
    ASSERT_EQ(kit::screen_as<bg_selection>(), screen);
  }
  EXPECT_EQ(CASE_1_OBJECT, 1);

  const std::size_t sounds = audio_mark();
  tap_scene(1);
  // The selector was 1 before this tap too, so the sound and the new screen are what prove it was
  // taken.
  EXPECT_EQ(CASE_1_OBJECT, 1);
  EXPECT_EQ(effect_count("bring2.mp3", sounds), 1);
  EXPECT_NE(kit::screen_as<case_1>(), nullptr);
}

TEST_F(bg_selection_test, ChoosingASceneSetsTheSelectorAndShowsTheInterstitial) {
  struct Case {
    int case_no, scene;
  };
  const Case cases[] = {{1, 3}, {5, 2}, {6, 4}};
  for (const Case& c : cases) {
    kit::reset_all();
    unlock_scene(c.case_no, c.scene);
    open_case(c.case_no);
    const std::size_t ads = ad_mark();
    tap_scene(c.scene);
    SCOPED_TRACE(c.case_no * 10 + c.scene);
    EXPECT_EQ(case_selector(c.case_no), c.scene);
    // Then the search's own build asks for its banner.
    const auto methods = ad_methods(ads);
    ASSERT_GE(methods.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              (std::vector<std::string>{"rectangleBannerHide", "bannerAdTop", "interstitialAd"}));
    EXPECT_NE(kit::screen_as<case_1>(), nullptr);
  }
}

TEST_F(bg_selection_test, AnUnlockedSceneWithTheHintBlinksUnderTheBobbingHand) {
  unlock_scene(1, 2);
  NEXT_HINT_BLINK = 2;
  open_case(1);
  EXPECT_FALSE(covered(1, 2));
  EXPECT_TRUE(level_open[2]);
  EXPECT_FALSE(level_open[3]);
  struct Case {
    double at;
    float hand_y;
    int opacity;  // of thumbnail 2
  };
  // A 0 means the value isn't checked at that moment. The hand rises 10 units by 0.5 and is back
  // at 1.0, while the thumbnail fades to 150 at 0.3 and is at 255 again at 0.6, so the two are
  // sampled at different times.
  const Case cases[] = {
      {0.3, 0, 150}, {0.5, 566.03f, 0}, {0.6, 0, 255}, {0.9, 0, 150}, {1.0, 556.03f, 0}};
  for (const Case& c : cases) {
    step_to(c.at);
    SCOPED_TRACE(c.at);
    EXPECT_TRUE(kit::shown(screen->pointer_hand));
    EXPECT_NEAR(screen->pointer_hand->position().x, 769.17f, 1e-3);
    if (c.hand_y != 0) {
      EXPECT_NEAR(screen->pointer_hand->position().y, c.hand_y, 0.2);
    }
    if (c.opacity != 0) {
      EXPECT_EQ(screen->thumbnails[1]->opacity(), c.opacity);
    }
  }
  EXPECT_EQ(screen->thumbnails[0]->opacity(), 255);
}

TEST_F(bg_selection_test, NoHintOutsideOneToFour) {
  // 0 and 5 are the nearest values outside the range and -1 covers negatives; none may pick a
  // thumbnail.
  for (int blink : {0, 5, -1}) {
    kit::reset_all();
    NEXT_HINT_BLINK = blink;
    open_case(1);
    step_to(1);
    EXPECT_FALSE(kit::shown(screen->pointer_hand)) << blink;
    EXPECT_GT(screen->pointer_hand->position().x, 1024) << blink;
    for (const engine::sprite* t : screen->thumbnails) EXPECT_EQ(t->opacity(), 255) << blink;
    EXPECT_EQ(NEXT_HINT_BLINK, blink);
  }
}

// The hint doesn't depend on the lock: scene 3 was never unlocked, yet the hand shows and the
// thumbnail blinks, while a tap there leaves the selector at the 1 set by open_case.
TEST_F(bg_selection_test, AHintAtACoveredSceneShowsButTheSceneStaysShut) {
  NEXT_HINT_BLINK = 3;
  open_case(2);
  step_to(0.3);
  EXPECT_TRUE(kit::shown(screen->pointer_hand));
  EXPECT_NEAR(screen->pointer_hand->position().x, 272.37f, 1e-3);
  EXPECT_EQ(screen->thumbnails[2]->opacity(), 150);
  const std::size_t sounds = audio_mark();
  tap_scene(3);
  EXPECT_TRUE(audio_since(sounds).empty());
  EXPECT_EQ(CASE_2_OBJECT, 1);
  EXPECT_EQ(kit::screen_as<bg_selection>(), screen);
}

TEST_F(bg_selection_test, StarsFillToTheirValuesHalfASecondApart) {
  // Scene 1 and scene 4 of case 3, stored and mirrored as the launch leaves them.
  const int fills[4][3] = {{80, 40, 100}, {0, 0, 0}, {0, 0, 0}, {60, 0, 20}};
  for (int l = 1; l <= 4; ++l)
    for (int s = 1; s <= 3; ++s) {
      star_fill(3, l, s) = fills[l - 1][s - 1];
      store().set_integer(star_fill_key(3, l, s), fills[l - 1][s - 1]);
    }
  open_case(3);
  // The bars lie in one row, three per scene: scene 4 star 3 is (4 - 1) * 3 + 3 - 1 = 11.
  auto bar = [this](int l, int s) {
    return screen->star_fill_bars[(l - 1) * 3 + s - 1]->percentage();
  };
  struct Case {
    double at;
    float scene1[3];
    float scene4[3];
  };
  // Star s fills between (s - 1) / 2 and s / 2 seconds, so at 1.25 the third is halfway: 100 reads
  // 50 and 20 reads 10. Scene 4's second star is 0 but still takes up its half second.
  const Case cases[] = {
      {0.25, {40, 0, 0}, {30, 0, 0}},    {0.5, {80, 0, 0}, {60, 0, 0}},
      {0.75, {80, 20, 0}, {60, 0, 0}},   {1.0, {80, 40, 0}, {60, 0, 0}},
      {1.25, {80, 40, 50}, {60, 0, 10}}, {1.5, {80, 40, 100}, {60, 0, 20}},
      {4, {80, 40, 100}, {60, 0, 20}},
  };
  for (const Case& c : cases) {
    step_to(c.at);
    SCOPED_TRACE(c.at);
    for (int s = 1; s <= 3; ++s) {
      EXPECT_NEAR(bar(1, s), c.scene1[s - 1], 2);
      EXPECT_NEAR(bar(4, s), c.scene4[s - 1], 2);
      EXPECT_EQ(bar(2, s), 0);
      EXPECT_EQ(bar(3, s), 0);
    }
  }
}

TEST_F(bg_selection_test, StarsShowTheMirrorsAndThenReadTheKeys) {
  // Mirror and key differ so that their effects can be told apart: the bar shows the 30 from
  // memory, while the variable ends at the stored 60.
  star_fill(1, 2, 1) = 30;
  store().set_integer("star_2_manage_1", 60);
  store().set_integer("case_2_star_manage_1", 90);  // another case: not read
  // Taken after the set-up, so the count holds just the screen's own reads: 1 + 12 + 3 = 16.
  const auto reads = store_counts().reads;
  open_case(1);
  step_to(2);
  EXPECT_FLOAT_EQ(screen->star_fill_bars[3]->percentage(), 30);
  EXPECT_EQ(star_2_manage_1, 60);
  EXPECT_EQ(case_2_star_manage_1, 0);
  // The coins, the twelve stars and the three unlocks.
  EXPECT_EQ(store_counts().reads - reads, 16u);
}

TEST_F(bg_selection_test, CoinLabelShowsTheStoredCoins) {
  // Unlike the star bars, the label shows the stored value at once and not the 5 from memory.
  coin_store = 5;
  store().set_integer("coin_store", 1250);
  open_case(1);
  EXPECT_EQ(screen->coin_label->text(), "1250");
  EXPECT_EQ(coin_store, 1250);
  EXPECT_EQ(screen->coin_label->colour(), (engine::rgb{255, 247, 220}));
  EXPECT_NEAR(screen->coin_label->position().x, 481.35f - 350, 1e-3);
  EXPECT_NEAR(screen->coin_label->position().y, 733.2f - 4, 1e-3);
}

TEST_F(bg_selection_test, BuildFlushesThreeTimesAndFillsTheCasesHandles) {
  struct Case {
    int case_no;
    settings_handle* handles;
    const char* first_thumbnail;
  };
  const Case cases[] = {{1, level_lock, "bg1.png"},
                        {2, case_2_level_lock, "bg1_c2.png"},
                        {4, case_4_level_lock, "Case4_sub_bg1.png"},
                        {6, case_6_level_lock, "Case6_sub_bg1.png"}};
  for (const Case& c : cases) {
    kit::reset_all();
    const auto before = store_counts();
    open_case(c.case_no);
    SCOPED_TRACE(c.case_no);
    EXPECT_EQ(store_counts().flushes - before.flushes, 3u);
    EXPECT_EQ(store_counts().writes, before.writes);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(c.handles[k], &store());
    // Handles are indexed by scene number, and scene 1 has no stored unlock, so its entry stays
    // null.
    EXPECT_EQ(c.handles[1], nullptr);
    EXPECT_NE(kit::find(c.first_thumbnail), nullptr);
    // Only this case's handles are set, and only its shades and locks are made.
    for (int other = 1; other <= 6; ++other)
      for (int l = 1; l <= 4; ++l) {
        // Scene 1 gets a shade and a lock as well; on fresh progress they exist but don't show.
        const bool made = screen->lock_shades[other - 1][l - 1] != nullptr;
        EXPECT_EQ(made, other == c.case_no) << other << " " << l;
        EXPECT_EQ(screen->lock_icons[other - 1][l - 1] != nullptr, made) << other << " " << l;
        if (other != c.case_no && l >= 2) {
          EXPECT_EQ(level_lock_of_case(other)[l], nullptr) << other;
        }
      }
  }
}

TEST_F(bg_selection_test, WithoutACurrentCaseNothingIsChosenButBackAndKeysWork) {
  // Case 1 has progress in both places, so empty bars show that its stars aren't used as a
  // fallback, although its thumbnails are.
  store().set_integer("star_manage_1", 50);
  star_manage_1 = 50;
  open_case(0);
  EXPECT_NE(kit::find("bg1.png"), nullptr);
  EXPECT_EQ(kit::find("lock_black_screen.png"), nullptr);
  EXPECT_EQ(kit::find("lock.png"), nullptr);
  EXPECT_EQ(level_lock[2], nullptr);
  step_to(2);
  for (const engine::progress_timer* bar : screen->star_fill_bars) EXPECT_EQ(bar->percentage(), 0);
  const std::size_t sounds = audio_mark();
  for (int l = 1; l <= 4; ++l) tap_scene(l);
  EXPECT_TRUE(audio_since(sounds).empty());
  ASSERT_EQ(kit::screen_as<bg_selection>(), screen);

  const std::size_t ads = ad_mark();
  kit::tap(more_place.x, more_place.y);
  EXPECT_EQ(ad_count("moreApps", ads), 1);
  kit::key();
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(bg_selection_test, BackAndMoreButtons) {
  open_case(1);
  std::size_t sounds = audio_mark();
  const std::size_t ads = ad_mark();
  kit::tap(more_place.x, more_place.y);
  EXPECT_EQ(effect_count("button_touch.mp3", sounds), 1);
  EXPECT_EQ(ad_methods(ads), (std::vector<std::string>{"moreApps"}));
  sounds = audio_mark();
  kit::tap(back_place.x, back_place.y);
  EXPECT_EQ(effect_count("button_touch.mp3", sounds), 1);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(bg_selection_test, ASqueezedScreenIsHitWhereItIsDrawn) {
  // Both values must be in place before the build, which fixes the scale. A banner of 90 on a
  // height of 1080 gives 1 - 0.0833 = 0.9167, so the back button at y 721.2 is hit at about 661.1.
  Device_Resosultion_Height = 1080;
  android::vorbelle_kivra::instance().set_banner_height_answer("90");
  open_case(1);
  const float squeeze = 1.0f - 90.0f / 1080.0f;
  ASSERT_FLOAT_EQ(screen->scale_y(), squeeze);
  // Drawn lower than its layer place, and the taps follow the drawing.
  const std::size_t sounds = audio_mark();
  kit::tap(back_place.x, back_place.y * squeeze);
  EXPECT_EQ(effect_count("button_touch.mp3", sounds), 1);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(bg_selection_test, AnyKeyReturnsToTheBoardAlsoAfterAThumbnailTap) {
  open_case(1);
  kit::key();
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);

  kit::reset_all();
  open_case(1);
  // Index 1 is scene 1, which is open, so the tap alone would start the search. The key release
  // queued behind it still leads to the board.
  kit::queue_tap(thumbnail_places[1].x, thumbnail_places[1].y);
  engine::director::instance().queue_key_release(4);
  kit::step_frames(1);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
}

TEST_F(bg_selection_test, ASecondThumbnailTapBeforeTheSwitchIsIgnored) {
  // Without the unlock the lock itself would stop the second tap, and the test would say nothing
  // about two taps in one frame. If it were taken, CASE_1_OBJECT would become 2.
  unlock_scene(1, 2);
  open_case(1);
  const std::size_t sounds = audio_mark();
  const std::size_t ads = ad_mark();
  kit::queue_tap(thumbnail_places[1].x, thumbnail_places[1].y);
  kit::queue_tap(thumbnail_places[2].x, thumbnail_places[2].y);
  kit::step_frames(1);
  EXPECT_EQ(CASE_1_OBJECT, 1);
  EXPECT_EQ(effect_count("bring2.mp3", sounds), 1);
  EXPECT_EQ(ad_count("interstitialAd", ads), 1);
  EXPECT_NE(kit::screen_as<case_1>(), nullptr);
}

}  // namespace
