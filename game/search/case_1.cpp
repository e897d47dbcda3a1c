// The search screen's factories, its build and its key handler.
#include "game/search/case_1.h"

#include <new>
#include <utility>

#include "game/shell/design_space.h"
#include "game/shell/exit_popup.h"
#include "game/shell/game_app.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"

namespace {

constexpr engine::vec2 panel_slot_places[5] = {
    {263, 45}, {384, 45}, {509, 45}, {627, 45}, {759, 45}};

// A design point converted, then lifted unscaled.
engine::vec2 parked_above(engine::vec2 place, float lift = parked_lift) {
  engine::vec2 p = design_to_layer(place.x, place.y);
  p.y += lift;
  return p;
}

}  // namespace

std::unique_ptr<engine::scene> scenes::case_1() { return ::case_1::createScene(); }

bool case_1::init() {
  // 1.
  if (!engine::layer::init()) return false;
  // There is no screen to build without a scene to play.
  entry = current_scene_entry();
  if (!entry) return false;

  // 2.-4.
  game_app::GetBannerHeight(this);
  banner_refresh(this);
  set_tag(300);
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();

  // 5.
  evidence_fail = false;
  clock_seconds = 60;
  clock_minutes = 2;
  last_find_time = 180;
  seconds_left = 180;

  // 6.
  platform::audio_engine::instance().play_background_music("ho_bgm.mp3", true);

  const float s = design_scale();

  // 7. The background.
  scene_background = add_child(engine::sprite::create(entry->background));
  scene_background->set_position(design_to_layer(512, 384));
  scene_background->set_scale(s);
  scene_background->set_visible(true);

  // 8. The panel.
  engine::sprite* panel = add_child(engine::sprite::create("panel.png"));
  panel->set_position(design_to_layer(512, 73.2f));
  panel->set_scale(s);
  panel->set_visible(true);

  // 9. The panel entries, hidden and parked; 255 means never listed.
  for (int n = 1; n <= entry->object_count; ++n) {
    std::unique_ptr<engine::sprite> icon = engine::sprite::create(panel_picture(*entry, n));
    icon->set_scale(s * entry->panel_scale);
    icon->set_visible(false);
    engine::sprite* added = add_child(std::move(icon));
    added->set_position(design_to_layer(2000, 2000));
    panel_icons[n - 1] = added;
  }

  // 10.
  for (int i = 0; i < 5; ++i)
    panel_slots[i] = design_to_layer(panel_slot_places[i].x, panel_slot_places[i].y);

  // 11. The first entry is listed on the first frame the scene runs.
  schedule_once(&case_1::random_panel_object_show, 0);

  // 12. The hidden objects, drawn above the background and the panel.
  for (int n = 1; n <= entry->object_count; ++n) {
    std::unique_ptr<engine::sprite> object = engine::sprite::create(object_picture(*entry, n));
    object->set_scale(s);
    object->set_visible(true);
    object->set_opacity(255);
    hidden_objects[n - 1] = add_child(std::move(object));
  }
  for (int n = 1; n <= entry->object_count; ++n) {
    engine::sprite* object = hidden_objects[n - 1];
    float factor = object_scale(*entry, n);
    if (factor != 1) object->set_scale(s * factor);
    engine::vec2 at = object_position(*entry, n);
    object->set_position(design_to_layer(at.x, at.y));
  }

  // 13. The hint button.
  add_hud_rows(1, 1);

  // 14.
  reread_hints();

  // 15. The badge shows "Hint_5.png" until the first frame.
  add_hud_rows(2, 2);
  show_hint_badge();

  // 16. Score panel, coin counter, back and more buttons, score frame and bar, stars.
  add_hud_rows(3, 15);

  // 17.
  reread_coins();

  // 18. Coin label and new-clue popup, then the clue pictures above the popup.
  add_hud_rows(16, 17);
  hud<engine::label>(hud::coin_label)->set_text(engine::format("%d", coin_store));
  for (int i = 0; i < entry->clues.size(); ++i) {
    std::unique_ptr<engine::sprite> clue = engine::sprite::create(entry->clues[i].picture);
    clue->set_position(parked_above(clue_wait_position, clue_wait_lift));
    clue->set_scale(s);
    clue->set_visible(true);
    clue_pictures[i] = add_child(std::move(clue));
  }

  // 19. Hint hand and touch area, found-count digit, hint shop, clock, penalty label.
  add_hud_rows(18, 28);

  hint_button = hud<engine::sprite>(hud::hint_button);
  hint_badge = hud<engine::sprite>(hud::hint_badge);
  back_button = hud<engine::sprite>(hud::back_button);
  more_button = hud<engine::sprite>(hud::more_button);
  score_bar = hud<engine::progress_timer>(hud::score_bar);
  for (int i = 0; i < 3; ++i) {
    star_bars[i] = hud<engine::progress_timer>(hud::first_star_bar + i);
    star_overlays[i] = hud<engine::progress_timer>(hud::first_star_overlay + i);
  }
  coin_label = hud<engine::label>(hud::coin_label);
  new_clue_popup = hud<engine::sprite>(hud::new_clue_popup);
  hint_hand = hud<engine::sprite>(hud::hint_hand);
  hint_hit_area = hud<engine::sprite>(hud::hint_hit_area);
  found_digit = hud<engine::sprite>(hud::found_digit);
  shop_panel = hud<engine::sprite>(hud::shop_panel);
  buy_five_button = hud<engine::sprite>(hud::buy_five_button);
  buy_ten_button = hud<engine::sprite>(hud::buy_ten_button);
  shop_close_button = hud<engine::sprite>(hud::shop_close_button);
  minutes_label = hud<engine::label>(hud::minutes_label);
  seconds_label = hud<engine::label>(hud::seconds_label);
  penalty_label = hud<engine::label>(hud::penalty_label);

  // 20.
  engine::touch_listener touches;
  touches.began = [this](const engine::touch& t) { return onTouchBegan(t); };
  touches.moved = [this](const engine::touch& t) { onTouchMoved(t); };
  touches.ended = [this](const engine::touch& t) { onTouchEnded(t); };
  touches.swallow = true;
  add_touch_listener(touches);

  // 21.
  engine::key_listener keys;
  keys.released = [this](int key_code) { onKeyReleased(key_code); };
  add_key_listener(keys);

  // 22. The first tick comes 1 s after the scene starts running.
  schedule(&case_1::CounterStart, 1.0f);

  // 23.
  return true;
}

void case_1::add_hud_rows(int first, int last) {
  const engine::vec2 factors = design_factors();
  const float s = design_scale();
  for (int number = first; number <= last; ++number) {
    const hud_row& row = hud_table[number - 1];
    std::unique_ptr<engine::node> made;
    switch (row.kind) {
      case hud_kind::sprite:
        made = engine::sprite::create(row.picture);
        break;
      case hud_kind::bar: {
        std::unique_ptr<engine::progress_timer> bar =
            engine::progress_timer::create(engine::sprite::create(row.picture));
        bar->set_midpoint({0, 1});
        bar->set_bar_change_rate({1, 0});
        bar->set_anchor({0, 1});
        bar->set_percentage(row.percentage);
        made = std::move(bar);
        break;
      }
      case hud_kind::label: {
        std::unique_ptr<engine::label> text =
            engine::label::create(row.picture, "arial.ttf", row.font_size);
        text->set_colour(row.colour);
        made = std::move(text);
        break;
      }
    }
    made->set_position(row.parked ? parked_above(row.place)
                                  : design_to_layer(row.place.x, row.place.y));
    switch (row.scale) {
      case hud_scale::design:
        made->set_scale(s);
        break;
      case hud_scale::per_axis:
        made->set_scale(factors.x, factors.y);
        break;
      case hud_scale::hint_area:
        made->set_scale(s * 1.8f);
        break;
      case hud_scale::none:
        break;
    }
    made->set_visible(row.visible);
    made->set_opacity(row.opacity);
    engine::node* parent = row.parent ? hud_nodes[row.parent] : this;
    hud_nodes[number] = parent->add_child(std::move(made));
  }
}

void case_1::onKeyReleased(int /*key_code*/) {
  // Effects, music and main loop are paused before the popup is added, so the clock
  // stands still while it is open; nothing opens while open_check is set.
  open_exit_popup(this);
}

void case_1::later(float delay, std::function<void()> f) {
  if (delay > 0) {
    run_action(engine::act::sequence(engine::act::delay(delay), engine::act::call(std::move(f))));
  } else {
    run_action(engine::act::call(std::move(f)));
  }
}

void case_1::play(const char* effect) { platform::audio_engine::instance().play_effect(effect); }

void case_1::show_hint_badge() {
  later(0, [this] { hint_badge->set_picture(engine::format("Hint_%d.png", hint_store)); });
}
