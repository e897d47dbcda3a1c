// The evidence story of scene 4: its layout, its pages per case, and the hand-over
// to the suspect screen.
#include <string>
#include <vector>

#include "game/suspects/evidence_screen.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

class EvidenceStory : public lab_test {
 protected:
  // Scene 4 of the case with its opening left and its puzzle played to its end,
  // which asks for the story; without a puzzle (or with solve_puzzle false, the
  // puzzle left waiting on its popup) the story asked as a game's end asks it.
  void to_story(int case_no, bool solve_puzzle = true) {
    start(case_no, 4);
    lab& l = *the_lab();
    if (case_no == 2) {
      tap(next_place);
    } else {
      tap(opens_on_intro(l.scene_row()) ? skip_place : next_place);
      kit::step_seconds(1.1);
      if (solve_puzzle && has_puzzle(l.scene_row())) {
        solve_scene_4_puzzle(l);
      } else {
        l.ask(lab_phase::evidence_story, 2.0f);
      }
    }
    while (!l.is_scheduled(&lab::touch_manage) || l.evidence().next_state() != lab_frame::pages_open)
      kit::step_frames(1);
    kit::step_seconds(1.7);
  }
};

TEST_F(EvidenceStory, ThePoliceOfficeComesInWithTheFivePieces) {
  to_story(4);
  kit::step_seconds(1.0);  // the panels have faded in 2.5 s after the story starts
  const lab& l = *the_lab();
  EXPECT_EQ(l.content().page().blur_background->picture(), "police_office_bg.png");
  EXPECT_EQ(l.pages().skip_state(), lab_frame::state_dormant);
  EXPECT_TRUE(near(l.content().page().story_panel->position(), {512, 115}));
  EXPECT_TRUE(near(l.content().page().evidence_skip_button->position(), skip_place));
  EXPECT_TRUE(near(l.content().page().evidence_next_button->position(), next_place));
  EXPECT_TRUE(l.content().page().evidence_next_button->visible());
  EXPECT_TRUE(near(l.content().page().police_sprite->position(), {116.28f, 321.60f}));
  EXPECT_TRUE(near(l.content().page().police_name_tag->position(), {152.34f, 210.00f}));
  // The scene's own buttons wait out of reach for the whole story.
  EXPECT_TRUE(near(l.content().page().skip_button->position(), {-1488, 115}));
  EXPECT_TRUE(near(l.content().page().next_button->position(), {-1488, 115}));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(near(l.evidence().panel(i)->position(), evidence_places[i - 1]));
    EXPECT_EQ(l.evidence().panel(i)->opacity(), 255);
  }
  EXPECT_GE(played("cse_elements.mp3"), 1);
  EXPECT_TRUE(l.labels().typing(story_label::label_9));
}

TEST_F(EvidenceStory, EachCaseTurnsItsOwnPagesOnePerTap) {
  struct Case {
    int case_no;
    std::vector<std::string> pages;
  };
  const std::string five = "Five pieces of evidence have been found in this case.";
  const std::string postman = "The evidence is from the postman and the security guard.";
  const std::string arrest = "Officer, let's arrest the killer now!";
  const Case cases[] = {{1, {five, postman, arrest}}, {2, {five, arrest}}, {3, {arrest}},
                        {4, {five, arrest}},          {5, {five, arrest}}, {6, {five, arrest}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no));
    reset();
    to_story(c.case_no);
    lab& l = *the_lab();
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      kit::step_seconds(2.0);  // long enough to type any of them
      engine::label* shown = nullptr;
      for (engine::node* n : kit::find_kind("label"))
        if (auto* text = static_cast<engine::label*>(n);
            n->visible() && typed(text) > 0 && text->text() == c.pages[page])
          shown = text;
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(typed(shown), letters(shown));
      const auto mark = audio_mark();
      kit::queue_tap(next_place.x, next_place.y);  // a second tap in the same frame
      tap(next_place);
      EXPECT_EQ(played("ui_button.mp3", mark), 1);
      EXPECT_EQ(l.evidence().next_state(), static_cast<int>(page) + 1);
      EXPECT_FALSE(shown->visible());
    }
    EXPECT_NE(c.case_no == 1, typed(l.labels().text(story_label::label_10)) == 0)
        << "label 10 only in case 1";
    kit::step_seconds(1.1);
    EXPECT_EQ(l.popups().title()->picture(), "Who_is_the_killer.png");
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(parked(l.evidence().panel(i)));
  }
}

TEST_F(EvidenceStory, SkipEndsTheStoryFromAnyPage) {
  to_story(1);
  lab& l = *the_lab();
  tap(next_place);
  kit::step_seconds(0.2);
  tap(skip_place);
  EXPECT_EQ(l.evidence().skip_state(), lab_frame::pages_skipped);
  for (story_label text : {story_label::label_9, story_label::label_10, story_label::label_11}) {
    EXPECT_TRUE(parked(l.labels().text(text)));
    EXPECT_FALSE(l.labels().typing(text));
  }
  kit::step_seconds(1.1);
  EXPECT_EQ(l.popups().title()->picture(), "Who_is_the_killer.png");
}

TEST_F(EvidenceStory, CasesOneAndThreeWaitForTheSolvedPuzzle) {
  for (int c : {1, 3, 4}) {
    SCOPED_TRACE(c);
    reset();
    to_story(c, false);
    lab& l = *the_lab();
    ASSERT_EQ(l.puzzle().state(), lab_frame::game_armed);
    const auto mark = audio_mark();
    tap(next_place);
    tap(skip_place);
    EXPECT_EQ(played("ui_button.mp3", mark), c == 4 ? 1 : 0);
  }
}

// A game that ends with the lock set (the T-shirt dropped into the evidence box)
// leaves the story's taps to the story's own release 1.6 s after it starts; its
// five panels sound once, as the third starts to move.
TEST_F(EvidenceStory, TheStoryReleasesTheLockItFindsAfterOnePointSixSeconds) {
  start(4, 4);
  tap(next_place);
  kit::step_seconds(1.1);
  lab& l = *the_lab();
  solve_scene_4_puzzle(l);
  ASSERT_EQ(l.touch_lock, 1);
  kit::step_seconds(2.0);
  while (l.evidence().next_state() != lab_frame::pages_open) kit::step_frames(1);
  const auto mark = audio_mark();
  kit::step_seconds(1.55);
  tap(next_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  EXPECT_EQ(played("cse_elements.mp3", mark), 1);
  kit::step_seconds(0.1);
  tap(next_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_EQ(l.evidence().next_state(), 1);
}

TEST_F(EvidenceStory, TheSuspectStepStartHandsOverToTheSuspectScreenOnce) {
  to_story(2);
  lab& l = *the_lab();
  tap(skip_place);
  kit::step_seconds(1.1);
  // Two taps in one frame ask once: the counters move past every test.
  kit::queue_tap(start_low.x, start_low.y);
  tap(start_low);
  EXPECT_EQ(l.evidence().next_state(), evidence_hand_over::evidence_next_asked);
  EXPECT_EQ(l.evidence().skip_state(), evidence_hand_over::evidence_skip_asked);
  EXPECT_EQ(platform::settings_store::instance()->counts().writes, 0u) << "scene 4 stores nothing";
  kit::step_frames(1);
  EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
  EXPECT_EQ(CASE_2_OBJECT, 4);
}

}  // namespace
