// The clock: its ticks, the ten-second penalty, the time-out into the level-failed
// popup and the restart from it, and the clock staying stopped once a search ends.
#include <string>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "platform/engine/director.h"
#include "tests/search/search_kit.h"

namespace {

using search_kit::frames_per_second;
using search_kit::search_test;

std::string clock_text(int seconds) {
  const int m = seconds / 60, s = seconds % 60;
  return "0" + std::to_string(m) + ":" + (s > 9 ? "" : "0") + std::to_string(s);
}

class Clock : public search_test {
 protected:
  // Steps to the moment the clock has shown `seconds` for a fifth of a second.
  void step_to_clock(int seconds) { step_to_time(180 - seconds + 0.2); }
  engine::node* failed_popup() const { return kit::find("level_fail_popup.png"); }
};

TEST_F(Clock, TicksOnceASecondFromTwoFiftyNineDownToZero) {
  start(1, 1);
  kit::step_frames(frames_per_second - 1);
  EXPECT_EQ(clock(), "02:00");
  for (int tick = 1; tick <= 180; ++tick) {
    kit::step_frames(tick == 1 ? 1 : frames_per_second);
    ASSERT_EQ(clock(), clock_text(180 - tick)) << "tick " << tick;
    if (tick < 180) {
      ASSERT_EQ(played("mg_end.mp3"), 0);
    }
  }
}

TEST_F(Clock, TimeOutStopsTheMusicPlaysTheEndSoundsAndOpensTheFailedPopupHalfASecondLater) {
  start(2, 1);
  wait_for_panel();
  step_to_time(180);
  ASSERT_EQ(clock(), "00:00");
  platform::audio_engine& audio = platform::audio_engine::instance();
  const std::vector<std::string> effects = audio.effects_played();
  ASSERT_GE(effects.size(), 2u);
  EXPECT_EQ(effects[effects.size() - 2], "mg_end.mp3");
  EXPECT_EQ(effects.back(), "bns_timeclockend.mp3");
  EXPECT_FALSE(audio.is_background_music_playing());

  // In the half second before the popup nothing can be found and no hint taken.
  const int n = unfound().front();
  tap_object(n);
  EXPECT_EQ(icon(n)->opacity(), case_1::entry_code::listed);
  kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
  EXPECT_EQ(hint_store, 5);
  EXPECT_EQ(failed_popup(), nullptr);
  EXPECT_FALSE(engine::director::instance().is_paused());

  step_to_time(180.5);
  ASSERT_NE(failed_popup(), nullptr);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_EQ(failed_popup()->parent()->local_z(), 100);
  EXPECT_EQ(played("cse_innocent.mp3"), 1);
  for (const auto& e : audio.log()) EXPECT_NE(e.call, "pause_all_effects");
  // The paused scene stays under the popup.
  kit::step_seconds(3);
  EXPECT_EQ(clock(), "00:00");
}

// A find just before the end leaves lock releases pending past the time-out; they
// must not reopen play under the coming popup.
TEST_F(Clock, PendingReleasesDoNotReopenPlayAfterTheTimeOut) {
  start(1, 4);
  wait_for_panel();
  step_to_time(178.2);
  const std::vector<int> u = unfound();
  tap_object(u[0]);  // 178.2 s: its releases come at 180.1 s
  ASSERT_EQ(icon(u[0])->opacity(), case_1::entry_code::found);
  step_to_time(180.2);
  ASSERT_EQ(clock(), "00:00");
  tap_object(u[1]);
  EXPECT_EQ(icon(u[1])->opacity(), case_1::entry_code::listed);
  kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
  EXPECT_EQ(hint_store, 5);
  EXPECT_EQ(played("ho_help.mp3"), 0);
  kit::step_seconds(0.5);
  EXPECT_NE(failed_popup(), nullptr);
}

TEST_F(Clock, TheFailedPopupsButtonRestartsTheSameScene) {
  struct Case {
    int case_no, scene;
  };
  for (Case c : {Case{1, 1}, Case{5, 2}}) {
    SCOPED_TRACE(std::to_string(c.case_no) + "/" + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    wait_for_panel();
    find_until(2);
    kit::step_seconds(181);
    ASSERT_NE(failed_popup(), nullptr);
    case_1* failed = kit::screen_as<case_1>();

    kit::tap(search_kit::reply_place.x, search_kit::reply_place.y);
    case_1* again = kit::screen_as<case_1>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, failed);
    EXPECT_NE(kit::find(row().background), nullptr);
    EXPECT_FALSE(engine::director::instance().is_paused());
    EXPECT_EQ(clock(), "02:00");
    EXPECT_EQ(platform::audio_engine::instance().music_file(), "ho_bgm.mp3");
    EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
    wait_for_panel();  // freshly drawn
    EXPECT_EQ(found(), 0);
    EXPECT_EQ(coin_store, 50) << "coins earned before the time-out are kept";
    kit::step_seconds(1);
    EXPECT_EQ(clock(), "02:59");
  }
}

// The penalty takes ten seconds off the shown clock, which the next tick shows, and
// nothing in the last ten seconds.
TEST_F(Clock, APenaltyShowsAtTheNextTickTwoSecondsLater) {
  struct Case {
    int at;  // seconds shown when the penalty is paid
    const char* next;
    bool time_out;
  };
  const Case cases[] = {{65, "00:54", false}, {70, "00:59", false}, {25, "00:14", false},
                        {11, "00:00", true},  {10, "00:09", false}, {3, "00:02", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(clock_text(c.at));
    reset();
    start(4, 4);
    step_to_clock(c.at);
    ASSERT_EQ(clock(), clock_text(c.at));
    wrong_taps(empty_point(450));
    ASSERT_EQ(played("bns_timeend.mp3"), 1);
    kit::step_frames(117);
    EXPECT_EQ(clock(), clock_text(c.at));
    kit::step_frames(6);
    EXPECT_EQ(clock(), c.next);
    EXPECT_EQ(played("mg_end.mp3"), c.time_out ? 1 : 0);
  }
}

// A series of wrong taps lasts 1.5 s from its first tap, and a penalty starts a
// new series, so each three quick wrong taps cost ten seconds.
TEST_F(Clock, WrongTapsCountInSeriesThatEndAfterOnePointFiveSecondsOrAtAPenalty) {
  struct Case {
    const char* name;
    int first_taps;  // wrong taps, one a frame
    double pause;    // seconds before the rest
    int later_taps;
    int penalties;
  };
  const Case cases[] = {
      {"one tap, then two before the series ends", 1, 1.4, 2, 1},
      {"one tap, then two after it ended", 1, 1.6, 2, 0},
      {"one tap, then three after it ended", 1, 1.6, 3, 1},
      {"two taps, then one after it ended", 2, 1.6, 1, 0},
      {"a penalty, then three more once the taps are free", 3, 1.2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(3, 4);
    kit::step_seconds(5);
    const engine::vec2 p = empty_point(380);
    wrong_taps(p, c.first_taps);
    kit::step_seconds(c.pause);
    wrong_taps(p, c.later_taps);
    EXPECT_EQ(played("bns_timeend.mp3"), c.penalties);
  }
}

// A hint tap releases the penalty's lock early; a tenth find made then must not be
// followed by the penalty's restart of the clock.
TEST_F(Clock, TheTenthFindDuringAPenaltyKeepsTheClockStopped) {
  start(6, 3);
  wait_for_panel();
  find_until(9);
  const std::vector<int> last = unfound();
  ASSERT_EQ(last.size(), 1u);
  wrong_taps(empty_point(420));
  ASSERT_EQ(played("bns_timeend.mp3"), 1);
  kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
  ASSERT_EQ(hint_store, 4);
  kit::step_frames(30);
  tap_object(last.front());
  ASSERT_EQ(icon(last.front())->opacity(), case_1::entry_code::found);
  const std::string stopped = clock();
  kit::step_frames(98);  // 1.63 s after the find, 2.1 s after the penalty
  EXPECT_EQ(clock(), stopped);
  kit::step_frames(6);
  EXPECT_NE(kit::screen_as<case_1_autopsy>(), nullptr);
  EXPECT_EQ(played("mg_end.mp3"), 0);
}

}  // namespace
