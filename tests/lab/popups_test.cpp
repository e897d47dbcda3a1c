// Process popups: where they come from and stand, their titles, and which phase each
// Start tap opens, with the sounds of the sections that act on one tap.
#include <string>

#include "game/suspects/evidence_screen.h"
#include "tests/lab/case_6_kit.h"

namespace {

using namespace lab_kit;

class Popups : public lab_test {
 protected:
  // Leaves the opening page of scene 4 (note or intro) for its first popup and
  // waits out the popup's lock.
  void to_scene_4_popup(int case_no) {
    start(case_no, 4);
    tap(opens_on_intro(lab_scene(case_no, 4)) ? skip_place : next_place);
    kit::step_seconds(1.1);
  }
  // The first popup's Start and the puzzle played to its end, the evidence story
  // it asks for over as its pages end it, then the popup that follows.
  void to_suspect_popup(bool by_skip) {
    lab& l = *the_lab();
    solve_scene_4_puzzle(l);
    kit::step_seconds(2.0 + 1.7);  // the story and its lock
    if (by_skip) {
      tap(skip_place);
    } else {
      for (int page = 0; page < l.case_row().evidence_pages; ++page) {
        tap(next_place);
        kit::step_seconds(0.2);
      }
    }
    kit::step_seconds(1.1);
  }
};

TEST_F(Popups, TheAutopsyPopupGlidesInAndItsStartWaitsForTheLock) {
  start(4, 1);
  const lab& l = *the_lab();
  for (const engine::node* n : {l.popups().board(), l.popups().title(), l.popups().clue_title(),
                                l.popups().backing(), l.popups().start()})
    EXPECT_TRUE(near(n->position(), {-1024, -512}));
  tap(skip_place);
  kit::step_seconds(0.8);
  EXPECT_TRUE(near(l.popups().board()->position(), {512, 384}));
  EXPECT_TRUE(near(l.popups().title()->position(), {689.58f, 598.80f}));
  EXPECT_TRUE(near(l.popups().backing()->position(), {686.87f, 572.40f}));
  EXPECT_TRUE(near(l.popups().start()->position(), start_high));
  EXPECT_EQ(l.popups().title()->picture(), "1_Autopsy_prosses.png");
  EXPECT_EQ(l.popups().board()->picture(), "case_4_prosess_pop.png");
  EXPECT_TRUE(near(l.popups().clue_title()->position(), {-1024, -512})) << "not this popup's title";
  const auto mark = audio_mark();
  tap(start_high);  // within the page tap's lock
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  kit::step_seconds(0.3);
  tap(start_high);
  EXPECT_EQ(played("ui_button.mp3", mark), 1) << "the clue games are still dormant";
  EXPECT_EQ(l.popups().start()->opacity(), process_popups::start_pressed);
  EXPECT_TRUE(the_lab()->asked(lab_phase::autopsy_progress));
  kit::step_seconds(0.6);
  EXPECT_TRUE(near(l.popups().board()->position(), {-1024, -512}));
  EXPECT_TRUE(near(l.popups().start()->position(), {-1024, -512}));
}

TEST_F(Popups, TheClueTestPopupOpensTheCasesGame) {
  struct Case {
    int case_no;
    const char* title;
    lab_phase phase;
    int start_after;
  };
  for (Case c :
       {Case{1, "2_knife_blood_prosses.png", lab_phase::blood_popup_come,
             process_popups::start_game_opened},
        Case{2, "Attach_necklace.png", lab_phase::batch_puzzel, process_popups::start_game_opened},
        Case{3, "Chek_fingerprints.png", lab_phase::finger_popup_come,
             process_popups::start_game_opened},
        Case{4, "Check_wallet.png", lab_phase::wallet_come, process_popups::start_pressed}}) {
    SCOPED_TRACE(c.title);
    reset();
    start(c.case_no, 1);
    to_verdict_page();
    tap(skip_place);
    kit::step_seconds(1.1);
    const lab& l = *the_lab();
    EXPECT_EQ(l.popups().clue_title()->picture(), c.title);
    EXPECT_TRUE(near(l.popups().clue_title()->position(), {689.58f, 598.80f}));
    EXPECT_TRUE(near(l.popups().start()->position(), start_high));
    const auto mark = audio_mark();
    tap(start_high);
    EXPECT_EQ(played("ui_button.mp3", mark), 1);
    EXPECT_TRUE(the_lab()->asked(c.phase));
    EXPECT_EQ(l.popups().start()->opacity(), c.start_after);
    EXPECT_EQ(l.touch_lock, 1);
    EXPECT_EQ(l.blood_test().state(), c.case_no == 1 ? 1 : lab_frame::state_dormant);
  }
}

// The popup arms the puzzle, so the section at 255 and the one at 254 act on the
// same tap: two sounds, and the puzzle opens.
TEST_F(Popups, OneTapOnTheSceneFourPopupOpensThePuzzle) {
  struct Case {
    int case_no;
    const char* title;
    engine::vec2 start;
  };
  for (Case c : {Case{1, "3_Attach_the_batch.png", start_high},
                 Case{3, "Attach_hat.png", start_high}, Case{4, "Attach_t_shirt.png", start_low}}) {
    SCOPED_TRACE(c.title);
    reset();
    to_scene_4_popup(c.case_no);
    const lab& l = *the_lab();
    EXPECT_EQ(l.popups().title()->picture(), c.title);
    EXPECT_TRUE(near(l.popups().start()->position(), c.start));
    EXPECT_EQ(l.puzzle().state(), lab_frame::game_armed);
    const auto mark = audio_mark();
    tap(c.start);
    EXPECT_EQ(played("ui_button.mp3", mark), 2);
    EXPECT_TRUE(the_lab()->asked(lab_phase::batch_puzzel));
    EXPECT_EQ(l.popups().start()->opacity(), process_popups::start_game_opened);
  }
}

TEST_F(Popups, CaseFivesPuzzleOpensAtTheFirstSectionAndTheSecondOnlySounds) {
  to_scene_4_popup(5);
  const lab& l = *the_lab();
  EXPECT_EQ(l.popups().title()->picture(), "Attach_The_Locket.png");
  EXPECT_TRUE(parked(l.labels().text(story_label::label_2)));
  const auto mark = audio_mark();
  tap(start_low);
  EXPECT_EQ(played("ui_button.mp3", mark), 2);
  EXPECT_TRUE(the_lab()->asked(lab_phase::batch_puzzel));
  EXPECT_EQ(l.popups().start()->opacity(), process_popups::start_pressed);
}

// Case 2 has no puzzle in scene 4: its Start is first tapped on the suspect-step
// popup, where all three sections act.
TEST_F(Popups, CaseTwosOnlyStartSoundsThreeTimesAndAsksForTheSuspects) {
  start(2, 4);
  tap(next_place);
  kit::step_seconds(1.8);
  for (int page = 0; page < 2; ++page) {
    tap(next_place);
    kit::step_seconds(0.2);
  }
  kit::step_seconds(1.1);
  const lab& l = *the_lab();
  EXPECT_EQ(l.popups().title()->picture(), "Who_is_the_killer.png");
  EXPECT_TRUE(near(l.popups().start()->position(), start_low));
  const auto mark = audio_mark();
  tap(start_low);
  EXPECT_EQ(played("ui_button.mp3", mark), 3);
  EXPECT_EQ(l.evidence().next_state(), evidence_hand_over::evidence_next_asked);
  EXPECT_EQ(l.evidence().skip_state(), evidence_hand_over::evidence_skip_asked);
  EXPECT_TRUE(still_in_lab());
  kit::step_frames(1);  // 0.01 s
  EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
}

TEST_F(Popups, CaseSixsStartOpensThePhoneFirstAndTheReceiptSecond) {
  use_placeholder_sizes();  // the sizes the phone's walk-through is made for
  to_scene_4_popup(6);
  lab& l = *the_lab();
  EXPECT_EQ(l.popups().title()->picture(), "Check_The_Mobile_Phone.png");
  tap(start_low);
  EXPECT_TRUE(l.asked(lab_phase::unlock_the_phone));
  EXPECT_FALSE(l.asked(lab_phase::check_the_bill));
  // The phone played to its end, the police pages, whose skip brings the receipt
  // popup.
  kit::step_seconds(1.4);
  case_6_kit::finish_spray();
  case_6_kit::draw_pattern();
  tap(skip_place);
  kit::step_frames(1);
  EXPECT_EQ(l.popups().title()->picture(), "Check_The_Reciept.png");
  EXPECT_EQ(l.popups().start()->opacity(), process_popups::start_ready);
  // No lock after the police pages: the Start answers wherever it is on its way in.
  kit::step_seconds(0.45);
  ASSERT_FALSE(near(l.popups().start()->position(), start_low));
  const auto mark = audio_mark();
  tap(kit::world_position(l.popups().start()));
  EXPECT_GE(played("ui_button.mp3", mark), 1);
  EXPECT_TRUE(l.asked(lab_phase::check_the_bill));
  EXPECT_FALSE(l.asked(lab_phase::unlock_the_phone));
}

TEST_F(Popups, TheSuspectStepPopupFollowsTheEvidenceStoryHoweverItEnds) {
  for (bool by_skip : {false, true}) {
    SCOPED_TRACE(by_skip ? "skip" : "next");
    reset();
    to_scene_4_popup(3);
    to_suspect_popup(by_skip);
    const lab& l = *the_lab();
    EXPECT_EQ(l.popups().title()->picture(), "Who_is_the_killer.png");
    EXPECT_TRUE(near(l.popups().start()->position(), start_low));
    const auto mark = audio_mark();
    tap(start_low);
    EXPECT_EQ(played("ui_button.mp3", mark), 1) << "the Start has opened its game already";
    EXPECT_TRUE(l.is_scheduled(&lab::criminal_find));
    tap(start_low);
    EXPECT_EQ(played("ui_button.mp3", mark), 1) << "asked once";
  }
}

}  // namespace
