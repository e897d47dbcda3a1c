/*
 * Builds the scene selection once in init and then answers taps by testing touch_point against the
 * sprites' boxes. The case comes from current_scene_choice; when there is none, shades, locks,
 * star fills and unlocks are skipped and only plain thumbnails stand. A shade carries two states
 * that the tap handler reads back: visible means locked, and its opacity tells whether the scene
 * was chosen. The choice leaves through case_selector, written before the next scene is made.
 */
#include "game/screens/bg_selection.h"

#include "game/screens/bg_selection_table.h"
#include "game/shell/banner.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"

namespace act = engine::act;

namespace {

constexpr const char* button_sound = "button_touch.mp3";
constexpr const char* choose_sound = "bring2.mp3";
// The coin panel, its plus sign and its label stand this far from their places.
constexpr engine::vec2 coin_shift{-350, -4};
// Where the hand waits until a scene is to be pointed at: far off the screen.
constexpr engine::vec2 hand_parked{1500, 1500};
constexpr float star_fill_time = 0.5f;  // per star; star S starts (S - 1) times this late

// Both numbers count from 1, so the result runs from 0 to 11: scene 2, star 3 gives (2 - 1) * 3 +
// 3 - 1 = 5.
int star_index(int scene, int star) { return (scene - 1) * 3 + star - 1; }

using shell::add_scaled;
using shell::design_point;

}  // namespace

std::unique_ptr<engine::scene> scenes::bg_selection() { return ::bg_selection::createScene(); }

bool bg_selection::init() {
  if (!engine::layer::init()) return false;
  platform::audio_engine::instance().preload_effect(choose_sound);
  shell::sit_below_banner(this, layer_tag);
  const scene_choice current = current_scene_choice();
  const int c = current.current_case;  // 0 when no case is chosen

  add_scaled(this, "Sub_level_bg.png", {512, 384});
  add_scaled(this, "bg_selection_ui_panel.png", {512, 722.4f});
  add_scaled(this, "Coin_Panel.png", {478.65f, 730.8f}, coin_shift);
  add_scaled(this, "up_plus_coin.png", {557.07f, 732}, coin_shift);

  // The label's text is formatted once from coin_store, so the reread has to come first.
  reread_coins();
  auto coins = engine::label::create(engine::format("%d", coin_store), "arial.ttf", 30, {},
                                     engine::h_align::left, engine::v_align::top);
  coins->set_position(design_point({481.35f, 733.2f}, coin_shift));
  coins->set_colour({255, 247, 220});
  coin_label = add_child(std::move(coins));

  back_button = add_scaled(this, "level.png", {857.3f, 721.2f});
  more_button = add_scaled(this, "more.png", {957.3f, 721.2f});

  // Without a current case the thumbnails are case 1's.
  const selection_case& row = selection_cases[c == 0 ? 0 : c - 1];
  // The format takes the scene number: case 4 uses row 3, and its scene 2 becomes
  // "Case4_sub_bg2.png".
  for (int l = 1; l <= 4; ++l)
    thumbnails[l - 1] = add_scaled(this, engine::format(row.thumbnail_format, l),
                                   selection_scenes[l - 1].thumbnail);

  // Only row c - 1 is filled; the other cases' pointers stay null. The locks are added after the
  // shades they share a place with, so they draw on top.
  if (c != 0) {
    for (int l = 1; l <= 4; ++l)
      lock_shades[c - 1][l - 1] =
          add_scaled(this, "lock_black_screen.png", selection_scenes[l - 1].thumbnail);
    for (int l = 1; l <= 4; ++l)
      lock_icons[c - 1][l - 1] = add_scaled(this, "lock.png", selection_scenes[l - 1].thumbnail);
    // Scene 1 of every case is always open.
    lock_shades[c - 1][0]->set_visible(false);
    lock_icons[c - 1][0]->set_visible(false);
  }

  for (int l = 1; l <= 4; ++l)
    for (int s = 1; s <= 3; ++s)
      star_frames[star_index(l, s)] =
          add_scaled(this, "Star_blank.png", selection_scenes[l - 1].stars[s - 1]);
  // The frames must exist by now, because each bar becomes a child of its frame. That is also why
  // all twelve share one position: it counts from the frame, not from the screen. A bar that
  // cannot be made fails the whole build.
  for (int i = 0; i < 12; ++i) {
    auto bar = shell::left_to_right_bar("Star_Fill.png");
    if (!bar) return false;
    bar->set_scale(design_scale());
    bar->set_position(design_point({24.34f, 64.8f}));
    star_fill_bars[i] = star_frames[i]->add_child(std::move(bar));
  }

  if (c != 0) {
    // The bars fill to the values held now; the store's are read in afterwards.
    for (int l = 1; l <= 4; ++l)
      for (int s = 1; s <= 3; ++s) {
        auto fill = act::progress_to(star_fill_time, static_cast<float>(star_fill(c, l, s)));
        // Stars of one scene fill in turn while the four scenes run side by side. Star 3 waits 0.5
        // * 2 = 1 s and is done at 1.5 s.
        if (s > 1) fill = act::sequence(act::delay(star_fill_time * (s - 1)), std::move(fill));
        star_fill_bars[star_index(l, s)]->run_action(std::move(fill));
      }
    reread_star_fills(c);
  }

  pointer_hand = add_scaled(this, "point.png", {747.27f, 513.6f}, hand_parked, 10);
  pointer_hand->set_visible(false);

  // The range check also guards the two indexes below; with 0 the hand stays hidden. A value of 3
  // bobs the hand over selection_scenes[2], between design heights 185.05 and 195.05, and blinks
  // thumbnails[2].
  if (NEXT_HINT_BLINK >= 1 && NEXT_HINT_BLINK <= 4) {
    const selection_scene& pointed = selection_scenes[NEXT_HINT_BLINK - 1];
    pointer_hand->stop_all_actions();
    pointer_hand->set_visible(true);
    pointer_hand->set_position(design_point(pointed.hand_rest));
    shell::bob_forever(pointer_hand, design_point(pointed.hand_rest),
                       design_point(pointed.hand_raised), 0.5f);
    shell::blink_forever(thumbnails[NEXT_HINT_BLINK - 1], 150, 0.3f);
  }

  if (c != 0) {
    read_scene_unlocks(c);
    const bool* unlocked = level_open_of_case(c);
    // The flags are indexed by the scene number itself, the sprites by one less: unlocked[3]
    // clears element 2. Scene 1 was opened above and is not looked up.
    for (int k = 2; k <= 4; ++k) {
      if (!unlocked[k]) continue;
      lock_icons[c - 1][k - 1]->set_visible(false);
      lock_shades[c - 1][k - 1]->set_visible(false);
    }
  }

  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
  return true;
}

bool bg_selection::onTouchBegan(const engine::touch&) {
  engine::director& director = engine::director::instance();
  if (back_button->bounding_box().contains(touch_point)) {
    shell::play(button_sound);
    director.replace_scene(scenes::level_screen());
  }
  if (more_button->bounding_box().contains(touch_point)) {
    shell::play(button_sound);
    Vorbelle::showMoreApps();
  }
  // The lock holds back the thumbnails only; the back and more buttons are tested before it.
  if (touch_lock) return true;

  const scene_choice current = current_scene_choice();
  // c - 1 is used as an index below, so a choice without a case has to leave here.
  if (!current.valid()) return true;
  const int c = current.current_case;
  for (int l = 1; l <= 4; ++l) {
    engine::sprite* shade = lock_shades[c - 1][l - 1];
    // A scene opens only when its shade is away and it has not been chosen yet.
    if (!shade || !thumbnails[l - 1]->bounding_box().contains(touch_point) || shade->visible() ||
        shade->opacity() != shade_ready)
      continue;
    pointer_hand->stop_all_actions();
    pointer_hand->set_visible(false);
    shell::play(choose_sound);
    // The shade is already hidden, so the new opacity is not seen. It only makes the shade_ready
    // test above fail for this scene from now on.
    shade->set_opacity(shade_chosen);
    // scenes::case_1() takes no argument and is used for every case and scene, so the choice has
    // to be stored before it is called.
    case_selector(c) = l;
    Vorbelle::hideRectangleBanner();
    Vorbelle::showBannerAdsTop();
    Vorbelle::showInterstitialAds();
    director.replace_scene(scenes::case_1());
    touch_lock = 1;
  }
  return true;
}

void bg_selection::onKeyReleased(int) {
  engine::director::instance().replace_scene(scenes::level_screen());
}
