// Story pages: which button answers on which page, one page per tap, and every way
// out of scenes 1 to 3 storing exactly one unlock before the scene selection.
#include <initializer_list>
#include <string>

#include "game/screens/bg_selection.h"
#include "tests/lab/case_6_kit.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

// Plays lab scenes through taps at the two fixed button places, then reads back page states,
// parked nodes, sounds and the settings store. Scenes run through start_case() note their case
// number, because to_result_page() picks the clue game by it. Sounds and store writes are compared
// with a mark or count taken just before the tap under test, so the way there does not count. The
// second fixture, PolicePages, plays case 6 up to its phone or receipt pages and checks the same
// two buttons there.
class StoryPages : public lab_test {
 protected:
  // Scene 1 of case 1 or 3 from the verdict page to its result page, the assistant's
  // pages left as asked, then the clue game played through and the result page's
  // run waited out.
  void to_result_page(bool verdict_by_next, bool clue_by_next) {
    to_verdict_page();
    tap(verdict_by_next ? next_place : skip_place);
    // A skipped verdict page leads past the clue page, so clue_by_next counts for nothing when
    // verdict_by_next is false.
    if (verdict_by_next) {
      // A page turn locks the buttons for a moment; without this wait the next tap could fall into
      // the lock and be lost.
      kit::step_seconds(0.3);
      tap(clue_by_next ? next_place : skip_place);
    }
    kit::step_seconds(1.1);
    const lab& l = *the_lab();
    // With a case number other than 1 or 3 neither game is played and the helper returns without a
    // result page. The number comes from start_case(), so a test that calls start() directly must
    // not rely on it.
    if (case_no_ == 1) blood_steps::play_to_result_page(l);
    if (case_no_ == 3) print_steps::play_to_result_page(l);
  }
  void start_case(int case_no, int scene) {
    case_no_ = case_no;
    start(case_no, scene);
  }
  // Frames until the scene selection replaces the lab (at most two seconds).
  int frames_to_selection() {
    int frames = 0;
    // The screen is looked at before the first step, so a selection that is already up gives 0.
    // Running out of time gives 2 * frames_per_second and no failure of its own, so a caller has
    // to check the screen as well.
    while (kit::screen_as<bg_selection>() == nullptr && frames < 2 * frames_per_second) {
      kit::step_frames(1);
      ++frames;
    }
    return frames;
  }

  // Set by start_case(); 0 picks neither clue game.
  int case_no_ = 0;
};

TEST_F(StoryPages, IntroSkipLeavesBothPagesAtOnceForTheAutopsyPopup) {
  // The pair is used as a flag: a negative x skips from the first page, a positive one turns to
  // the second page first. The tap itself goes to skip_place in both runs.
  for (engine::vec2 second_page_tap : {engine::vec2{-1, -1}, skip_place}) {
    reset();
    start(1, 1);
    lab& l = *the_lab();
    if (second_page_tap.x > 0) {
      tap(next_place);
      kit::step_seconds(0.3);
    }
    // Taken after the possible next tap, so the one click expected below is that of skip alone.
    const auto mark = audio_mark();
    tap(skip_place);
    EXPECT_EQ(played("ui_button.mp3", mark), 1);
    EXPECT_EQ(l.pages().skip_state(), story_pages::opening_over);
    EXPECT_EQ(l.pages().next_state(), story_pages::intro_over);
    EXPECT_TRUE(l.asked(lab_phase::autopsy_popup_come));
    // Both pages' panels and texts are checked in both runs, so skip has to clear the second
    // page's parts even when that page was never opened.
    for (const engine::node* n : std::initializer_list<const engine::node*>{
             page().victims_panel, page().autopsy_panel, page().clue_panel_1, page().clue_panel_2,
             l.labels().text(story_label::label_1), l.labels().text(story_label::label_2)})
      EXPECT_TRUE(parked(n)) << n->picture();
    // A text can be parked and still be typing, which would go on making sound under the popup, so
    // the typing is checked apart from the place.
    EXPECT_FALSE(l.labels().typing(story_label::label_1));
    EXPECT_FALSE(l.labels().typing(story_label::label_2));
  }
}

TEST_F(StoryPages, IntroNextTurnsOnePagePerTap) {
  start(2, 1);
  lab& l = *the_lab();
  // Two taps in one frame still turn one page: the first sets the lock.
  kit::queue_tap(next_place.x, next_place.y);
  // This tap lands in the same frame as the queued one. Had both counted, next_state() would
  // already be intro_over and the autopsy popup asked for, which the next checks rule out.
  tap(next_place);
  EXPECT_EQ(l.pages().next_state(), story_pages::second_page);
  EXPECT_EQ(page().next_button->opacity(), story_pages::next_on_second_page);
  EXPECT_FALSE(l.asked(lab_phase::autopsy_popup_come));
  EXPECT_TRUE(parked(l.labels().text(story_label::label_1)));
  EXPECT_TRUE(parked(page().victims_panel));
  EXPECT_TRUE(l.labels().typing(story_label::label_2));
  kit::step_seconds(1.8);  // both found items arrive
  EXPECT_TRUE(near(page().clue_panel_2->position(), {870, 525.20f}));
  EXPECT_TRUE(near(page().clue_panel_1->position(), {682.37f, 525.20f}));
  const auto mark = audio_mark();
  tap(next_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_EQ(l.pages().next_state(), story_pages::intro_over);
  // Skip was never tapped here: leaving the last intro page by next has to move skip's state on
  // too, so that both buttons agree that the intro is over.
  EXPECT_EQ(l.pages().skip_state(), story_pages::opening_over);
  EXPECT_EQ(page().next_button->opacity(), story_pages::next_on_verdict);
  EXPECT_TRUE(l.asked(lab_phase::autopsy_popup_come));
}

// Case 5 and 6 open scene 4 on two intro pages whose panels stand in place from the
// first: the second page changes only the text, and the sound comes again.
TEST_F(StoryPages, SceneFourIntroKeepsItsPanelsOnTheSecondPage) {
  start(5, 4);
  // Lets the first page's panels and their sounds finish before the mark, so the two sounds
  // counted below belong to the second page alone.
  kit::step_seconds(2.5);
  lab& l = *the_lab();
  const auto mark = audio_mark();
  tap(next_place);
  kit::step_seconds(1.8);
  EXPECT_TRUE(near(page().clue_panel_2->position(), {870, 525.20f}));
  EXPECT_TRUE(near(page().clue_panel_1->position(), {682.37f, 525.20f}));
  EXPECT_EQ(played("cse_elements.mp3", mark), 2);
  EXPECT_EQ(l.labels().text(story_label::label_2)->text(), "Inside the locket is a torn photo.");
}

TEST_F(StoryPages, CaseTwoSceneTwosNoteLeavesItsSecondItemOnScreen) {
  start(2, 2);
  kit::step_seconds(2.5);
  tap(next_place);
  // Looked at straight after the tap, while the lab is still up: a note page left by next needs 6
  // frames to reach the scene selection, as the table in the next test has it.
  EXPECT_TRUE(parked(page().clue_panel_1));
  EXPECT_TRUE(page().clue_panel_2->visible());
  EXPECT_TRUE(near(page().clue_panel_2->position(), {870, 525.20f}));
}

// Every way out of scenes 1 to 3 stores one unlock, points the scene selection's
// hand at it and leaves after the path's delay; nothing answers meanwhile.
TEST_F(StoryPages, EveryWayOutOfScenesOneToThreeStoresOneUnlock) {
  // A failing case prints its path as a number counted from note_skip = 0, so path 4 is
  // result_next. A new path put in the middle shifts those numbers.
  enum class path { note_skip, note_next, verdict_skip, verdict_next, result_next, result_skip };
  struct Case {
    int case_no, scene;
    path way;
    // The scene that gets unlocked, which is both the value of NEXT_HINT_BLINK and the number in
    // the unlock key: leaving scene 2 gives 3.
    int blink;
    int frames;  // from the tap to the scene selection
  };
  std::vector<Case> cases;
  // Six cases, two scenes and two buttons make 24 entries; the two loops below add 4 each, 32 in
  // all. Scene 1 ends on the verdict page in cases 5 and 6 but on the result page in cases 1 and
  // 3, hence the different paths.
  for (int c = 1; c <= 6; ++c)
    for (int s = 2; s <= 3; ++s)
      for (path p : {path::note_skip, path::note_next}) cases.push_back({c, s, p, s + 1, 6});
  for (int c : {5, 6})
    for (path p : {path::verdict_skip, path::verdict_next}) cases.push_back({c, 1, p, 2, 1});
  for (int c : {1, 3})
    for (path p : {path::result_next, path::result_skip}) cases.push_back({c, 1, p, 2, 1});

  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene) +
                 " path " + std::to_string(static_cast<int>(c.way)));
    // Each entry needs an empty store: an unlock left by the one before would trip the
    // ASSERT_FALSE below, as note_skip and note_next share a key.
    reset();
    start_case(c.case_no, c.scene);
    engine::vec2 button = next_place;
    switch (c.way) {
      case path::note_skip:
        button = skip_place;
        break;
      case path::note_next:
        break;
      case path::verdict_skip:
        to_verdict_page();
        button = skip_place;
        break;
      case path::verdict_next:
        to_verdict_page();
        break;
      case path::result_next:
        // The result page answers next only after both assistant pages were left by next, so the
        // way there has to fit the button tapped at the end. The skip path below goes there by
        // skipping.
        to_result_page(true, true);
        break;
      case path::result_skip:
        to_result_page(false, false);
        button = skip_place;
        break;
    }
    const std::string key = scene_unlock_key(c.case_no, c.blink);
    ASSERT_FALSE(stored_unlock(key));
    // Read after the whole way to the page, so that writes made during the set-up do not count.
    const auto writes = platform::settings_store::instance()->counts().writes;
    const auto flushes = platform::settings_store::instance()->counts().flushes;
    tap(button);
    // The unlock has to be there in the tap's own frame, not when the scene goes, so a player who
    // quits during the delay still has it stored.
    EXPECT_TRUE(stored_unlock(key));
    EXPECT_EQ(NEXT_HINT_BLINK, c.blink);
    EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes + 1);
    // Leaving a scene writes the value but asks for no flush.
    EXPECT_EQ(platform::settings_store::instance()->counts().flushes, flushes);
    EXPECT_EQ(the_lab()->touch_lock, 1);
    const auto mark = audio_mark();
    // With a delay of one frame there is no time between the tap and the selection in which a
    // second tap could be tried.
    if (c.frames > 1) {
      tap(skip_place);
      tap(next_place);
      EXPECT_EQ(played("ui_button.mp3", mark), 0) << "nothing answers before the scene goes";
    }
    // Each of the two extra taps used up a frame, so they are added: 2 + 4 = 6 for a note page, 0
    // + 1 = 1 for the others.
    const int frames = (c.frames > 1 ? 2 : 0) + frames_to_selection();
    EXPECT_EQ(frames, c.frames);
    EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
    // Counted again once the selection is up: neither the delayed exit nor the two dead taps may
    // store a second time.
    EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes + 1);
  }
}

// After the clue game the result page answers next only if both assistant pages
// were left by next, and skip only if one of them was skipped; the assistant's own
// buttons do not answer there again.
TEST_F(StoryPages, ExactlyOneButtonAnswersOnTheResultPage) {
  struct Case {
    bool verdict_by_next, clue_by_next;
    engine::vec2 answers, silent;
  };
  for (int c : {1, 3}) {
    // Verdict skipped and clue by next is no fourth combination, since skipping the verdict page
    // never shows the clue page.
    for (Case k :
         {Case{true, true, next_place, skip_place}, Case{false, false, skip_place, next_place},
          Case{true, false, skip_place, next_place}}) {
      SCOPED_TRACE("case " + std::to_string(c) +
                   (k.verdict_by_next ? " verdict next" : " verdict skip") +
                   (k.clue_by_next ? " clue next" : " clue skip"));
      reset();
      start_case(c, 1);
      to_result_page(k.verdict_by_next, k.clue_by_next);
      // A lock still set would silence both buttons, and the silent one would then pass for the
      // wrong reason.
      ASSERT_EQ(the_lab()->touch_lock, 0);
      const auto mark = audio_mark();
      tap(k.silent);
      // An exit from this page takes one frame, so half a second is ample for a wrong answer to
      // show up in the checks below.
      kit::step_seconds(0.5);
      EXPECT_EQ(played("ui_button.mp3", mark), 0);
      EXPECT_EQ(played("cse_dialog2.mp3", mark), 0) << "the clue line is not typed again";
      EXPECT_FALSE(stored_unlock(scene_unlock_key(c, 2)));
      EXPECT_TRUE(still_in_lab());
      tap(k.answers);
      // The mark dates from before the silent tap, so this 1 covers both taps.
      EXPECT_EQ(played("ui_button.mp3", mark), 1);
      EXPECT_TRUE(stored_unlock(scene_unlock_key(c, 2)));
      EXPECT_TRUE(parked(the_lab()->labels().text(story_label::label_5)));
      if (c == 3) {
        EXPECT_TRUE(parked(the_lab()->pages().print_icon()));
      }
      kit::step_frames(1);
      EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
    }
  }
}

TEST_F(StoryPages, SceneFourNotePagesLeadToThePopupOrTheEvidenceStory) {
  for (int c : {1, 2, 3, 4}) {
    SCOPED_TRACE("case " + std::to_string(c));
    reset();
    start(c, 4);
    const auto writes = platform::settings_store::instance()->counts().writes;
    const auto mark = audio_mark();
    tap(next_place);
    EXPECT_EQ(played("ui_button.mp3", mark), 1) << "the evidence buttons are still dead";
    // The two checks exclude each other: case 2 has to ask for the evidence story and not the
    // popup, cases 1, 3 and 4 the reverse.
    EXPECT_EQ(the_lab()->asked(lab_phase::autopsy_popup_come), c != 2);
    EXPECT_EQ(the_lab()->asked(lab_phase::evidence_story), c == 2);
    kit::step_seconds(0.2);
    // Tested in both directions: the office background has to be there in case 2 and must not
    // appear in the others.
    EXPECT_EQ(page().blur_background->picture() == std::string("police_office_bg.png"), c == 2);
    EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes)
        << "scene 4 stores none";
    EXPECT_EQ(NEXT_HINT_BLINK, 0);
  }
}

// Case 6, scene 4, played through its games.
class PolicePages : public case_6_kit::case_6_test {
 protected:
  // The intro skipped and the phone unlocked: its pages are up and their lock passed.
  void to_phone_pages() { case_6_kit::unlock_phone(); }
  // Then the receipt revealed: its page is up and its lock passed.
  void to_receipt_page() {
    // Works from a freshly restarted scene, without to_phone_pages() before it. The three steps
    // build on one another and have to stay in this order.
    case_6_kit::open_receipt();
    case_6_kit::pour_liquid();
    case_6_kit::lay_tab();
  }
};

TEST_F(PolicePages, ThePagesComeInWithTheirPictureAndText) {
  to_phone_pages();
  kit::step_seconds(0.2);  // the picture arrives 1.8 s after the pages start
  const lab& l = *the_lab();
  EXPECT_TRUE(near(page().story_panel->position(), {512, 115}));
  EXPECT_TRUE(near(page().skip_button->position(), skip_place));
  EXPECT_TRUE(near(page().next_button->position(), next_place));
  EXPECT_TRUE(near(page().police_name_tag->position(), {152.34f, 210.00f}));
  EXPECT_TRUE(near(page().police_sprite->position(), {116.28f, 321.60f}));
  EXPECT_TRUE(near(l.pages().mobile_picture()->position(), {870, 525.20f}));
  EXPECT_GT(typed(l.labels().text(story_label::label_12)), 0);
}

TEST_F(PolicePages, SkipOrTheSecondNextBringsTheReceiptPopup) {
  for (bool by_skip : {true, false}) {
    SCOPED_TRACE(by_skip ? "skip" : "next, next");
    restart();
    to_phone_pages();
    lab& l = *the_lab();
    const auto mark = audio_mark();
    if (by_skip) {
      tap(skip_place);
    } else {
      tap(next_place);
      EXPECT_EQ(l.pages().phone_next(), story_pages::second_page);
      EXPECT_TRUE(parked(l.pages().mobile_picture()));
      EXPECT_TRUE(l.labels().typing(story_label::label_13));
      EXPECT_EQ(l.pages().next_state(), story_pages::intro_over)
          << "only the police pages answered";
      // Turning the police page leaves no lock behind; the wait below is for the receipt picture
      // to arrive, not for the button.
      EXPECT_EQ(l.touch_lock, 0);
      kit::step_seconds(1.0);
      EXPECT_TRUE(near(l.pages().receipt_picture()->position(), {870, 525.20f}));
      tap(next_place);
    }
    EXPECT_EQ(played("ui_button.mp3", mark), by_skip ? 1 : 2);
    EXPECT_EQ(l.phone().state(), phone_game::phone_done);
    kit::step_seconds(1.1);
    EXPECT_EQ(l.popups().title()->picture(), "Check_The_Reciept.png");
    EXPECT_EQ(l.popups().start()->opacity(), process_popups::start_ready);
    EXPECT_EQ(l.pages().phone_next(), story_pages::phone_pages_used);
    EXPECT_EQ(l.receipt().state(), lab_frame::game_armed);
    // Checked in both runs, so skip must also leave the second page's picture and text parked,
    // though it never turned to them.
    EXPECT_TRUE(parked(l.pages().receipt_picture()));
    EXPECT_TRUE(parked(l.labels().text(story_label::label_13)));
    EXPECT_TRUE(near(l.popups().start()->position(), start_low));
  }
}

TEST_F(PolicePages, EitherReceiptPageButtonSilencesItsTextAndOpensTheEvidenceStory) {
  for (bool by_skip : {true, false}) {
    SCOPED_TRACE(by_skip ? "skip" : "next");
    restart();
    to_receipt_page();
    lab& l = *the_lab();
    // If the text had already finished, its silence after the tap would prove nothing.
    ASSERT_TRUE(l.labels().typing(story_label::label_14));
    tap(by_skip ? skip_place : next_place);
    EXPECT_EQ(l.receipt().state(), receipt_game::receipt_done);
    EXPECT_FALSE(l.labels().typing(story_label::label_14));
    // Taken after the first tap, so its click is left out and the dead second button has to add
    // none.
    const auto mark = audio_mark();
    kit::step_seconds(0.2);
    EXPECT_EQ(played("cse_dialog2.mp3", mark), 0);
    EXPECT_EQ(page().blur_background->picture(), "police_office_bg.png");
    tap(by_skip ? next_place : skip_place);
    EXPECT_EQ(played("ui_button.mp3", mark), 0);
  }
}

}  // namespace
