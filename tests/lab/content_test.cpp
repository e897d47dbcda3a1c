// Per-case lab content: every scene takes its own row, and the nodes a scene does
// not show wait transparent with case 1's pictures.
#include <string>

#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

// Checks what the lab shows for a case and scene, both against the scene tables and against values
// typed out here. The tests that open a scene call start(case, scene) and then read nodes through
// page() and the_lab(); two tests at the puzzle and story flags read the tables alone and open
// nothing. Wherever one test opens several scenes, reset() comes between them, and nodes are
// fetched again after the new start instead of being kept across it. Tests that depend on the
// opening's timing also step the clock before they look.
class LabContent : public lab_test {
 protected:
};

// The expected values come from lab_scenes itself, so this proves that a scene picks the right
// row, not that the row's values are right. The tests with literal tables below pin the values.
TEST_F(LabContent, EverySceneShowsItsOwnBackgroundItemsAndNote) {
  for (const lab_scene_row& row : lab_scenes) {
    SCOPED_TRACE("case " + std::to_string(row.case_no) + " scene " + std::to_string(row.scene));
    reset();
    start(row.case_no, row.scene);
    const lab& l = *the_lab();
    EXPECT_EQ(page().blur_background->picture(), row.background);
    EXPECT_TRUE(near(page().blur_background->position(), {512, 384}));
    EXPECT_TRUE(page().blur_background->visible());
    EXPECT_EQ(page().clue_panel_1->picture(), row.found[0]);
    // The second item may be null. The guard keeps a null from being compared as text, and the
    // second panel is then left unchecked.
    if (row.found[1]) {
      EXPECT_EQ(page().clue_panel_2->picture(), row.found[1]);
    }
    EXPECT_EQ(l.labels().text(story_label::label_1)->text(), row.first_text.text);
    EXPECT_TRUE(near(l.labels().text(story_label::label_1)->position(), row.first_text.point));
    EXPECT_EQ(l.popups().board()->picture(), row.process_board);
  }
}

// A few rows as written in the tables, each case once: a scene's note or first
// intro text and its place, its first item, its background and its popup's board.
TEST_F(LabContent, SceneRowsAsWritten) {
  struct Case {
    int case_no, scene;
    const char* text;
    float size;
    engine::vec2 point;
    const char* item;
    const char* background;
    const char* board;
  };
  // The number in a background's name need not be the scene's: case 3 scene 4 expects
  // Case3_bg3_blur.png. Boards differ too, with cases 3 and 6 having their own here.
  const Case cases[] = {
      {1,
       3,
       "A batch has been found in the garden.",
       25,
       {261.41f, 148.80f},
       "batch_panel.png",
       "Case1_bg3_blur.png",
       "prosess_start_pop.png"},
      {2,
       2,
       "Earrning And A murder pen was found in the library.",
       23,
       {299.27f, 130.80f},
       "earring_mini_panel.png",
       "Case2_bg2_blur.png",
       "prosess_start_pop.png"},
      {3,
       4,
       "A torn hat has been found in the hotel room.",
       25,
       {290.25f, 130.80f},
       "Torn_hat_mini_panel.png",
       "Case3_bg3_blur.png",
       "prosess_pop_case3.png"},
      {4,
       2,
       "Found the locket from the bedroom.",
       25,
       {250.59f, 130.80f},
       "locket1.png",
       "Case4_bg2_blur.png",
       "prosess_start_pop.png"},
      {5,
       3,
       "Found a pocket watch here.",
       25,
       {202.82f, 130.80f},
       "pocket_watch_evi.png",
       "Case5_bg3_blur.png",
       "prosess_start_pop.png"},
      {6,
       1,
       "The Victim's Name Was Ostran wellick. We Must Send His Body To The Lab For Autopsy.",
       23,
       {513.80f, 130.80f},
       "Rope_evi.png",
       "case6_bg1_blur.png",
       "case_6_prosess_pop.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    const engine::label* text = the_lab()->labels().text(story_label::label_1);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_FLOAT_EQ(text->font_size(), c.size);
    EXPECT_TRUE(near(text->position(), c.point));
    EXPECT_EQ(page().clue_panel_1->picture(), c.item);
    EXPECT_EQ(page().blur_background->picture(), c.background);
    const engine::node* board = kit::find(c.board);
    // The next check dereferences the node, so a missing board has to end the test here; the
    // remaining cases are then not run.
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(near(board->position(), {-1024, -512})) << "the popup waits off-screen";
  }
}

// Each case's scene-1 row as written: the assistant's verdict and its place, and the
// clue-test popup's title.
TEST_F(LabContent, CaseRowsAsWritten) {
  struct Case {
    int case_no;
    const char* verdict;
    engine::vec2 point;
    const char* clue_test_title;
  };
  const Case cases[] = {
      {1,
       "The victim's has been strangled to death.",
       {256.00f, 132.00f},
       "2_knife_blood_prosses.png"},
      {2,
       "The victim's has been killed by a pen wound.",
       {259.61f, 130.80f},
       "Attach_necklace.png"},
      {3, "Killed with a knife.", {135.21f, 132.00f}, "Chek_fingerprints.png"},
      {4, "The victim was killed by a broken bottle.", {250.59f, 130.80f}, "Check_wallet.png"},
      {5, "The victim has been Shoot and Killed.", {257.80f, 130.80f}, "2_knife_blood_prosses.png"},
      {6,
       "The victim was strangled to death with a rope.",
       {289.35f, 130.80f},
       "2_knife_blood_prosses.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no));
    reset();
    start(c.case_no, 1);
    const engine::label* verdict = the_lab()->labels().text(story_label::label_3);
    EXPECT_EQ(verdict->text(), c.verdict);
    // Every verdict uses size 23, so the table has no size column, unlike the scene texts above,
    // which vary between 23 and 25.
    EXPECT_FLOAT_EQ(verdict->font_size(), 23);
    EXPECT_TRUE(near(verdict->position(), c.point));
    // The title is looked up by picture name, and only its presence is checked, not that it is on
    // screen.
    EXPECT_NE(kit::find(c.clue_test_title), nullptr);
  }
}

TEST_F(LabContent, ScenesOutsideTheirPartsKeepCaseOnesPicturesAndStayTransparent) {
  start(2, 1);
  EXPECT_EQ(page().victims_panel->picture(), "Victims_case1_panel.png");
  reset();
  start(3, 4);
  EXPECT_EQ(page().blur_background->picture(), "Case3_bg3_blur.png");
  reset();
  start(4, 1);
  // Two panels carry the same picture in this scene, so each is read through its own member; a
  // search by picture name could not tell them apart.
  EXPECT_EQ(page().clue_panel_2->picture(), "bottle.png");
  EXPECT_EQ(page().weapon_panel->picture(), "bottle.png");

  reset();
  start(5, 3);
  // Transparent right after the start would prove little, as opening panels take time to arrive.
  // The slide-in test below sees them in place at 0.8 s and 1.8 s, so a panel still at opacity 0
  // after two seconds is not part of the opening.
  kit::step_seconds(2);
  const lab& l = *the_lab();
  for (const engine::node* n : {page().victims_panel, page().autopsy_panel, page().weapon_panel})
    EXPECT_EQ(n->opacity(), 0);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(l.evidence().panel(i)->opacity(), 0);
    // Panels count from 1 and the table from 0: panel(1) is compared with evidence[0], panel(5)
    // with evidence[4].
    EXPECT_EQ(l.evidence().panel(i)->picture(), lab_case(1).evidence[i - 1]);
  }
}

// The victim's and the weapon panels show in scene 1 only; every other scene carries
// case 1's pictures in them.
TEST_F(LabContent, VictimAndWeaponPanelsAreTheCasesOwnOnlyInSceneOne) {
  struct Case {
    int case_no, scene;
    const char* victims;
    const char* weapon;
  };
  // The last row is the counterpart: case 3 in scene 1 has its own two pictures, while its scene 2
  // in the first row has the shared ones.
  const Case cases[] = {
      {3, 2, "Victims_case1_panel.png", "killing_style.png"},
      {4, 3, "Victims_case1_panel.png", "killing_style.png"},
      {5, 4, "Victims_case1_panel.png", "killing_style.png"},
      {6, 2, "Victims_case1_panel.png", "killing_style.png"},
      {3, 1, "Victoms_bt.png", "knief_mini.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    EXPECT_EQ(page().victims_panel->picture(), c.victims);
    EXPECT_EQ(page().weapon_panel->picture(), c.weapon);
  }
}

TEST_F(LabContent, EvidencePanelsOfSceneFourAreTheCasesOwnAndWaitBesideTheirPlaces) {
  start(2, 4);
  const lab& l = *the_lab();
  const char* pictures[] = {"Goggles_mini_panel.png", "hat_mini_panel.png",
                            "necklace_mini_panel.png", "hair_band_mini_panel.png",
                            "earring_mini_panel.png"};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(l.evidence().panel(i)->picture(), pictures[i - 1]);
    // Before the story each panel waits 40 units to the right of its final place; the evidence
    // story's tests expect it at evidence_places[i - 1] exactly.
    EXPECT_TRUE(
        near(l.evidence().panel(i)->position(), evidence_places[i - 1] + engine::vec2{40, 0}));
    EXPECT_FLOAT_EQ(l.evidence().panel(i)->scale(), 1);
  }
  EXPECT_EQ(page().clue_panel_1->picture(), "Goggles_mini_panel.png");
}

TEST_F(LabContent, CaseSixsWeaponHasAPictureOfItsOwn) {
  start(6, 1);
  EXPECT_EQ(page().weapon_panel->picture(), case_6_weapon);
  // The check above compares the panel with the constant, so it would still pass if the constant
  // changed; this one pins the name.
  EXPECT_EQ(std::string(case_6_weapon), "rope_weapon_panel.png");
}

TEST_F(LabContent, ThePuzzlePicturesAreThoseOfTheScenesPuzzle) {
  // These are C strings, so they are compared by content and not by pointer. The %d is still
  // unfilled in the table.
  EXPECT_STREQ(lab_scene(1, 4).puzzle_thumbs, "p%d_thumb.png");
  EXPECT_STREQ(lab_scene(2, 1).puzzle_pieces, "p%d_use_necklace.png");
  EXPECT_STREQ(lab_scene(5, 4).puzzle_thumbs, "case_5_panel_photo_Piece_%d.png");
  int with_puzzle = 0;
  // has_puzzle counts as 0 or 1 for each row, so the sum is the number of scenes with a puzzle.
  // Giving another scene a puzzle means changing the 5 below.
  for (const lab_scene_row& row : lab_scenes) with_puzzle += has_puzzle(row);
  EXPECT_EQ(with_puzzle, 5);
  EXPECT_FALSE(has_puzzle(lab_scene(2, 4)));
}

// Case 2 plays no game in scene 4: its note page leads straight to the evidence story.
TEST_F(LabContent, OnlyCaseTwosSceneFourGoesStraightToTheEvidenceStory) {
  // Comparing the flag with the condition on every row fails both when case 2 scene 4 lacks it and
  // when another scene has it.
  for (const lab_scene_row& row : lab_scenes)
    EXPECT_EQ(row.straight_to_evidence_story, row.case_no == 2 && row.scene == 4)
        << "case " << row.case_no << " scene " << row.scene;
}

// The right-hand panel comes first, the left-hand one a second later, each with
// its own sound; in scene 1 the victim and the body come on the first page.
TEST_F(LabContent, OpeningPanelsSlideInRightFirst) {
  struct Case {
    int case_no, scene;
    // Pointers to members let the table name a panel before any page exists; they are applied to
    // the current page() after each start.
    engine::sprite* story_page::*right;
    engine::sprite* story_page::*left;  // null for a single panel
  };
  for (Case c : {Case{1, 1, &story_page::autopsy_panel, &story_page::victims_panel},
                 Case{2, 2, &story_page::clue_panel_2, &story_page::clue_panel_1},
                 Case{5, 4, &story_page::clue_panel_2, &story_page::clue_panel_1},
                 Case{6, 4, &story_page::clue_panel_2, &story_page::clue_panel_1},
                 Case{1, 3, &story_page::clue_panel_1, nullptr}}) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    const engine::node* right = page().*c.right;
    step_to(0.8);
    EXPECT_TRUE(near(right->position(), {870, 525.20f}));
    EXPECT_EQ(played("cse_elements.mp3"), 1);
    // A null member pointer must not be applied to an object, so a single-panel scene skips the
    // second slide and its sound.
    if (c.left) {
      const engine::node* left = page().*c.left;
      // The left panel waits 40 units to the right of its place: 722.37 now, 682.37 at 1.8 s.
      EXPECT_TRUE(near(left->position(), {722.37f, 525.20f})) << "still waiting";
      step_to(1.8);
      EXPECT_TRUE(near(left->position(), {682.37f, 525.20f}));
      EXPECT_EQ(played("cse_elements.mp3"), 2);
    }
    // Opacity is checked later than position, since reaching its place at 0.8 s does not show that
    // a panel has finished fading in.
    step_to(2.5);
    EXPECT_EQ(right->opacity(), 255);
  }
}

TEST_F(LabContent, TheOfficerAndTheStoryPanelStandReady) {
  start(3, 3);
  EXPECT_TRUE(near(page().police_sprite->position(), {116.28f, 321.60f}));
  // The tag's height is 205.20 here but 210.00 in the evidence story's test, so the two values are
  // not interchangeable.
  EXPECT_TRUE(near(page().police_name_tag->position(), {152.34f, 205.20f}));
  EXPECT_TRUE(near(page().story_panel->position(), {512, 115}));
  EXPECT_TRUE(page().skip_button->visible());
  EXPECT_TRUE(page().next_button->visible());
  EXPECT_FALSE(page().evidence_skip_button->visible());
  EXPECT_FALSE(page().evidence_next_button->visible());
  // Still hidden, the button already stands where the evidence story's test expects it once
  // visible.
  EXPECT_TRUE(near(page().evidence_next_button->position(), next_place));
}

}  // namespace
