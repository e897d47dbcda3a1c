// The labs that end in a puzzle or the wallet, played from a won search to the
// scene selection or the suspect screen, with the pictures at the sizes the host
// gives missing ones, so every game must stay playable with them.
#include <string>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/format.h"
#include "tests/lab/lab_road_kit.h"

namespace {

using engine::vec2;
using lab_kit::next_place;
using lab_kit::skip_place;
using lab_kit::start_high;
using lab_kit::start_low;
using lab_kit::stored_unlock;

// The puzzle of a scene: where its thumbnails wait and where they go.
struct puzzle_road {
  int case_no;
  int scene;
  vec2 places[3];
  vec2 targets[3];
};

const puzzle_road puzzle_roads[] = {
    {1,
     4,
     {{155.94f, 324.00f}, {324.51f, 320.40f}, {252.39f, 177.60f}},
     {{673.35f, 382.80f}, {596.73f, 298.80f}, {743.66f, 309.60f}}},
    {2,
     1,
     {{157.75f, 325.20f}, {322.70f, 324.00f}, {244.28f, 181.20f}},
     {{605.75f, 435.60f}, {761.69f, 435.60f}, {681.46f, 282.00f}}},
    {3,
     4,
     {{156.84f, 373.20f}, {334.42f, 362.40f}, {257.80f, 204.00f}},
     {{585.92f, 376.80f}, {740.06f, 434.40f}, {736.45f, 331.20f}}},
    {4,
     4,
     {{175.77f, 517.20f}, {343.44f, 355.20f}, {170.37f, 201.60f}},
     {{551.66f, 378.00f}, {747.27f, 422.40f}, {738.25f, 327.60f}}},
    {5,
     4,
     {{160.45f, 326.40f}, {315.49f, 326.40f}, {244.28f, 183.60f}},
     {{677.86f, 427.20f}, {708.51f, 381.60f}, {676.96f, 308.40f}}},
};

constexpr vec2 tshirt_place{768.90f, 366.00f};
constexpr vec2 evidence_box_place{252.39f, 367.20f};
constexpr vec2 licence_place{577.80f, 358.80f};
constexpr vec2 licence_raised{577.80f, 458.80f};
constexpr vec2 sheet{232.56f, 445.20f};

class PuzzlesAndWalletRoad : public lab_road_kit::lab_road_test {
 protected:
  // Wins the search of the scene and waits for the lab; the lab's pictures take
  // the placeholder sizes.
  void win_search(int case_no, int scene) {
    lab_ = lab_road_test::win_search(case_no, scene, lab_road_kit::sizes::placeholders);
    ASSERT_NE(lab_, nullptr);
  }
  static void tap(vec2 p) { kit::tap(p.x, p.y); }
  static void drag(vec2 from, vec2 to) {
    kit::press(from.x, from.y);
    for (int s = 1; s <= 6; ++s) {
      const float f = static_cast<float>(s) / 6;
      kit::move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    kit::release(to.x, to.y);
  }
  // The evidence story skipped, and the suspect-step popup's Start.
  static void evidence_story_to_suspects() {
    kit::step_seconds(2.0 + 1.7);
    tap(skip_place);
    kit::step_seconds(1.1);
    tap(start_low);
    kit::step_seconds(0.1);
  }

  case_1_autopsy* lab_ = nullptr;
};

TEST_F(PuzzlesAndWalletRoad, EveryPuzzleSceneEndsWhereItShould) {
  for (const puzzle_road& r : puzzle_roads) {
    SCOPED_TRACE(testing::Message() << "case " << r.case_no << ", scene " << r.scene);
    win_search(r.case_no, r.scene);
    if (r.scene == 1) {
      lab_kit::to_verdict_page();
      tap(skip_place);  // the assistant's pages, then the clue-test popup
      kit::step_seconds(1.1);
      tap(start_high);
    } else if (r.case_no == 5) {
      tap(skip_place);  // the intro pages
      kit::step_seconds(1.1);
      tap(start_low);
    } else {
      tap(next_place);  // the note page
      kit::step_seconds(1.1);
      tap(r.case_no == 4 ? start_low : start_high);
    }
    kit::step_seconds(2.2);
    for (int i = 0; i < 3; ++i) {
      drag(r.places[i], r.targets[i]);
      kit::step_seconds(0.65);
    }
    ASSERT_EQ(lab_->puzzle().placed(), puzzle_game::puzzle_finished);
    if (r.scene == 1) {
      kit::step_seconds(1.5);
      EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
      EXPECT_TRUE(stored_unlock("case_2_level2"));
      continue;
    }
    if (r.case_no == 4) {
      kit::step_seconds(0.4);
      drag(tshirt_place, evidence_box_place);
    }
    evidence_story_to_suspects();
    EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
  }
}

TEST_F(PuzzlesAndWalletRoad, TheWalletSceneEndsAtTheSceneSelectionWithScene2Open) {
  win_search(4, 1);
  lab_kit::to_verdict_page();
  tap(next_place);  // case 4's verdict page leads straight to the wallet's popup
  kit::step_seconds(1.1);
  tap(start_high);
  kit::step_seconds(1.2);
  tap(licence_place);
  kit::step_seconds(1.05);
  drag(licence_raised, sheet);
  EXPECT_TRUE(stored_unlock("case_4_level2"));
  kit::step_seconds(0.1);
  EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
  EXPECT_EQ(NEXT_HINT_BLINK, 2);
}

}  // namespace
