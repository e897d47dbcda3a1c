// The assistant's findings: her page comes in under a 3.5 s lock, case 4 shows no
// clue line, cases 5 and 6 end the visit on it, and leaving it arms the clue game.
#include <string>

#include "game/screens/bg_selection.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

class Assistant : public lab_test {
 protected:
  // From the build to the Finish tap.
  void to_finish_tap() {
    open_bench();
    run_autopsy();
    tap(finish_place);
  }
};

TEST_F(Assistant, ThePageAnswersNothingForItsFirstThreeAndAHalfSeconds) {
  start(3, 1);
  to_finish_tap();
  const lab& l = *the_lab();
  kit::step_seconds(3.45);
  const auto mark = audio_mark();
  tap(skip_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  EXPECT_EQ(played("cse_dialog1.mp3", mark), 0) << "the verdict types as the lock goes";
  // Everything stands in place before the page can be left.
  EXPECT_TRUE(near(l.content().page().story_panel->position(), {512, 115}));
  EXPECT_TRUE(near(l.content().page().skip_button->position(), skip_place));
  EXPECT_TRUE(near(l.content().page().next_button->position(), next_place));
  EXPECT_TRUE(near(l.assistant().name_plate()->position(), {152.34f, 205.20f}));
  EXPECT_TRUE(near(l.content().page().weapon_panel->position(), {845.52f, 525.20f}));
  kit::step_seconds(0.1);
  EXPECT_TRUE(near(l.assistant().girl()->position(), {164.06f, 369.60f}));
  EXPECT_GT(played("cse_dialog1.mp3", mark), 0);
  EXPECT_EQ(l.content().page().weapon_panel->opacity(), 255);
  EXPECT_TRUE(near(l.bench().screen()->position(), {767.10f, 607.20f + 1000}));
  EXPECT_EQ(l.bench().screen()->opacity(), 0);
  EXPECT_EQ(l.labels().text(story_label::label_3)->local_z(), 5);
  EXPECT_EQ(l.content().page().story_panel->local_z(), 3);
  tap(skip_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
}

TEST_F(Assistant, SkippingBeforeTheVerdictIsTypedClearsItAndTheClueTestComes) {
  start(1, 1);
  to_verdict_page();
  const lab& l = *the_lab();
  ASSERT_TRUE(l.labels().typing(story_label::label_3));
  tap(skip_place);
  kit::step_frames(1);
  EXPECT_FALSE(l.labels().typing(story_label::label_3));
  EXPECT_TRUE(parked(l.labels().text(story_label::label_3)));
  EXPECT_TRUE(parked(l.labels().text(story_label::label_4)));
  EXPECT_TRUE(parked(l.assistant().girl()));
  EXPECT_TRUE(parked(l.content().page().weapon_panel));
  EXPECT_EQ(l.blood_test().state(), lab_frame::game_armed);
  kit::step_seconds(0.8);
  EXPECT_TRUE(near(l.popups().clue_title()->position(), {689.58f, 598.80f}));
}

TEST_F(Assistant, LeavingThePageArmsTheCasesClueGame) {
  using state_of = int (*)(const lab&);
  const state_of states[] = {
      [](const lab& l) { return l.blood_test().state(); },
      [](const lab& l) { return l.puzzle().state(); },
      [](const lab& l) { return l.fingerprint().state(); },
      [](const lab& l) { return l.wallet().state(); },
  };
  struct Case {
    int case_no;
    state_of state;
  };
  for (Case c : {Case{1, states[0]}, Case{2, states[1]}, Case{3, states[2]}, Case{4, states[3]}}) {
    SCOPED_TRACE(c.case_no);
    reset();
    start(c.case_no, 1);
    to_verdict_page();
    tap(next_place);
    if (c.case_no != 4) {
      kit::step_seconds(0.3);
      tap(next_place);  // the clue page
    }
    kit::step_frames(1);
    const lab& l = *the_lab();
    EXPECT_EQ(c.state(l), lab_frame::game_armed);
    int armed = 0;
    for (state_of state : states) armed += state(l) == lab_frame::game_armed;
    EXPECT_EQ(armed, 1);
  }
}

// In case 4 the verdict's next brings the wallet's popup at once: the clue line
// never shows or sounds, and the lock holds until the popup's own second passed.
TEST_F(Assistant, CaseFourGoesFromTheVerdictStraightToTheWalletsPopup) {
  start(4, 1);
  to_verdict_page();
  const lab& l = *the_lab();
  const auto mark = audio_mark();
  tap(next_place);
  kit::step_seconds(0.5);
  EXPECT_EQ(played("cse_dialog2.mp3", mark), 0);
  EXPECT_EQ(typed(l.labels().text(story_label::label_4)), 0);
  EXPECT_TRUE(parked(l.labels().text(story_label::label_4)));
  EXPECT_EQ(l.touch_lock, 1) << "the verdict tap's 0.2 s release was called off";
  EXPECT_EQ(l.popups().clue_title()->picture(), "Check_wallet.png");
  kit::step_seconds(0.6);
  EXPECT_EQ(l.touch_lock, 0);
}

TEST_F(Assistant, CaseTwosClueLineShowsTheLeftHand) {
  start(2, 1);
  to_verdict_page();
  tap(next_place);
  EXPECT_EQ(the_lab()->content().page().weapon_panel->picture(), "left_hand_panel.png");
  EXPECT_TRUE(the_lab()->labels().typing(story_label::label_4));
  EXPECT_FALSE(the_lab()->asked(lab_phase::autopsy_popup_come_after_girl_story));
}

// Without a clue game in scene 1 either tap on the verdict stores the unlock of
// scene 2 and returns; no clue-test popup is ever asked for.
TEST_F(Assistant, CasesFiveAndSixEndTheVisitOnTheVerdictPage) {
  for (int c : {5, 6}) {
    for (engine::vec2 button : {skip_place, next_place}) {
      SCOPED_TRACE("case " + std::to_string(c) + (button.x == skip_place.x ? " skip" : " next"));
      reset();
      start(c, 1);
      to_verdict_page();
      const lab& l = *the_lab();
      tap(button);
      EXPECT_FALSE(l.asked(lab_phase::autopsy_popup_come_after_girl_story));
      EXPECT_TRUE(stored_unlock(scene_unlock_key(c, 2)));
      EXPECT_EQ(NEXT_HINT_BLINK, 2);
      EXPECT_TRUE(near(l.popups().clue_title()->position(), {-1024, -512}));
      kit::step_frames(1);
      EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
    }
  }
}

}  // namespace
