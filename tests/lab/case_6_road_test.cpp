// Case 6, scene 4 from a won search on, as a player plays it, with the pictures
// at their default size: the intro, the phone, the officer's pages, the receipt,
// the evidence story and the suspect screen.
#include "tests/lab/case_6_kit.h"
#include "tests/lab/lab_road_kit.h"

namespace {

using namespace case_6_kit;

class CaseSixRoad : public lab_road_kit::lab_road_test {};

TEST_F(CaseSixRoad, TheLastSceneOfTheLastCasePlaysFromTheSearchToTheSuspectScreen) {
  auto* lab = win_search(6, 4);
  ASSERT_NE(lab, nullptr);
  const auto writes = platform::settings_store::instance()->counts().writes;

  kit::step_seconds(2);
  tap_at(next_place);  // "Let's Check a mobile and receipt."
  kit::step_seconds(2);
  tap_at(next_place);
  kit::step_seconds(1.1);
  EXPECT_EQ(lab->popups().title()->picture(), "Check_The_Mobile_Phone.png");
  start_phone();

  spray_and_let_go(60);  // a first spray, let go early
  finish_spray();        // the rest in one go
  draw_to(3);            // a slip of the finger: the pattern starts over
  kit::release(dot_places[3].x, dot_places[3].y);
  kit::step_seconds(0.6);
  draw_pattern();
  EXPECT_EQ(lab->phone().lock_screen()->picture(), "phone_unlock.png");
  kit::step_seconds(1);
  tap_at(next_place);  // "Now Let's check the Receipt"
  kit::step_seconds(1.5);
  tap_at(next_place);
  kit::step_seconds(1.1);
  EXPECT_EQ(lab->popups().title()->picture(), "Check_The_Reciept.png");
  start_receipt();

  tap_at(tab_place);  // the tab waits for the liquid
  EXPECT_EQ(lab->receipt().state(), receipt_game::receipt_ready);
  pour_liquid();
  lay_tab();
  EXPECT_EQ(lab->receipt().full_print()->opacity(), 255);
  kit::step_seconds(1);
  tap_at(skip_place);  // "It's a Tamsel's payment receipt"
  read_evidence_to_suspects(*lab, 6, writes);
}

}  // namespace
