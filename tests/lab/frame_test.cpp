// The lab's frame: its build, the top bar that always answers, the touch lock,
// Back, the exits and the timer rule every phase relies on.
#include <string>

#include "game/screens/bg_selection.h"
#include "game/shell/exit_popup.h"
#include "game/suspects/evidence_screen.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

// Both helpers give running totals, not counts from a mark, so a test comparing them with 1 also
// proves that nothing before that point caused a call or a popup.
class LabFrame : public lab_test {
 protected:
  static int more_apps_calls() {
    int n = 0;
    for (const auto& c : android::vorbelle_kivra::instance().calls()) n += c.method == "moreApps";
    return n;
  }
  // Counts the panels in the scene, so a second popup stacked on the first would give 2.
  static int exit_popups() { return static_cast<int>(kit::find_all("panel_exit.png").size()); }
};

TEST_F(LabFrame, TopBarShowsTheStoredCoinsAndTheHandWaitsHidden) {
  platform::settings_store::instance()->set_integer("coin_store", 740);
  // The global is zeroed while the store holds 740, so the 740 expected after the start can only
  // come from the build reading the store.
  coin_store = 0;
  start(2, 3);
  EXPECT_EQ(coin_store, 740);
  ASSERT_NE(the_lab()->coin_label, nullptr);
  EXPECT_EQ(the_lab()->coin_label->text(), "740");
  EXPECT_TRUE(near(the_lab()->coin_label->position(), {914.93f, 734.40f}));
  EXPECT_EQ(the_lab()->coin_label->colour(), (engine::rgb{255, 247, 220}));
  EXPECT_FLOAT_EQ(the_lab()->coin_label->font_size(), 30);
  for (const char* picture :
       {"SCore_panel.png", "coin_total.png", "coin_plus.png", "level.png", "more.png"})
    EXPECT_TRUE(kit::shown(kit::find(picture))) << picture;
  // The last "point.png": the blood-group test's hands over its wells come first.
  const engine::node* hand = kit::find_all("point.png").back();
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->visible());
  EXPECT_EQ(hand->local_z(), 50);
  EXPECT_EQ(the_lab()->tag(), lab::layer_tag);
}

TEST_F(LabFrame, EveryGameStateStartsDormant) {
  start(1, 1);
  const lab& l = *the_lab();
  for (int state : {l.blood_test().state(), l.puzzle().state(), l.fingerprint().state(),
                    l.wallet().state(), l.phone().state(), l.receipt().state(),
                    l.bench().fast_state(), l.evidence().next_state(), l.evidence().skip_state(),
                    l.pages().phone_next(), l.pages().phone_skip(), l.pages().receipt_next(),
                    l.pages().receipt_skip()})
    EXPECT_EQ(state, lab_frame::state_dormant);
  // These two are not dormant at the start: the first story page can be left straight after the
  // build.
  EXPECT_EQ(l.pages().next_state(), 0);
  EXPECT_EQ(l.pages().skip_state(), 0);
  EXPECT_EQ(l.touch_lock, 0);
}

TEST_F(LabFrame, PauseOpensTheExitPopupOnlyWhileNoneIsOpenAndThenBackDoesNothing) {
  start(1, 2);
  // Only the flag is set and no popup exists, so a refusal here shows that pause and Back go by
  // open_check. The pause button still gives its sound.
  open_check = 1;
  const auto mark = audio_mark();
  tap(pause_place);
  EXPECT_EQ(played("button_touch.mp3", mark), 1);
  EXPECT_EQ(exit_popups(), 0);
  kit::key();
  EXPECT_EQ(exit_popups(), 0);
  EXPECT_FALSE(engine::director::instance().is_paused());

  open_check = 0;
  tap(pause_place);
  EXPECT_EQ(exit_popups(), 1);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_FALSE(platform::audio_engine::instance().is_background_music_playing());
}

TEST_F(LabFrame, BackOpensTheExitPopupWithoutASound) {
  start(3, 1);
  // Taken after the start, so sounds of the build are left out; the count below then covers every
  // effect, whatever its file.
  const auto mark = audio_mark();
  kit::key();
  EXPECT_EQ(exit_popups(), 1);
  EXPECT_EQ(calls("play_effect", mark), 0);
}

TEST_F(LabFrame, MoreOpensTheMoreAppsPage) {
  start(4, 2);
  const auto mark = audio_mark();
  tap(more_place);
  EXPECT_EQ(played("button_touch.mp3", mark), 1);
  EXPECT_EQ(more_apps_calls(), 1);
}

TEST_F(LabFrame, WhileLockedOnlyTheTopBarAnswers) {
  start(1, 1);
  tap(skip_place);  // leaves the intro and sets the lock
  ASSERT_EQ(the_lab()->touch_lock, 1);
  const auto mark = audio_mark();
  tap(next_place);
  tap(start_high);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  tap(more_place);
  EXPECT_EQ(more_apps_calls(), 1);
  EXPECT_EQ(played("button_touch.mp3", mark), 1);
}

// The top bar does not end the handling: a point under both the pause button and
// a story button reaches both.
TEST_F(LabFrame, TopBarTapsGoOnToTheSectionsBelow) {
  // Set before the start so that the button is built with it. A 400 x 1600 box centred on
  // pause_place spans x from -99.94 to 300.06 and y from -64.4 to 1535.6, which takes in
  // skip_place at (97.35, 42).
  engine::texture_cache::instance().set_size("level.png", {400, 1600});
  start(5, 2);
  const auto mark = audio_mark();
  tap(skip_place);
  EXPECT_EQ(played("button_touch.mp3", mark), 1);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_EQ(exit_popups(), 1);
  EXPECT_EQ(NEXT_HINT_BLINK, 3) << "the note page's skip answered too";
}

TEST_F(LabFrame, WithoutASelectedSceneOnlyTheFrameIsBuiltAndNothingIsStored) {
  // Case 0 leaves all six case selectors at 0, which is how the lab sees that no scene was
  // selected.
  start(0, 0);
  EXPECT_NE(kit::find("level.png"), nullptr);
  EXPECT_NE(kit::find("more.png"), nullptr);
  EXPECT_EQ(kit::find("Panel_text.png"), nullptr);
  EXPECT_EQ(kit::find("skip_button.png"), nullptr);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "Game-Menu.mp3");
  // Read after the build, so only writes caused by the touches and the wait below would show.
  const auto writes = platform::settings_store::instance()->counts().writes;
  const auto mark = audio_mark();
  // Each point gets a tap and then a drag of 50 units each way, so handlers of press, move and
  // release are all tried.
  for (engine::vec2 p : {skip_place, next_place, start_high, start_icon_place, fast_place}) {
    tap(p);
    kit::press(p.x, p.y);
    kit::move(p.x + 50, p.y + 50);
    kit::release(p.x + 50, p.y + 50);
  }
  kit::step_seconds(2);
  EXPECT_EQ(calls("play_effect", mark), 0);
  EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes);
  EXPECT_TRUE(still_in_lab());
  tap(more_place);
  EXPECT_EQ(more_apps_calls(), 1);
  kit::key();
  EXPECT_EQ(exit_popups(), 1);
}

// A touch the platform takes away ends as a release: the games' releases see its
// last point.
TEST_F(LabFrame, ACancelledTouchEndsAsARelease) {
  start(1, 1);
  kit::press(300, 300);
  kit::move(320, 330);
  // The queue takes view coordinates, hence the conversion from the design point. The touch is
  // handled in the frame stepped next.
  engine::director::instance().queue_touch(
      engine::touch_phase::cancelled, 0, engine::director::instance().convert_to_view({340, 350}));
  kit::step_frames(1);
  // The cancel point differs from the last move at (320, 330), so a match shows that the cancel's
  // own position was taken.
  EXPECT_TRUE(near(the_lab()->touch_point, {340, 350}));
}

TEST_F(LabFrame, ExitsReplaceTheLabOnTheNextFrame) {
  struct Case {
    // Both exits have the signature of a scheduled callback, so the test can call them directly
    // with a zero time step.
    void (lab::*exit)(float);
    bool to_selection;
  };
  for (Case c : {Case{&lab::bg_selection_part, true}, Case{&lab::criminal_find, false}}) {
    SCOPED_TRACE(c.to_selection ? "scene selection" : "suspect screen");
    reset();
    start(1, 4);
    (the_lab()->*c.exit)(0);
    EXPECT_TRUE(still_in_lab()) << "the replacement takes effect at the end of the frame";
    kit::step_frames(1);
    if (c.to_selection) {
      EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
    } else {
      EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
    }
  }
}

TEST_F(LabFrame, TouchManageAskedTwiceClearsTheLockAfterTheLaterDelay) {
  start(1, 2);
  lab& l = *the_lab();
  l.touch_lock = 1;
  l.schedule_once(&lab::touch_manage, 1.0f);
  kit::step_seconds(0.5);
  // Asked again at 0.5 s, the request falls due at 1.5 s instead of 1.0 s: the lock is still 1 at
  // 1.4 s and 0 at 1.6 s. Had the first request stayed alive, the lock would already be clear at
  // 1.4 s.
  l.schedule_once(&lab::touch_manage, 1.0f);
  kit::step_seconds(0.9);
  EXPECT_EQ(l.touch_lock, 1) << "the first request was restarted, not kept";
  kit::step_seconds(0.2);
  EXPECT_EQ(l.touch_lock, 0);
}

}  // namespace
