// The wallet and licence of case 4, scene 1, played as a player does: two taps on
// the licence, then the drag onto the check sheet, in the same touch or after a
// let-go.
#include <vector>

#include "game/screens/bg_selection.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;
using engine::vec2;

constexpr vec2 licence_place{577.80f, 358.80f};
constexpr vec2 licence_raised{577.80f, 458.80f};
constexpr vec2 card_place{576.90f, 440.40f};
constexpr vec2 wallet_place{685.07f, 406.80f};
constexpr vec2 pointer_place{574.20f, 450.00f};
constexpr vec2 demo_from{573.30f, 514.80f};
// Where the hand shows the drag ends: the card covers the first target point there.
constexpr vec2 sheet{232.56f, 445.20f};
constexpr vec2 licence_rest{239.77f, 416.40f};

class Wallet : public lab_test {
 protected:
  // Case 4, scene 1, from the build to the Start of the wallet's popup; the wallet
  // comes on the next frame.
  void tap_start_of_wallet() {
    start(4, 1);
    to_verdict_page();
    tap(next_place);  // in case 4 straight to the clue-test popup
    kit::step_seconds(1.1);
    tap(start_high);
    kit::step_frames(1);
    came_at_ = now();
  }
  // The wallet in place and answering.
  void open() {
    tap_start_of_wallet();
    kit::step_seconds(1.15);
  }
  // The first tap, and its 1.0 s lock passed.
  void pull() {
    tap(licence_place);
    kit::step_seconds(1.05);
  }
  double since_came() const { return now() - came_at_; }

  static engine::node* in_wallet() { return kit::find("popap_wallet_license.png"); }
  static engine::node* card() { return kit::find("driver_license.png"); }
  engine::node* hand() const { return the_lab()->hint_pointer_sprite; }
  static vec2 position(const engine::node* n) { return kit::world_position(n); }

  double came_at_ = 0;
};

TEST_F(Wallet, TheWalletArrivesWithItsSoundAndTheHandBobbingOverIt) {
  tap_start_of_wallet();
  // The clue-test popup goes at once.
  for (const char* picture : {"Start_button.png", "back_text.png", "Check_wallet.png"})
    EXPECT_TRUE(parked(kit::find(picture))) << picture;
  const auto mark = audio_mark();
  kit::step_seconds(1.0);
  struct Part {
    const char* picture;
    vec2 place;
  };
  for (Part p :
       {Part{"wallet_Check_pop.png", {512, 384}}, Part{"popap_wallet.png", wallet_place},
        Part{"popap_wallet_license.png", licence_place},
        Part{"popap_top_wallet.png", {576.90f, 351.60f}}, Part{"driver_license.png", card_place}})
    EXPECT_TRUE(near(position(kit::find(p.picture)), p.place)) << p.picture;
  EXPECT_FALSE(card()->visible());
  const std::vector<double> sounds = played_at("cse_elements.mp3", mark);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(sounds[0] - came_at_, 0.5, 0.02);
  EXPECT_TRUE(hand()->visible());
  EXPECT_TRUE(near(position(hand()), pointer_place));
  kit::step_seconds(0.5);
  EXPECT_TRUE(near(position(hand()), {pointer_place.x, pointer_place.y + 15}, 0.5f));
  kit::step_seconds(0.5);
  EXPECT_TRUE(near(position(hand()), {pointer_place.x, pointer_place.y - 15}, 0.5f));
}

TEST_F(Wallet, TheLicenceAnswersOnlyOnceTheWalletHasArrivedAndTheLockCleared) {
  tap_start_of_wallet();
  for (double at : {0.5, 1.05}) {
    kit::step_seconds(at - since_came());
    const auto mark = audio_mark();
    tap(licence_place);
    EXPECT_EQ(played("mm_pinpop.mp3", mark), 0) << "at " << at << " s";
  }
  kit::step_seconds(1.15 - since_came());
  tap(licence_place);
  EXPECT_EQ(played("mm_pinpop.mp3"), 1);
}

TEST_F(Wallet, TheFirstTapPullsTheLicenceOutAndShowsTheDrag) {
  open();
  const auto mark = audio_mark();
  tap(licence_place);
  EXPECT_EQ(played("mm_pinpop.mp3", mark), 1);
  EXPECT_FALSE(hand()->visible());
  EXPECT_TRUE(near(position(hand()), demo_from));
  EXPECT_FALSE(card()->visible()) << "one tap, one step";
  kit::step_seconds(0.55);
  EXPECT_TRUE(near(position(in_wallet()), licence_raised));
  EXPECT_TRUE(hand()->visible());
  // Locked for 1.0 s after the tap.
  tap(licence_raised);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  kit::step_seconds(0.5);
  tap(licence_raised);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_TRUE(card()->visible());
  EXPECT_FALSE(in_wallet()->visible());
}

TEST_F(Wallet, ATapAnywhereButTheLicenceDoesNothing) {
  open();
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step == 0 ? "in the pocket" : "raised");
    const auto mark = audio_mark();
    tap({720, 400});  // on the wallet, beside the licence
    tap({400, 600});
    EXPECT_EQ(calls("play_effect", mark), 0);
    EXPECT_FALSE(card()->visible());
    if (step == 0) pull();
  }
  EXPECT_TRUE(near(position(in_wallet()), licence_raised));
}

TEST_F(Wallet, TheLicenceIsDraggedInTheTouchThatRevealsItAndPlacedSilently) {
  open();
  pull();
  kit::press(licence_raised.x, licence_raised.y);
  EXPECT_TRUE(card()->visible());
  kit::move(400, 450);
  EXPECT_TRUE(near(position(card()), {400, 450}));
  EXPECT_FALSE(stored_unlock("case_4_level2"));
  const auto mark = audio_mark();
  kit::move(sheet.x, sheet.y);
  EXPECT_EQ(calls("play_effect", mark), 0);
  EXPECT_TRUE(near(position(card()), licence_rest));
  EXPECT_TRUE(stored_unlock("case_4_level2"));
  EXPECT_EQ(NEXT_HINT_BLINK, 2);
  kit::release(sheet.x, sheet.y);
  EXPECT_EQ(played("return_tool.mp3", mark), 0);
  EXPECT_EQ(the_lab()->touch_lock, 1) << "no tap before the scene selection";
  kit::step_seconds(0.1);
  EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
}

// The card (100 x 100 here) has to cover one of the two points, wherever the finger is.
TEST_F(Wallet, SuccessIsTestedOnTheCardsBoxNotOnTheFinger) {
  struct Case {
    vec2 finger;
    bool placed;
  };
  const Case cases[] = {
      {{185.69f + 45, 460.80f}, true},  // the first point under the card's left edge
      {{180.28f, 394.80f - 45}, true},  // the second under its top edge
      {{185.69f + 55, 460.80f + 40}, false},
      {{180.28f - 55, 394.80f - 55}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
    reset();
    open();
    pull();
    kit::press(licence_raised.x, licence_raised.y);
    kit::move(c.finger.x, c.finger.y);
    EXPECT_EQ(stored_unlock("case_4_level2"), c.placed);
    EXPECT_EQ(near(position(card()), licence_rest), c.placed);
  }
}

TEST_F(Wallet, LetGoBeforeTheSheetTheLicenceSlidesBackRaisedForANewTap) {
  open();
  pull();
  kit::press(licence_raised.x, licence_raised.y);
  kit::move(400, 300);
  const auto mark = audio_mark();
  kit::release(400, 300);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_TRUE(near(position(hand()), demo_from));
  EXPECT_FALSE(hand()->visible());
  kit::step_seconds(0.5);
  EXPECT_TRUE(near(position(card()), card_place));
  EXPECT_FALSE(card()->visible());
  EXPECT_TRUE(in_wallet()->visible());
  EXPECT_TRUE(near(position(in_wallet()), licence_raised));
  EXPECT_TRUE(hand()->visible());

  // Still locked 0.5 s after the let-go; free at 0.6 s, and the licence needs its
  // second tap again, not the first.
  tap(licence_raised);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  kit::step_seconds(0.1);
  kit::press(licence_raised.x, licence_raised.y);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_EQ(played("mm_pinpop.mp3", mark), 0);
  kit::move(sheet.x, sheet.y);
  EXPECT_TRUE(stored_unlock("case_4_level2"));
}

TEST_F(Wallet, AMoveWithoutTheSecondTapDragsNothing) {
  open();
  pull();
  kit::press(300, 600);
  kit::move(sheet.x, sheet.y);
  kit::release(sheet.x, sheet.y);
  EXPECT_FALSE(stored_unlock("case_4_level2"));
  EXPECT_FALSE(card()->visible());
  EXPECT_EQ(played("return_tool.mp3"), 0);
}

}  // namespace
