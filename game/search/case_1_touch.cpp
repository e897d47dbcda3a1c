// Taps and finds: the order of tests within one touch-began event, the find, the
// new-clue popup, the hint shop and the wrong taps that cost ten seconds.
#include <memory>
#include <utility>

#include "game/search/case_1.h"
#include "game/shell/design_space.h"
#include "game/shell/exit_popup.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/steps.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"
#include "platform/engine/particles.h"

namespace {

namespace act = engine::act;

constexpr engine::vec2 coin_counter{841.01f, 735.60f};
constexpr engine::vec2 shop_panel_place{512, 384};
constexpr engine::vec2 buy_five_place{385.80f, 247.20f};
constexpr engine::vec2 buy_ten_place{639.10f, 247.20f};
constexpr engine::vec2 shop_close_place{747.27f, 512};

using shell::design_point;

// Where a shop part waits above its place while the shop is closed.
engine::vec2 lifted(engine::vec2 design) { return design_point(design, {0, parked_lift}); }

}  // namespace

engine::particle_system* case_1::add_particles(const char* plist, engine::vec2 from, int z) {
  std::unique_ptr<engine::particle_system> p = engine::particle_system::create(plist);
  p->set_duration(-1);
  p->set_position(from);
  return add_child(std::move(p), z);
}

// --- the hidden objects ---

void case_1::build_objects() {
  // Drawn above the background and the panel; placed once all are made.
  for (int n = 1; n <= entry->object_count; ++n) {
    std::unique_ptr<engine::sprite> object = engine::sprite::create(object_picture(*entry, n));
    object->set_scale(design_scale());
    object->set_visible(true);
    object->set_opacity(object_code::plain);
    hidden_objects[n - 1] = add_child(std::move(object));
  }
  for (int n = 1; n <= entry->object_count; ++n) {
    engine::sprite* object = hidden_objects[n - 1];
    float factor = object_scale(*entry, n);
    if (factor != 1) object->set_scale(design_scale() * factor);
    shell::place_at(object, object_position(*entry, n));
  }
}

// --- the tap dispatch ---

bool case_1::onTouchBegan(const engine::touch&) {
  // Back.
  if (back_button->bounding_box().contains(touch_point)) {
    shell::play("button_touch.mp3");
    open_exit_popup(this);
  }
  // More.
  if (more_button->bounding_box().contains(touch_point)) {
    shell::play("button_touch.mp3");
    Vorbelle::showMoreApps();
  }
  // Hint use.
  if (hint_use_test()) hint_use();
  // Shop open; hint_store is read after a hint use on this same tap.
  if (hint_store == 0 && hint_hit_area->bounding_box().contains(touch_point) && hint_busy == 0 &&
      hint_hit_area->opacity() == hint_area_code::shop_closed) {
    shop_open();
  }
  // Buy; of buying and closing only one acts.
  if (buy_five_button->bounding_box().contains(touch_point) && hint_busy == 0 &&
      coin_store >= 500) {
    shop_buy(5, 500, buy_five_button);
    return true;
  }
  if (buy_ten_button->bounding_box().contains(touch_point) && hint_busy == 0 && coin_store >= 700) {
    shop_buy(10, 700, buy_ten_button);
    return true;
  }
  // Close; touch_lock is still set after it, so the game taps below do nothing.
  if (shop_close_button->bounding_box().contains(touch_point) && hint_busy == 0 &&
      hint_hit_area->opacity() == hint_area_code::shop_open) {
    shop_close();
  }
  // Object hit.
  if (int n = object_hit()) {
    find_object(n);
    return true;
  }
  // Wrong tap.
  wrong_tap();
  return true;
}

// --- hint use ---

bool case_1::hint_use_test() const {
  // A hint is only taken when there is an object it can point at.
  return hint_hit_area->bounding_box().contains(touch_point) && hint_badge->visible() &&
         hint_busy == 0 && found_count != objects_to_find && hint_store >= 1 &&
         hint_target_exists();
}

void case_1::hint_use() {
  const float s = design_scale();
  hint_store -= 1;
  save_hints();
  show_hint_badge();
  shell::play("ho_help.mp3");
  std::unique_ptr<engine::sprite> star = engine::sprite::create("star.png");
  star->set_position(hint_hit_area->position());
  star->set_scale(0);
  star->set_opacity(255);
  hint_star = add_child(std::move(star), 50);
  hint_particle = add_particles("Move_Particle.plist", hint_hit_area->position(), 0);
  hint_particle->set_scale(s);
  hint_particle->set_visible(false);
  // The draw follows on the next frame.
  hint_busy = 1;
  schedule_once(&case_1::hint_item, 0.00000001f);
  schedule_once(&case_1::touch_manage, 0.5f);
  touch_lock = 1;
}

// --- hint shop ---

void case_1::shop_open() {
  shell::later(this, 0, [] { shell::play("ho_clue.mp3"); });
  shop_panel->run_action(act::move_to(0.5f, design_point(shop_panel_place)));
  buy_five_button->run_action(act::move_to(0.5f, design_point(buy_five_place)));
  buy_ten_button->run_action(act::move_to(0.5f, design_point(buy_ten_place)));
  shop_close_button->run_action(act::move_to(0.5f, design_point(shop_close_place)));
  hint_hit_area->set_opacity(hint_area_code::shop_open);
  hint_busy = 1;
  touch_lock = 1;
  // The lock stays set while the shop is open.
  unschedule(&case_1::touch_manage);
  // Its buttons answer once it has arrived.
  schedule_once(&case_1::hint_manage, 0.5f);
}

void case_1::shop_slide_out(float wait) {
  auto out = [wait](engine::vec2 to) {
    if (wait > 0) return act::sequence(act::delay(wait), act::move_to(0.5f, to));
    return act::move_to(0.5f, to);
  };
  shop_panel->run_action(out(lifted(shop_panel_place)));
  buy_five_button->run_action(out(lifted(buy_five_place)));
  buy_ten_button->run_action(out(lifted(buy_ten_place)));
  shop_close_button->run_action(out(lifted(shop_close_place)));
}

void case_1::shop_buy(int hints, int price, engine::sprite* button) {
  // Neither price button answers again until the shop has left.
  hint_busy = 1;
  shop_slide_out(0.7f);
  // The pack sets the count; the shop opens only at 0 hints.
  hint_store = hints;
  save_hints();
  coin_store -= price;
  coin_label->set_text(engine::format("%d", coin_store));
  save_coins();
  hint_badge->set_visible(true);
  shell::later(this, 0, [this] {
    hint_badge->set_picture(engine::format("Hint_%d.png", hint_store));
    shell::play("ho_clue.mp3");
  });
  coin_particle = add_particles("coin_particle.plist", design_point(coin_counter), 10);
  coin_particle->set_visible(false);
  const engine::vec2 to =
      button == buy_five_button ? design_point(buy_five_place) : design_point(buy_ten_place);
  coin_particle->run_action(act::sequence(act::show(), act::move_to(0.5f, to), act::hide()));
  shell::later(this, 0, [] { shell::play("coin_collect.mp3"); });
  hint_hit_area->set_opacity(hint_area_code::shop_closed);
  schedule_once(&case_1::touch_manage, 1.3f);
  schedule_once(&case_1::hint_manage, 1.3f);
}

void case_1::shop_close() {
  shell::later(this, 0, [] { shell::play("ho_clue.mp3"); });
  shop_slide_out(0);
  hint_busy = 1;
  hint_hit_area->set_opacity(hint_area_code::shop_closed);
  schedule_once(&case_1::touch_manage, 1.0f);
  schedule_once(&case_1::hint_manage, 1.0f);
}

// --- object hit test ---

int case_1::object_hit() const {
  // Lower numbers first: of two overlapping listed objects the lower one is found.
  for (int n = 1; n <= entry->object_count; ++n) {
    if (!hidden_objects[n - 1]->bounding_box().contains(touch_point)) continue;
    const engine::sprite* icon = panel_icons[n - 1];
    if (icon->opacity() != entry_code::listed) continue;
    if (!icon->visible()) continue;
    if (touch_lock != 0) continue;
    return n;
  }
  return 0;
}

// --- the find ---

void case_1::find_object(int n) {
  const float s = design_scale();
  engine::sprite* object = hidden_objects[n - 1];
  engine::sprite* icon = panel_icons[n - 1];
  schedule_once(&case_1::random_find_object_sound, 0.1f);
  // Ends the hint wobble.
  object->stop_all_actions();
  object->set_rotation(0);
  last_found = n;
  // The hint pointed at this object.
  if (hint_hand->opacity() == hand_code::pointing && object->opacity() == object_code::hinted) {
    hint_hand->set_opacity(hand_code::resting);
    hint_hand->stop_all_actions();
    hint_hand->set_visible(false);
    hint_hand->set_position(2000, 2000);
    object->set_opacity(object_code::found_hinted);
  }
  schedule_once(&case_1::hint_manage, 1.8f);
  refill_slot = icon->position();
  found_count += 1;
  found_particle = add_particles("doneParticles.plist", object->position(), 10);
  found_particle->run_action(
      act::sequence(act::delay(0.4f), act::move_to(0.5f, icon->position()), act::hide()));
  // 1.3 s in all; the object's own build scale is not restored.
  object->run_action(act::sequence(
      act::scale_to(0.2f, s * 1.3f), act::scale_to(0.2f, s), act::move_to(0.5f, icon->position()),
      act::scale_to(0.2f, s * 1.3f), act::scale_to(0.2f, 0), act::hide()));
  icon->run_action(act::sequence(act::delay(1.1f), act::hide()));
  icon->set_opacity(entry_code::found);
  coin_particle = add_particles("coin_particle.plist", object->position(), 10);
  coin_particle->run_action(
      act::sequence(act::delay(0.4f), act::move_to(0.5f, design_point(coin_counter)), act::hide()));
  shell::later(this, 0.8f, [] { shell::play("coin_collect.mp3"); });
  score_step();
  // Each find owes its own refill, kept apart from the first fill and from the
  // refills of other finds however close they come.
  if (found_count <= 5) {
    refills_owed.push_back({refill_slot, found_count});
    shell::later(this, 1.3f, [this] {
      ++refills_due;
      if (!is_scheduled(&case_1::random_panel_object_show)) random_panel_object_show(0);
    });
  }
  if (clue_index(*entry, n) >= 0) {
    new_clue_popup_show(n);
  } else {
    schedule_once(&case_1::touch_manage, 1.9f);
    schedule_once(&case_1::hint_manage, 1.9f);
  }
  if (found_count == objects_to_find) end_of_search();
  // Each find's own coins and picture, even when the next find comes sooner.
  ++finds_unpaid;
  shell::later(this, 1.3f, [this] { pay_one_find(); });
  touch_lock = 1;
}

void case_1::pay_one_find() {
  if (finds_unpaid == 0) return;  // paid already by the failed popup
  --finds_unpaid;
  item_collect(0);
  object_number_find(0);
}

// A search left within 1.3 s of a find (Yes on the exit popup) takes that find's
// pending payment with it, so the coins and the picture are settled here.
void case_1::on_exit() {
  while (finds_unpaid > 0) pay_one_find();
  engine::layer::on_exit();
}

void case_1::item_collect(float) {
  coin_store = saturating_add(coin_store, 25);
  coin_label->set_text(engine::format("%d", coin_store));
  save_coins();
}

void case_1::object_number_find(float) {
  found_shown += 1;
  found_digit->set_picture(engine::format("num_%d.png", found_shown));
}

void case_1::random_find_object_sound(float) { find_sound_number = shell::play_find_sound(); }

// --- new-clue popup ---

void case_1::new_clue_popup_show(int n) {
  const clue_entry* clue = clue_of_object(*entry, n);
  engine::sprite* picture = clue_pictures[clue_index(*entry, n)];
  const engine::vec2 p = design_point(clue->shown_at);
  engine::vec2 p_up = p;
  p_up.y += parked_lift;
  touch_lock = 1;
  hint_busy = 1;
  shell::later(this, 0.7f, [] { shell::play("ho_clue.mp3"); });
  new_clue_popup->run_action(
      act::sequence(act::delay(0.7f), act::move_to(0.4f, design_point({512, 384})), act::delay(2),
                    act::move_to(0.4f, design_point({512, 1884}))));
  picture->run_action(act::sequence(act::delay(0.7f), act::move_to(0.4f, p), act::delay(2),
                                    act::move_to(0.4f, p_up)));
  unschedule(&case_1::touch_manage);
  unschedule(&case_1::hint_manage);
  schedule_once(&case_1::touch_manage, 3.5f);
  schedule_once(&case_1::hint_manage, 3.5f);
}

// --- the tenth find ---

void case_1::end_of_search() {
  state_ = search_state::all_found;
  hint_busy = 1;
  unschedule(&case_1::random_panel_object_show);
  unschedule(&case_1::hint_manage);
  unschedule(&case_1::CounterStart);
  schedule_once(&case_1::next_level, 1.7f);
}

// --- wrong taps ---

void case_1::wrong_tap() {
  // The panel at the bottom and the top bar are left out; the y is the layer's own.
  if (!scene_background->bounding_box().contains(touch_point) || touch_lock != 0 ||
      !(touch_point.y > 139 && touch_point.y < 691)) {
    return;
  }
  // The first and second wrong taps show and play nothing.
  if (wrong_taps == 0) schedule_once(&case_1::wrong_var_reset, 1.5f);
  wrong_taps += 1;
  // Three within 1.5 s.
  if (wrong_taps != wrong_taps_for_penalty) return;
  const float s = design_scale();
  // Later wrong taps count on from 4 and cost nothing until the count is reset.
  shell::play("bns_timeend.mp3");
  wrong_taps += 1;
  unschedule(&case_1::CounterStart);
  penalty_label->set_position(touch_point);
  penalty_label->set_visible(true);
  penalty_label->set_scale(s);
  penalty_label->run_action(
      act::sequence(act::delay(0.2f), act::move_to(0.6f, seconds_label->position()), act::hide()));
  // 1.8 s of blinking.
  seconds_label->run_action(act::repeat(act::sequence(act::fade_to(0.1f, 120), act::delay(0.2f),
                                                      act::fade_to(0.1f, 255), act::delay(0.2f)),
                                        3));
  schedule_once(&case_1::time_minus, 0.8f);
  unschedule(&case_1::wrong_var_reset);
  // The next tick comes 2 s after this tap; a search ended meanwhile keeps its
  // clock stopped.
  shell::later(this, 1.0f, [this] {
    if (state_ != search_state::playing) return;
    schedule(&case_1::CounterStart, 1.0f);
  });
  schedule_once(&case_1::touch_manage, 1.1f);
  touch_lock = 1;
}
