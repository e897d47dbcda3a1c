// From a won search on, as a player plays it: the lab scenes that need no clue game
// play to their end, storing the next scene's unlock and returning to the scene
// selection, which shows that scene open and points at it, or handing over to the
// suspect screen after scene 4 of case 2.
#include <string>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/suspects/evidence_screen.h"
#include "tests/lab/lab_kit.h"
#include "tests/search/search_kit.h"

namespace {

using lab_kit::finish_place;
using lab_kit::next_place;
using lab_kit::skip_place;
using lab_kit::start_high;
using lab_kit::start_icon_place;
using lab_kit::start_low;

class LabRoad : public search_kit::search_test {
 protected:
  // Plays the search of the scene to its tenth find and waits for the lab.
  case_1_autopsy* win_search(int case_no, int scene) {
    reset();
    start(case_no, scene);
    wait_for_panel();
    find_until(10);
    kit::step_seconds(1.75);
    auto* lab = kit::screen_as<case_1_autopsy>();
    EXPECT_NE(lab, nullptr);
    return lab;
  }
  static void tap(engine::vec2 p) { kit::tap(p.x, p.y); }

  // The scene selection of the case, with the scene open and pointed at.
  static void expect_selection_showing(int case_no, int scene) {
    kit::step_seconds(0.2);
    auto* selection = kit::screen_as<bg_selection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(platform::settings_store::instance()->get_bool(scene_unlock_key(case_no, scene)));
    EXPECT_EQ(NEXT_HINT_BLINK, scene);
    EXPECT_FALSE(selection->lock_shades[case_no - 1][scene - 1]->visible());
    EXPECT_TRUE(selection->pointer_hand->visible());
    EXPECT_EQ(case_selector(case_no), scene - 1) << "the lab writes no selector";
  }
};

TEST_F(LabRoad, TheNotePagesOfScenesTwoAndThreeOpenTheNextScene) {
  for (int c = 1; c <= 6; ++c) {
    for (int s = 2; s <= 3; ++s) {
      SCOPED_TRACE("case " + std::to_string(c) + " scene " + std::to_string(s));
      case_1_autopsy* lab = win_search(c, s);
      ASSERT_NE(lab, nullptr);
      kit::step_seconds(1.5);  // reading the note
      const int coins = coin_store;
      tap((c + s) % 2 ? skip_place : next_place);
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
    kit::step_seconds(3);
    tap(next_place);  // the second intro page
    kit::step_seconds(2.5);
    tap(next_place);  // on to the autopsy popup
    kit::step_seconds(1.1);
    tap(start_high);
    kit::step_seconds(2.2);
    tap(start_icon_place);
    if (c == 6) {  // the player buys the fast-forward with the search's coins
      kit::step_seconds(1.1);
      tap({764.39f, 394.80f});
      EXPECT_EQ(coin_store, 150);
      EXPECT_EQ(stored("coin_store"), 150);
      kit::step_seconds(2.4);
    } else {
      kit::step_seconds(11.4);
    }
    tap(finish_place);
    kit::step_seconds(3.6);
    EXPECT_EQ(kit::screen_as<case_1_autopsy>(), lab);
    tap(c == 5 ? skip_place : next_place);
    expect_selection_showing(c, 2);
  }
}

TEST_F(LabRoad, SceneFourOfCaseTwoTellsTheEvidenceAndHandsOverToTheSuspects) {
  case_1_autopsy* lab = win_search(2, 4);
  ASSERT_NE(lab, nullptr);
  const auto writes = platform::settings_store::instance()->counts().writes;
  kit::step_seconds(1.5);
  tap(next_place);
  kit::step_seconds(1.8);
  for (int page = 0; page < 2; ++page) {
    kit::step_seconds(1.5);
    tap(next_place);
  }
  kit::step_seconds(1.1);
  EXPECT_EQ(lab->process_title->picture(), "Who_is_the_killer.png");
  tap(start_low);
  kit::step_seconds(0.1);
  EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
  EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes) << "scene 4 stores none";
  EXPECT_EQ(CASE_2_OBJECT, 4);
}

}  // namespace
