// The autopsy bench of scene 1: its arrival, the start icon, the ten-second bar
// with its paid fast-forward, and the Finish that hands over to the assistant.
//
// The start icon's and the Finish's opacity are their steps. The fast-forward is
// sold once a visit, for 100 coins, only while the bar still fills; it fills the
// rest of the bar in two seconds and replaces the start tap's end of the wait.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"

class autopsy_bench {
 public:
  // start_icon's and finish_button's opacity.
  static constexpr int icon_ready = 255;
  static constexpr int icon_started = 254;
  static constexpr int finish_ready = 255;
  static constexpr int finish_pressed = 254;
  // fast_used, after state_dormant until the start tap has passed.
  static constexpr int fast_on_sale = 0;
  static constexpr int fast_bought = 1;
  static constexpr int fast_price = 100;

  explicit autopsy_bench(lab_frame& frame) : frame_(frame) {}

  // The screen, sign, bar back and fast button, raised and transparent; made
  // before the top bar.
  void build_screen();
  // The lab panel, icons, sign, Finish and bar, below the screen and to the left.
  void build();
  // The bench's arrival: the autopsy popup's Start asks for it.
  void autopsy_progress(float);
  // The bench goes as the assistant comes.
  void bench_leaves();

  // The bench's sections of the touch-began handler, each with its gate.
  bool start_icon_answers() const;
  void start_icon_tap();
  bool fast_answers() const;
  void fast_tap();
  bool finish_answers() const;
  void finish_tap();

  // The bar is filling: started, and the Finish not yet shown.
  bool autopsy_running() const;

  // What the tests and the player read.
  int fast_state() const { return fast_used; }
  const engine::sprite* start() const { return start_icon; }
  const engine::sprite* fast() const { return fast_button; }
  const engine::sprite* finish() const { return finish_button; }
  const engine::sprite* wait_sign() const { return please_wait_sign; }
  const engine::sprite* screen() const { return bench_screen; }
  const engine::sprite* bar_back() const { return progress_back; }
  const engine::sprite* panel() const { return lab_panel; }
  const engine::progress_timer* bar() const { return progress_bar; }

 private:
  // Puts the fast-forward on sale, a moment after the start tap.
  void autopsy_fast_manage(float);
  // The end of the wait: the sign goes, the Finish comes.
  void autopsy_done();

  lab_frame& frame_;
  engine::sprite* bench_screen = nullptr;
  engine::sprite* progress_sign = nullptr;
  engine::sprite* progress_back = nullptr;
  engine::sprite* fast_button = nullptr;
  engine::sprite* lab_panel = nullptr;
  engine::sprite* autopsy_icon = nullptr;
  engine::sprite* start_icon = nullptr;
  engine::sprite* please_wait_sign = nullptr;
  engine::sprite* finish_button = nullptr;
  engine::progress_timer* progress_bar = nullptr;  // a child of progress_back
  engine::sprite* fly_star = nullptr;
  engine::particle_system* fly_trail = nullptr;
  engine::particle_system* coin_trail = nullptr;
  int fast_used = lab_frame::state_dormant;
};
