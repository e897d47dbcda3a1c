// The three-minute clock, the ten-second penalty and the two ends of a search.
#include "game/search/case_1.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"

void case_1::CounterStart(float) {
  const int s = clock_seconds;
  clock_seconds = s - 1;
  seconds_left -= 1;

  // Borrow a minute; a tick that finds 00:00 stops the clock there.
  if (s < 1) {
    clock_minutes -= 1;
    clock_seconds = 59;
    minutes_label->set_text(engine::format("0%d", clock_minutes));
    if (clock_minutes == -1) {
      minutes_label->set_text("00");
      seconds_label->set_text("00");
      unschedule(&case_1::CounterStart);
      return;
    }
  }

  // The minutes are shown at every tick as well: a penalty can take a minute
  // off without a borrow, and the next tick must show it.
  minutes_label->set_text(engine::format("0%d", clock_minutes));
  seconds_label->set_text(clock_seconds > 9 ? engine::format("%d", clock_seconds)
                                            : engine::format("0%d", clock_seconds));

  // Time is up. The clock timer goes on: the popup pauses the loop first.
  if (clock_minutes == 0 && clock_seconds == 0) {
    state_ = search_state::time_up;
    touch_lock = 1;
    hint_busy = 1;
    platform::audio_engine& audio = platform::audio_engine::instance();
    audio.stop_background_music();
    shell::play("mg_end.mp3");
    shell::play("bns_timeclockend.mp3");
    schedule_once(&case_1::level_fail, 0.5f);
  }
}

void case_1::time_minus(float) {
  wrong_taps = 0;
  // The last ten seconds cost nothing.
  if (clock_minutes == 0 && clock_seconds <= 10) return;
  // The labels wait for the next tick, which shows one second less.
  clock_seconds -= 10;
  if (clock_seconds < 0) {
    clock_minutes -= 1;
    clock_seconds += 60;
  }
}

void case_1::wrong_var_reset(float) { wrong_taps = 0; }

void case_1::level_fail(float) {
  // A find made just before the time-out is paid now, before the loop stops.
  while (finds_unpaid > 0) pay_one_find();
  // Effects and the stopped music are left alone; the popup's button restarts the
  // same scene.
  show_level_failed(this);
}

void case_1::next_level(float) {
  // The selectors stay as they are, so the lab follows the scene just played.
  platform::audio_engine::instance().stop_background_music();
  engine::director::instance().replace_scene(scenes::case_1_autopsy());
}
