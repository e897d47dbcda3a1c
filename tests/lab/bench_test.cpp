// The autopsy bench: its arrival, the start icon, the bar and the Finish at 11.3 s,
// and the fast-forward sold once for 100 coins while the bar still fills.
#include <algorithm>
#include <string>

#include "game/shell/design_space.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

// Times in these tests run from the start tap, not from the last step: the fixture keeps the tap's
// frame number, so frames spent on later taps and waits do not shift the moments checked.
class Bench : public lab_test {
 protected:
  // Frames from the start tap.
  void tap_start_icon() {
    tap(start_icon_place);
    // Read after the tap, so frames the tap itself may take are not counted as time since the
    // start.
    started_at_ = engine::director::instance().frame_count();
  }
  // Goes to an absolute moment after the start tap, so calls must come in rising order; a moment
  // already passed steps nothing. Adding 0.5 rounds to the nearest frame, so a product a hair
  // under a whole number does not lose one.
  void step_to_after_start(double seconds) {
    const auto target = started_at_ + static_cast<std::uint64_t>(seconds * frames_per_second + 0.5);
    const auto at = engine::director::instance().frame_count();
    // The comparison comes first because the target is unsigned: subtracting a later frame from it
    // would wrap to a huge count.
    if (target > at) kit::step_frames(static_cast<int>(target - at));
  }
  // The odd default tells a key that was never written from a stored 0.
  static int stored_coins() {
    return platform::settings_store::instance()->get_integer("coin_store", -12345);
  }
  // Sets the running count and the stored one alike; call it before the lab is built, which reads
  // the stored count. Tests that assign coin_store alone leave the store untouched.
  void set_coins(int coins) {
    coin_store = coins;
    platform::settings_store::instance()->set_integer("coin_store", coins);
  }

  std::uint64_t started_at_ = 0;
};

TEST_F(Bench, TheBenchArrivesWhileLockedAndTheStartIconWaitsForIt) {
  start(2, 1);
  skip_intro();
  lab& l = *the_lab();
  const auto mark = audio_mark();
  tap(start_high);
  kit::step_seconds(1.0);
  tap(start_icon_place);  // still locked
  EXPECT_EQ(played("lab_select.mp3", mark), 0);
  EXPECT_EQ(l.content().page().blur_background->picture(), "lab_bg.png");
  EXPECT_EQ(played("lab_open.mp3", mark), 1);
  // 1.6 s after the popup's tap the pieces stand in place, yet the icon is ready only by the check
  // at 2.2 s.
  kit::step_seconds(0.6);
  EXPECT_TRUE(near(l.bench().screen()->position(), {767.10f, 537.20f}));
  EXPECT_TRUE(near(l.bench().bar_back()->position(), {768.00f, 453.20f}));
  EXPECT_TRUE(near(l.bench().fast()->position(), {764.39f, 394.80f}));
  EXPECT_TRUE(near(l.bench().panel()->position(), {512.90f, 96.00f}));
  EXPECT_TRUE(near(l.bench().start()->position(), start_icon_place));
  EXPECT_TRUE(near(l.assistant().girl()->position(), {164.06f, 369.60f}));
  EXPECT_TRUE(l.hint_pointer_sprite->visible());
  kit::step_seconds(0.6);
  // Opacity doubles as the button's state here, hence the comparison with a named constant.
  EXPECT_EQ(l.bench().start()->opacity(), autopsy_bench::icon_ready);
  tap(start_icon_place);
  EXPECT_EQ(played("lab_select.mp3", mark), 1);
}

TEST_F(Bench, TheBarFillsForTenSecondsAndTheFinishComesAt11_3s) {
  start(1, 1);
  open_bench();
  lab& l = *the_lab();
  tap_start_icon();
  EXPECT_EQ(l.bench().start()->opacity(), autopsy_bench::icon_started);
  EXPECT_FALSE(l.bench().start()->visible());
  EXPECT_TRUE(l.bench().wait_sign()->visible());
  ASSERT_NE(kit::find("star.png"), nullptr);
  EXPECT_EQ(kit::find("star.png")->local_z(), 50);
  EXPECT_NE(kit::find("Move_Particle.plist"), nullptr);
  EXPECT_FALSE(l.hint_pointer_sprite->visible());
  step_to_after_start(1.25);
  EXPECT_FLOAT_EQ(l.bench().bar()->percentage(), 0);
  // The bar starts at about 1.3 s and takes 10 s, so at 6.3 s it stands at (6.3 - 1.3) / 10, or 50
  // %.
  step_to_after_start(6.3);
  EXPECT_NEAR(l.bench().bar()->percentage(), 50, 1);
  // Stops one frame short of 11.3 s, taking off the frames already gone, so that the single step
  // below must bring the Finish. At 60 frames a second that would be 678 - 1 - 378 = 299 frames.
  kit::step_frames(static_cast<int>(11.3 * frames_per_second) - 1 -
                   static_cast<int>(engine::director::instance().frame_count() - started_at_));
  EXPECT_FALSE(l.bench().finish()->visible());
  kit::step_frames(1);
  EXPECT_TRUE(l.bench().finish()->visible());
  EXPECT_FLOAT_EQ(l.bench().bar()->percentage(), 100);
  EXPECT_TRUE(parked(l.bench().wait_sign()));
  EXPECT_FLOAT_EQ(l.bench().fast()->scale(), design_scale());
  EXPECT_TRUE(l.hint_pointer_sprite->visible());
}

TEST_F(Bench, TheAutopsyIconStartsBeforeAndFinishesAfter) {
  start(3, 1);
  open_bench();
  const auto mark = audio_mark();
  tap(autopsy_icon_place);
  EXPECT_EQ(played("lab_select.mp3", mark), 1);
  EXPECT_EQ(the_lab()->bench().start()->opacity(), autopsy_bench::icon_started);
  kit::step_seconds(5);
  tap(autopsy_icon_place);  // the bar still fills
  EXPECT_EQ(played("lab_select.mp3", mark), 1);
  // 5 + 6.4 = 11.4 s, just past the Finish's arrival; the same icon now presses Finish instead of
  // start.
  kit::step_seconds(6.4);
  tap(autopsy_icon_place);
  EXPECT_EQ(played("lab_select.mp3", mark), 2);
  EXPECT_EQ(the_lab()->bench().finish()->opacity(), autopsy_bench::finish_pressed);
  EXPECT_TRUE(the_lab()->asked(lab_phase::girl_story_come));
}

// The fast-forward takes 100 coins when there are at least 100, compared as signed
// numbers, shows and stores the new count at once, and fills the rest of the bar in
// two seconds; otherwise nothing happens at all.
TEST_F(Bench, TheFastForwardSellsForAHundredCoinsOnce) {
  struct Case {
    int coins;
    bool sells;
  };
  // A stored count below 0 is read as 0, so the lab never holds a negative one.
  for (Case c :
       {Case{-500, false}, Case{0, false}, Case{99, false}, Case{100, true}, Case{1000, true}}) {
    SCOPED_TRACE(c.coins);
    reset();
    set_coins(c.coins);
    // From here on this is the count expected in the lab: the -500 row goes on as 0. The loop
    // variable is a copy, so the table is unchanged.
    c.coins = std::max(c.coins, 0);
    start(4, 1);
    open_bench();
    lab& l = *the_lab();
    tap_start_icon();
    step_to_after_start(0.95);
    const auto mark = audio_mark();
    tap(fast_place);  // the start tap's lock still holds
    EXPECT_EQ(coin_store, c.coins);
    // The tap at 0.95 s was refused and this one at 1.05 s is taken, which brackets the end of the
    // start tap's lock at about 1 s.
    step_to_after_start(1.05);
    // Taken just before the tap, so a sale must show as exactly one write and a refusal as none.
    const auto writes = platform::settings_store::instance()->counts().writes;
    tap(fast_place);
    const int after = c.sells ? c.coins - 100 : c.coins;
    EXPECT_EQ(coin_store, after);
    EXPECT_EQ(l.coin_label->text(), std::to_string(after));
    EXPECT_EQ(stored_coins(), after);
    EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes + (c.sells ? 1 : 0));
    kit::step_seconds(0.4);
    EXPECT_EQ(played("coin_collect.mp3", mark), c.sells ? 1 : 0);
    EXPECT_EQ(calls("play_effect", mark), c.sells ? 1 : 0);
    // Bought at 1.05 s, the two-second fill ends at about 3.05 s; without a sale the Finish is
    // still some eight seconds away.
    step_to_after_start(3.1);
    EXPECT_EQ(l.bench().finish()->visible(), c.sells);
    if (c.sells) {
      EXPECT_FLOAT_EQ(l.bench().bar()->percentage(), 100);
      EXPECT_TRUE(parked(l.bench().wait_sign()));
      EXPECT_EQ(l.bench().fast_state(), autopsy_bench::fast_bought);
      step_to_after_start(3.5);
      // The 1000 row is the one that proves this: 900 coins are left, enough for another sale,
      // while the 100 row has none to spend.
      tap(fast_place);
      EXPECT_EQ(coin_store, after) << "once per visit";
    }
  }
}

TEST_F(Bench, AFastForwardBeforeTheBarStartsFillsItFromNothingInTwoSeconds) {
  start(5, 1);
  open_bench();
  lab& l = *the_lab();
  coin_store = 300;
  tap_start_icon();
  // After the lock but before the bar's own start at about 1.3 s, so the bought fill begins at 0
  // and passes 50 % one second later.
  step_to_after_start(1.1);
  tap(fast_place);
  ASSERT_EQ(coin_store, 200);
  step_to_after_start(1.1 + 1.0);
  EXPECT_NEAR(l.bench().bar()->percentage(), 50, 2);
  step_to_after_start(1.1 + 2.05);
  EXPECT_FLOAT_EQ(l.bench().bar()->percentage(), 100);
  // Past 11.3 s, when the ordinary wait would have ended, the Finish must still be there.
  step_to_after_start(12);
  EXPECT_TRUE(l.bench().finish()->visible());
}

// Once the Finish has come by itself there is nothing left to buy.
TEST_F(Bench, NoFastForwardIsSoldOnceTheBarIsFull) {
  start(6, 1);
  open_bench();
  coin_store = 500;
  tap_start_icon();
  step_to_after_start(11.5);
  ASSERT_TRUE(the_lab()->bench().finish()->visible());
  const auto mark = audio_mark();
  tap(fast_place);
  kit::step_seconds(0.5);
  EXPECT_EQ(coin_store, 500);
  // Only coin_store was set above, so the default coming back shows that nothing was stored.
  EXPECT_EQ(stored_coins(), -12345);
  EXPECT_EQ(played("coin_collect.mp3", mark), 0);
}

// A late fast-forward replaces the start tap's end of the wait, which would
// otherwise stop the fast button as it leaves with the bench after a quick Finish.
TEST_F(Bench, ALateFastForwardAndAQuickFinishLetTheBenchLeaveWhole) {
  start(1, 1);
  open_bench();
  lab& l = *the_lab();
  coin_store = 100;
  tap_start_icon();
  step_to_after_start(8.5);
  tap(fast_place);
  ASSERT_EQ(coin_store, 0);
  // The bought fill ends at about 10.5 s and Finish is tapped at 10.85 s, so the start tap's own
  // end at 11.3 s would fall while the bench is leaving.
  step_to_after_start(8.5 + 2.35);
  tap(finish_place);
  ASSERT_EQ(l.bench().finish()->opacity(), autopsy_bench::finish_pressed);
  step_to_after_start(14);
  EXPECT_TRUE(near(l.bench().fast()->position(), {764.39f, 394.80f + 1000}));
  EXPECT_EQ(l.bench().fast()->opacity(), 0);
  EXPECT_EQ(l.bench().finish()->opacity(), 0);
  EXPECT_TRUE(parked(l.bench().wait_sign()));
}

TEST_F(Bench, FinishHandsOverToTheAssistantsVerdictPage) {
  start(2, 1);
  open_bench();
  run_autopsy();
  lab& l = *the_lab();
  const auto mark = audio_mark();
  tap(finish_place);
  EXPECT_EQ(played("lab_select.mp3", mark), 1);
  EXPECT_TRUE(parked(l.hint_pointer_sprite));
  EXPECT_TRUE(l.asked(lab_phase::girl_story_come));
  EXPECT_EQ(l.content().page().next_button->opacity(), story_pages::next_on_verdict);
  EXPECT_EQ(l.pages().next_state(), story_pages::verdict_page);
  EXPECT_EQ(l.pages().skip_state(), story_pages::assistant_pages);
  EXPECT_EQ(l.touch_lock, 1);
  // The first tap's lock is still held, so this second one must make no sound.
  tap(finish_place);
  EXPECT_EQ(played("lab_select.mp3", mark), 1) << "once";
}

}  // namespace
