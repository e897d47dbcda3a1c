// From a won search on, as a player plays it: the lab scenes that need no clue game
// play to their end, storing the next scene's unlock and returning to the scene
// selection, which shows that scene open and points at it, or handing over to the
// suspect screen after scene 4 of case 2.
#include <string>

#include "tests/lab/lab_road_kit.h"

namespace {

using namespace lab_kit;

class LabRoad : public lab_road_kit::lab_road_test {};

TEST_F(LabRoad, TheNotePagesOfScenesTwoAndThreeOpenTheNextScene) {
  for (int c = 1; c <= 6; ++c) {
    for (int s = 2; s <= 3; ++s) {
      SCOPED_TRACE("case " + std::to_string(c) + " scene " + std::to_string(s));
      case_1_autopsy* lab = win_search(c, s);
      ASSERT_NE(lab, nullptr);
      kit::step_seconds(1.5);  // reading the note
      const int coins = coin_store;
      tap_at((c + s) % 2 ? skip_place : next_place);
      expect_selection_showing(c, s + 1);
      EXPECT_EQ(coin_store, coins);
    }
  }
}

TEST_F(LabRoad, SceneOneOfCasesFiveAndSixEndsOnTheAssistantsVerdict) {
  for (int c : {5, 6}) {
    SCOPED_TRACE("case " + std::to_string(c));
    case_1_autopsy* lab = win_search(c, 1);
    ASSERT_NE(lab, nullptr);
    read_intro();
    start_autopsy();
    tap_at(start_icon_place);
    if (c == 6) {  // the player buys the fast-forward with the search's coins
      kit::step_seconds(1.1);
      tap_at({764.39f, 394.80f});
      EXPECT_EQ(coin_store, 150);
      EXPECT_EQ(stored("coin_store"), 150);
      kit::step_seconds(2.4);
    } else {
      kit::step_seconds(11.4);
    }
    finish_autopsy();
    EXPECT_EQ(kit::screen_as<case_1_autopsy>(), lab);
    tap_at(c == 5 ? skip_place : next_place);
    expect_selection_showing(c, 2);
  }
}

TEST_F(LabRoad, SceneFourOfCaseTwoTellsTheEvidenceAndHandsOverToTheSuspects) {
  case_1_autopsy* lab = win_search(2, 4);
  ASSERT_NE(lab, nullptr);
  const auto writes = platform::settings_store::instance()->counts().writes;
  kit::step_seconds(1.5);
  tap_at(next_place);
  read_evidence_to_suspects(*lab, 2, writes);
}

}  // namespace
