// The crime-scene search: one timed hidden-object screen that plays all 24 scenes.
//
// What differs between scenes is the current catalogue row; everything else is the
// same. The build makes every node up front (later ones wait hidden or parked far
// off-screen); only effects (particles, flying stars) are made when they play.
// The game steps are member timer methods and short closures at the ends of action
// sequences, all on the engine's one thread. Two integers guard the taps:
// touch_lock (game taps) and hint_busy (the hint button and the shop's buttons).
// Several sprites carry a step code in their opacity, compared exactly; the codes
// are named below, one group per kind of sprite.
#pragma once

#include <deque>
#include <memory>

#include "game/search/case_1_hud.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/screen_kit.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"

class case_1 : public shell::screen<case_1> {
 public:
  static constexpr int layer_tag = 300;

  // A panel entry's opacity.
  struct entry_code {
    static constexpr int unlisted = 255;  // never listed yet
    static constexpr int listed = 254;    // in the panel, not found
    static constexpr int found = 253;
  };
  // A hidden object's opacity.
  struct object_code {
    static constexpr int plain = 255;
    static constexpr int hinted = 254;        // a hint points at it
    static constexpr int found_hinted = 253;  // found while a hint pointed at it
  };
  // The hint hand's opacity.
  struct hand_code {
    static constexpr int resting = 255;
    static constexpr int pointing = 254;
  };
  // The hint button's touch area's opacity: whether the hint shop is open.
  struct hint_area_code {
    static constexpr int shop_closed = 255;
    static constexpr int shop_open = 254;
  };

  // Where the search stands. Each state ends play in its own way: the tenth find
  // hands over to the lab, the time-out to the level-failed popup, and nothing may
  // reopen play after either.
  enum class search_state { playing, all_found, time_up };

  static constexpr int objects_to_find = 10;
  static constexpr int wrong_taps_for_penalty = 3;

  ~case_1() override = default;

  // The build fails when no selector names a scene; createScene() then answers
  // null and the caller stays where it is.
  bool init() override;

  bool onTouchBegan(const engine::touch& t);
  // Any key acts as Back.
  void onKeyReleased(int key_code);

  // --- timer methods; the interval is ignored ---
  void random_panel_object_show(float);  // lists one more panel entry
  void item_collect(float);              // the 25 coins of a find
  void object_number_find(float);        // the found-count picture
  void random_find_object_sound(float);
  void hint_item(float);     // draws the hinted object and points at it
  void hint_manage(float);   // clears hint_busy while no hand shows
  void CounterStart(float);  // one clock tick
  void time_minus(float);    // the ten-second penalty
  void wrong_var_reset(float);
  void level_fail(float);
  void next_level(float);
  void star_effect(float);  // flies a newly won star in

  search_state state() const { return state_; }
  // Once the clock has run out no pending release reopens play under the popup.
  bool lock_held_for_good() const { return state_ == search_state::time_up; }

 protected:
  // Pays the finds whose 1.3 s had not passed when the screen was left.
  void on_exit() override;

 private:
  friend struct hud_layout;

  // Build steps, in the order of init.
  void start_clock();
  void build_scenery();        // background and panel
  void build_panel_entries();  // the entries, parked, and the slots they fill
  void build_objects();        // the hidden objects
  void build_hud();            // the rows of hud_layout, hint count, coins, clues
  void add_hud_rows(int first, int last);
  void add_clue_pictures();

  // Dispatch steps of one touch-began event.
  bool hint_use_test() const;
  void hint_use();
  void shop_open();
  void shop_buy(int hints, int price, engine::sprite* button);
  void shop_close();
  void shop_slide_out(float wait);
  int object_hit() const;
  void find_object(int n);
  void pay_one_find();  // the coins and picture of the oldest unpaid find
  void new_clue_popup_show(int n);
  void end_of_search();
  void wrong_tap();
  void score_step();
  bool hint_target_exists() const;

  void show_hint_badge();
  // A flying particle system, made anew and emitting without end, added to the layer.
  engine::particle_system* add_particles(const char* plist, engine::vec2 from, int z);

  // --- search state ---
  search_state state_ = search_state::playing;
  engine::vec2 panel_slots[5];
  engine::vec2 refill_slot;
  bool clue_listed[3] = {};
  int hint_busy = 0;
  int wrong_taps = 0;
  int found_shown = 0;
  int last_find_time = 0;
  int seconds_left = 0;
  int listed_count = 0;
  int last_found = 0;
  int found_count = 0;
  int clock_seconds = 0;
  int clock_minutes = 0;
  int find_sound_number = 0;

  // --- nodes, owned by the tree; the hud rows fill theirs ---
  engine::sprite* scene_background = nullptr;
  engine::sprite* panel_icons[max_object_count] = {};
  engine::sprite* hidden_objects[max_object_count] = {};
  engine::sprite* clue_pictures[2] = {};
  engine::sprite* new_clue_popup = nullptr;
  engine::particle_system* found_particle = nullptr;
  engine::particle_system* hint_particle = nullptr;
  engine::particle_system* star_particle = nullptr;
  engine::particle_system* coin_particle = nullptr;
  engine::sprite* found_digit = nullptr;
  engine::sprite* hint_hand = nullptr;
  engine::sprite* hint_hit_area = nullptr;
  engine::sprite* hint_button = nullptr;
  engine::sprite* hint_badge = nullptr;
  engine::sprite* hint_star = nullptr;
  engine::sprite* back_button = nullptr;
  engine::sprite* more_button = nullptr;
  engine::sprite* score_frame = nullptr;
  engine::progress_timer* score_bar = nullptr;
  engine::label* coin_label = nullptr;
  engine::label* penalty_label = nullptr;
  engine::progress_timer* star_bars[3] = {};
  engine::progress_timer* star_overlays[3] = {};
  engine::label* minutes_label = nullptr;
  engine::label* seconds_label = nullptr;
  engine::sprite* won_star = nullptr;
  engine::sprite* shop_panel = nullptr;
  engine::sprite* buy_five_button = nullptr;
  engine::sprite* buy_ten_button = nullptr;
  engine::sprite* shop_close_button = nullptr;

  // --- bookkeeping that keeps every find whole ---
  // The scene being played, looked up once by the build.
  const scene_entry* entry = nullptr;
  // A refill owed for a find: the slot it freed and the found count it made.
  struct refill_request {
    engine::vec2 slot;
    int found_count = 0;
  };
  // Owed refills in find order; the first refills_due of them have waited their 1.3 s.
  std::deque<refill_request> refills_owed;
  int refills_due = 0;
  // Finds whose coins and found-count picture are still to come; the failed popup
  // pays them at once, since the loop it pauses never brings their 1.3 s.
  int finds_unpaid = 0;
};
