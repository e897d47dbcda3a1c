// The receipt reveal of case 6, scene 4: the dropper onto the stain, the tab refused
// before the pour, the tab onto the receipt, the officer's page, and the road from
// there through the evidence story to the suspect screen.
#include "game/suspects/evidence_screen.h"
#include "tests/lab/case_6_kit.h"

namespace {

using namespace case_6_kit;

// Plays the receipt game by touch and clock through receipt_ready, dropper_in_hand, liquid_poured,
// tab_in_hand, receipt_police_page and receipt_done. A tool let go too early puts the game back in
// the state before it was picked up. Each tool is two sprites, one at rest and one carried, and
// picking it up or returning it swaps which is visible. A new pick-up needs touch_lock at 0, so
// the tests wait out the lock before pressing again. Sounds are counted from a mark taken before
// or at the action, and delays from a now() read beside it.
class ReceiptReveal : public case_6_test {
 protected:
  // The base set-up has to come first, because open_receipt() plays on from it. Every test then
  // begins in receipt_ready with the lock at 0.
  void SetUp() override {
    case_6_test::SetUp();
    open_receipt();
  }
  // World positions let nodes under different parents be compared with the same coordinates that
  // the touches use.
  static engine::vec2 at(const engine::node* n) { return kit::world_position(n); }
};

TEST_F(ReceiptReveal, StartOnTheReceiptPopupOpensTheReceiptAlone) {
  EXPECT_EQ(receipt().state(), receipt_game::receipt_ready);
  EXPECT_EQ(phone().state(), lab_frame::state_dormant);
  EXPECT_EQ(l().touch_lock, 0);
  struct Case {
    const char* picture;
    engine::vec2 place;
  };
  // Sprites that replace each other share a place: the two prints at (668.85, 403.20), the thumb
  // and carried picture of each tool. A swap of visibility or opacity therefore never shows a
  // jump.
  for (Case c :
       {Case{"Reciept_pop.png", {512, 384}}, Case{"reciept.png", receipt_place},
        Case{"Damaged_text.png", {668.85f, 403.20f}}, Case{"Full_text.png", {668.85f, 403.20f}},
        Case{"liquid_use.png", stain_place}, Case{"Drop.png", {635.49f, 435.60f}},
        Case{"liquid_thumb.png", dropper_place}, Case{"liquid_Dropping.png", dropper_place},
        Case{"case_6_tab_thumb.png", tab_place}, Case{"case_6_tab_use.png", tab_place}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_TRUE(near(at(kit::find(c.picture)), c.place));
  }
  // The print and the stain are hidden by opacity alone, while the carried tools are hidden by
  // their visible flag. The two must not be mixed up: the stain's box is still used for the pour.
  EXPECT_EQ(receipt().full_print()->opacity(), 0);
  EXPECT_EQ(receipt().stain()->opacity(), 0);
  EXPECT_FALSE(receipt().dropper()->visible());
  EXPECT_FLOAT_EQ(receipt().dropper()->rotation(), -95);
  EXPECT_FALSE(receipt().tab()->visible());
  EXPECT_TRUE(near(at(l().popups().start()), {-1024, -512}));
  EXPECT_TRUE(near(at(phone().body()), {20000, 20000})) << "the phone does not come back";
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite));
}

// The tab is tried twice, once with nothing in hand and once after the dropper was let go over it.
// Both times the state has to stay receipt_ready.
TEST_F(ReceiptReveal, TheTabIsRefusedBeforeThePour) {
  const auto mark = audio_mark();
  tap(tab_place);
  EXPECT_EQ(receipt().state(), receipt_game::receipt_ready);
  EXPECT_EQ(calls("play_effect", mark), 0);

  kit::press(dropper_place.x, dropper_place.y);
  EXPECT_EQ(receipt().state(), receipt_game::dropper_in_hand);
  EXPECT_FALSE(receipt().dropper_at_rest()->visible());
  EXPECT_TRUE(receipt().dropper()->visible());
  EXPECT_FALSE(l().hint_pointer_sprite->visible());
  EXPECT_EQ(l().touch_lock, 1);
  // The dropper is released almost on the tab's centre, 5 to the right, so carrying one tool onto
  // the other must not pick it up or count as a pour.
  kit::move(tab_place.x + 5, tab_place.y);
  kit::release(tab_place.x + 5, tab_place.y);
  // The lock lasts 0.6 s after a release. Waiting 0.7 s means the next tap is refused because of
  // the state and not because of the lock.
  kit::step_seconds(0.7);
  tap(tab_place);
  EXPECT_EQ(receipt().state(), receipt_game::receipt_ready);
  EXPECT_TRUE(receipt().tab_at_rest()->visible());
  EXPECT_FALSE(receipt().tab()->visible());
}

TEST_F(ReceiptReveal, ADropperLetGoBeforeTheStainGoesBackToItsThumb) {
  kit::press(dropper_place.x, dropper_place.y);
  kit::move(beside_receipt.x, beside_receipt.y);
  EXPECT_TRUE(near(at(receipt().dropper()), beside_receipt));
  const auto mark = audio_mark();
  kit::release(beside_receipt.x, beside_receipt.y);
  // Later waits are worked out from this moment, so the time already stepped does not add to them.
  const double released = now();
  EXPECT_EQ(receipt().state(), receipt_game::receipt_ready);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(l().touch_lock, 1);

  kit::step_seconds(0.55);
  EXPECT_TRUE(near(at(receipt().dropper()), dropper_place));
  EXPECT_FALSE(receipt().dropper()->visible());
  EXPECT_TRUE(receipt().dropper_at_rest()->visible());
  EXPECT_EQ(receipt().stain()->opacity(), 0);
  EXPECT_EQ(l().touch_lock, 1);
  // About 0.55 s have gone by, so this steps some 0.07 s and lands just past the 0.6 s at which
  // the lock clears. The sprites are already swapped back by then, but a press would still be too
  // early.
  kit::step_seconds(0.6 - (now() - released) + 0.02);
  EXPECT_EQ(l().touch_lock, 0) << "cleared 0.6 s after the release";
  EXPECT_FALSE(l().hint_pointer_sprite->visible());
  kit::step_seconds(0.4);
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite)) << "the dropper demo is back after 1 s";
  kit::press(dropper_place.x, dropper_place.y);
  EXPECT_EQ(receipt().state(), receipt_game::dropper_in_hand);
}

TEST_F(ReceiptReveal, TheLiquidPoursOnTheFirstMoveOverTheStain) {
  kit::press(dropper_place.x, dropper_place.y);
  kit::move(beside_receipt.x, beside_receipt.y);
  EXPECT_EQ(receipt().state(), receipt_game::dropper_in_hand);
  // The stain is transparent, but its box is there: touch its right edge.
  const float right_edge = receipt().stain()->bounding_box().max_x();
  // The touch point lies 40 to the right of the stain's box, so the pour cannot depend on the
  // point itself being inside. The move is enough; no release is needed.
  kit::move(right_edge + 40, stain_place.y);
  const double poured = now();
  const auto mark = audio_mark();
  EXPECT_EQ(receipt().state(), receipt_game::liquid_poured);
  EXPECT_TRUE(near(at(receipt().dropper()), pouring_place)) << "the dropper jumps to its place";
  EXPECT_FLOAT_EQ(receipt().dropper()->rotation(), 0);
  kit::move(beside_receipt.x, beside_receipt.y);
  kit::release(beside_receipt.x, beside_receipt.y);
  EXPECT_TRUE(near(at(receipt().dropper()), pouring_place)) << "moves and releases do nothing now";
  EXPECT_EQ(played("return_tool.mp3", mark), 0);

  kit::step_seconds(6.0);
  const auto drops = played_at("Dorun_drop.mp3", mark);
  ASSERT_EQ(drops.size(), 3u);
  // The expected drops fall 0.8, 2.6 and 4.4 s after the pour, each within 0.05 s.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(drops[i] - poured, 0.8 + 1.8 * i, 0.05) << i;
  EXPECT_EQ(receipt().stain()->opacity(), 255) << "spread by 5.8 s";

  kit::step_seconds(6.55 - (now() - poured));
  EXPECT_TRUE(near(at(receipt().dropper()), dropper_place));
  EXPECT_FLOAT_EQ(receipt().dropper()->rotation(), -95);
  EXPECT_FALSE(receipt().dropper()->visible());
  EXPECT_TRUE(receipt().dropper_at_rest()->visible());

  // The tab waits for the lock, 7 s after the pour.
  kit::step_seconds(6.9 - (now() - poured));
  // The state already allows the tab and its demo has been due since 6.8 s, yet at 6.9 s the lock
  // still refuses it. The next 0.15 s carry the clock past 7 s.
  tap(tab_place);
  EXPECT_EQ(receipt().state(), receipt_game::liquid_poured);
  kit::step_seconds(0.15);
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite)) << "the tab demo, from 6.8 s";
  kit::press(tab_place.x, tab_place.y);
  EXPECT_EQ(receipt().state(), receipt_game::tab_in_hand);
  EXPECT_FALSE(receipt().tab_at_rest()->visible());
  EXPECT_TRUE(receipt().tab()->visible());
}

TEST_F(ReceiptReveal, ATabLetGoOffTheReceiptGoesBackAndTheStainStays) {
  pour_liquid();
  kit::press(tab_place.x, tab_place.y);
  kit::move(beside_receipt.x, beside_receipt.y);
  const auto mark = audio_mark();
  kit::release(beside_receipt.x, beside_receipt.y);
  EXPECT_EQ(receipt().state(), receipt_game::liquid_poured);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  // By 0.65 s the tab is home, the lock is clear and the demo shows again. The dropper's demo
  // takes longer, 1 s from its release.
  kit::step_seconds(0.65);
  EXPECT_TRUE(near(at(receipt().tab()), tab_place));
  EXPECT_FALSE(receipt().tab()->visible());
  EXPECT_TRUE(receipt().tab_at_rest()->visible());
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite));
  EXPECT_EQ(l().touch_lock, 0);
  EXPECT_EQ(receipt().stain()->opacity(), 255);
  EXPECT_TRUE(receipt().dropper_at_rest()->visible());
  kit::press(tab_place.x, tab_place.y);
  EXPECT_EQ(receipt().state(), receipt_game::tab_in_hand) << "picked again";
}

TEST_F(ReceiptReveal, TheTabOnTheReceiptBringsOutTheTextAndTheOfficersPage) {
  pour_liquid();
  kit::press(tab_place.x, tab_place.y);
  kit::move(receipt_place.x, receipt_place.y);
  // The sequence is timed from the move that reaches the receipt: tab in place by 0.35 s, text
  // opaque by 2.55 s, sprites parked by 3.02 s, lock clear by 4.62 s.
  const double laid = now();
  EXPECT_EQ(receipt().state(), receipt_game::receipt_police_page);
  kit::release(receipt_place.x, receipt_place.y);
  EXPECT_EQ(receipt().state(), receipt_game::receipt_police_page) << "the release changes nothing";
  kit::step_seconds(0.35);
  EXPECT_TRUE(near(at(receipt().tab()), tab_on_receipt));
  // The text must still be fully transparent once the tab has settled, so the fade cannot start
  // along with the tab's move.
  EXPECT_EQ(receipt().full_print()->opacity(), 0);
  kit::step_seconds(2.2);
  EXPECT_EQ(receipt().full_print()->opacity(), 255);
  EXPECT_TRUE(receipt().damaged_print()->visible()) << "the damaged print stays under it";

  kit::step_seconds(3.0 - (now() - laid) + 0.02);
  for (const engine::sprite* n :
       {receipt().popup(), receipt().paper(), receipt().damaged_print(), receipt().full_print(),
        receipt().stain(), receipt().dropper_at_rest(), receipt().dropper(),
        receipt().tab_at_rest(), receipt().tab()})
    EXPECT_TRUE(parked(n)) << n->picture();
  EXPECT_EQ(l().pages().receipt_next(), lab_frame::pages_open);
  EXPECT_EQ(l().pages().receipt_skip(), lab_frame::pages_open);
  // Both page buttons are already open here, but the lock holds until the page has come in.
  EXPECT_EQ(l().touch_lock, 1);
  kit::step_seconds(1.6);
  EXPECT_EQ(l().touch_lock, 0) << "4.6 s after the tab reached the receipt";
  EXPECT_GT(typed(l().labels().text(story_label::label_14)), 0);
  EXPECT_TRUE(near(at(l().content().page().next_button), next_place));
  kit::step_seconds(0.8);
  EXPECT_EQ(l().pages().receipt_picture_2()->opacity(), 255);
  EXPECT_TRUE(near(at(l().pages().receipt_picture_2()), {870, 525.20f}));
}

// The page has one text: next ends it as skip does, and the other button then
// finds the game finished.
TEST_F(ReceiptReveal, NextOrSkipOnTheOfficersPageLeadsToTheEvidenceStory) {
  // Each button needs a game of its own, since the first tap finishes it; restart() gives the
  // second pass a fresh one.
  for (bool by_next : {true, false}) {
    SCOPED_TRACE(by_next ? "next" : "skip");
    restart();
    pour_liquid();
    lay_tab();
    // One mark serves both taps. The count stays 1 after the second, which shows that the other
    // button made no sound.
    const auto mark = audio_mark();
    tap(by_next ? next_place : skip_place);
    EXPECT_EQ(played("ui_button.mp3", mark), 1);
    EXPECT_EQ(receipt().state(), receipt_game::receipt_done);
    EXPECT_EQ(by_next ? l().pages().receipt_next() : l().pages().receipt_skip(),
              lab_frame::pages_skipped);
    EXPECT_TRUE(parked(l().labels().text(story_label::label_14)));
    // Its slide-in may still be gliding; put away, it only has to be gone.
    EXPECT_FALSE(l().pages().receipt_picture_2()->visible());
    kit::step_seconds(0.15);
    EXPECT_EQ(l().evidence().next_state(), lab_frame::pages_open) << "the evidence story has begun";
    tap(by_next ? skip_place : next_place);
    EXPECT_EQ(played("ui_button.mp3", mark), 1) << "the other button does nothing";
  }
}

// The whole scene: both games, the officer's three pages, the two evidence pages
// and the suspect-step popup's Start.
TEST_F(ReceiptReveal, TheSceneEndsOnTheSuspectScreen) {
  pour_liquid();
  lay_tab();
  tap(next_place);
  // The evidence story opens within 0.15 s, but this waits 1.7 s before its first tap.
  kit::step_seconds(1.7);
  ASSERT_EQ(l().evidence().next_state(), lab_frame::pages_open);
  tap(next_place);
  kit::step_seconds(0.2);
  tap(next_place);
  EXPECT_EQ(l().evidence().next_state(), 2);
  kit::step_seconds(1.1);
  EXPECT_EQ(l().popups().title()->picture(), "Who_is_the_killer.png");
  tap(start_low);
  kit::step_frames(3);
  EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
}

}  // namespace
