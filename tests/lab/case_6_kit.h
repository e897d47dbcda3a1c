// What the phone and receipt tests share: the lab of case 6, scene 4 with the
// project's placeholder picture sizes, the design points a player touches there,
// and walks through the phone and the receipt.
#pragma once

#include "platform/audio.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"

namespace case_6_kit {

using namespace lab_kit;

// The phone.
inline constexpr engine::vec2 can_place{229.86f, 404.40f};
inline constexpr engine::vec2 phone_place{667.04f, 374.40f};
inline constexpr engine::vec2 probe_place{602.14f, 265.20f};
inline constexpr engine::vec2 dot_places[8] = {
    {},
    {603.04f, 264.00f},
    {603.04f, 342.00f},
    {603.04f, 415.20f},
    {669.75f, 343.20f},
    {733.75f, 415.20f},
    {733.75f, 342.00f},
    {733.75f, 264.00f},
};
// A point whose can box misses the phone's by far.
inline constexpr engine::vec2 beside_phone{400, 650};
inline constexpr int moves_to_finish_spray = 123;

// The receipt.
inline constexpr engine::vec2 dropper_place{226.25f, 477.60f};
inline constexpr engine::vec2 tab_place{222.65f, 243.60f};
inline constexpr engine::vec2 stain_place{662.54f, 385.20f};
inline constexpr engine::vec2 receipt_place{660.73f, 387.60f};
inline constexpr engine::vec2 pouring_place{564.28f, 490.80f};
inline constexpr engine::vec2 tab_on_receipt{667.94f, 380.40f};
// Far from the stain and the receipt, and from every button.
inline constexpr engine::vec2 beside_receipt{400, 650};

// --- what a player does in the two games, touching design points ---

// Start on the phone's popup, once it is in: the game opens and its lock passes.
inline void start_phone() {
  tap_at(start_low);
  kit::step_seconds(1.4);
}
// `n` moves over the phone, nudging the finger each time.
inline void spray_moves(int n) {
  for (int i = 0; i < n; ++i) kit::move(phone_place.x + (i % 2), phone_place.y);
}
// Picks the can, sprays `n` moves and lets go; the release's lock has passed.
inline void spray_and_let_go(int n) {
  kit::press(can_place.x, can_place.y);
  spray_moves(n);
  kit::release(phone_place.x, phone_place.y);
  kit::step_seconds(0.8);
}
// The whole spray in one go, and the wait until dot 1 answers.
inline void finish_spray() {
  kit::press(can_place.x, can_place.y);
  spray_moves(moves_to_finish_spray);
  kit::release(phone_place.x, phone_place.y);
  kit::step_seconds(4.4);
}
// Touches dot 1 and drags through dots 2 .. `last`, holding the finger there.
inline void draw_to(int last) {
  kit::press(probe_place.x, probe_place.y);
  for (int k = 2; k <= last; ++k) kit::move(dot_places[k].x, dot_places[k].y);
}
// The pattern drawn and let go, and the wait until the police pages answer.
inline void draw_pattern() {
  draw_to(7);
  kit::release(dot_places[7].x, dot_places[7].y);
  kit::step_seconds(2.5 + 1.7);
}
// Start on the receipt popup, once it is in: the game opens and its lock passes.
inline void start_receipt() {
  tap_at(start_low);
  kit::step_seconds(1.4);
}
// The dropper dragged onto the stain and the pour's lock passed.
inline void pour_liquid() {
  kit::drag(dropper_place, stain_place);
  kit::step_seconds(7.1);
}
// The tab dragged onto the receipt, the police page up and its lock passed.
inline void lay_tab() {
  kit::drag(tab_place, receipt_place);
  kit::step_seconds(3.0 + 1.7);
}

// From the lab's start: the intro skipped and the phone game opened.
inline void open_phone() {
  skip_intro();
  start_phone();
}
// The phone unlocked, the police pages up and their lock passed.
inline void unlock_phone() {
  open_phone();
  finish_spray();
  draw_pattern();
}
// The phone's pages skipped and the receipt game opened.
inline void open_receipt() {
  unlock_phone();
  tap_at(skip_place);
  kit::step_seconds(0.8);  // the popup glides in; its Start answers at once
  start_receipt();
}

class case_6_test : public lab_test {
 protected:
  void SetUp() override {
    lab_test::SetUp();
    use_placeholder_sizes();
    effects.state.clear();
    platform::audio_engine::instance().set_backend(&effects);
    start(6, 4);
  }
  void TearDown() override {
    platform::audio_engine::instance().set_backend(nullptr);
    lab_test::TearDown();
  }
  // Case 6, scene 4 from its start again, for a test that plays it more than once.
  void restart() {
    TearDown();
    SetUp();
  }
  lab& l() const { return *the_lab(); }
  const phone_game& phone() const { return l().phone(); }
  const receipt_game& receipt() const { return l().receipt(); }

  effect_spy effects;
};

}  // namespace case_6_kit
