// The attach-the-pieces puzzles, played as a player does: open the puzzle from its
// popup, drag thumbnails at design points, let go early, and follow each variant
// to its end.
#include <string>
#include <vector>

#include "game/screens/bg_selection.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;
using engine::vec2;

// One puzzle as the player meets it.
struct variant {
  const char* name;
  int case_no;
  int scene;
  const char* thumbs;  // picture formats, "%d" for 1..3
  // Numbered like the thumbnails: thumbnail i, piece i, places[i - 1] and targets[i - 1] belong
  // together.
  const char* pieces;
  const char* board;
  const char* outline;  // null: none shown
  vec2 places[3];       // where the thumbnails wait to be picked
  // Where the full-size pieces lie hidden. A held thumbnail that reaches its own target snaps
  // there, and the piece beneath becomes visible.
  vec2 targets[3];
  vec2 demo_from;
};

// Where the puzzle's nodes stand while off show. Tests compare against it because a node can be
// parked without being hidden, so visible() alone would not tell.
constexpr vec2 parked_point{-1024, -512};
constexpr vec2 board_place{512, 384};
constexpr vec2 outline_place{675.15f, 380.40f};
constexpr vec2 demo_from{151.44f, 410.40f};

const variant badge{"badge",
                    1,
                    4,
                    "p%d_thumb.png",
                    "p%d_use.png",
                    "Batch_pro_pop.png",
                    "batch_back.png",
                    {{155.94f, 324.00f}, {324.51f, 320.40f}, {252.39f, 177.60f}},
                    {{673.35f, 382.80f}, {596.73f, 298.80f}, {743.66f, 309.60f}},
                    demo_from};
// The one variant in scene 1: it is reached through the verdict page and the clue-test popup, and
// it ends on the scene selection instead of the evidence story.
const variant necklace{"necklace",
                       2,
                       1,
                       "p1_thumb%d.png",
                       "p%d_use_necklace.png",
                       "Attach_necklace_pop.png",
                       "shadow_neck.png",
                       {{157.75f, 325.20f}, {322.70f, 324.00f}, {244.28f, 181.20f}},
                       {{605.75f, 435.60f}, {761.69f, 435.60f}, {681.46f, 282.00f}},
                       demo_from};
const variant hat{"hat",
                  3,
                  4,
                  "hat_thume_pis_%d.png",
                  "hat_pis_%d.png",
                  "pop_hat_attach.png",
                  "Hat_shadow.png",
                  {{156.84f, 373.20f}, {334.42f, 362.40f}, {257.80f, 204.00f}},
                  {{585.92f, 376.80f}, {740.06f, 434.40f}, {736.45f, 331.20f}},
                  demo_from};
// Differs from the others in its flow too: the third piece does not end it, since the mended shirt
// must still be dragged into the evidence box.
const variant tshirt{"T-shirt",
                     4,
                     4,
                     "panel_torn_tshirt_%d.png",
                     "torn_tshirt_%d.png",
                     "T-Shirt_pop_bg.png",
                     "shadow.png",
                     {{175.77f, 517.20f}, {343.44f, 355.20f}, {170.37f, 201.60f}},
                     {{551.66f, 378.00f}, {747.27f, 422.40f}, {738.25f, 327.60f}},
                     {337.13f, 403.20f}};
// Its scene opens on the intro instead of a note page, so tap_start_of_puzzle takes another way
// in.
const variant locket{"locket photo",
                     5,
                     4,
                     "case_5_panel_photo_Piece_%d.png",
                     "case_5_photo_Piece_%d.png",
                     "atacch_locket_pop.png",
                     nullptr,
                     {{160.45f, 326.40f}, {315.49f, 326.40f}, {244.28f, 183.60f}},
                     {{677.86f, 427.20f}, {708.51f, 381.60f}, {676.96f, 308.40f}},
                     demo_from};
// Pointers to the constants themselves, so a loop can pick out a variant by address, as in v ==
// &necklace.
const variant* const all_variants[] = {&badge, &necklace, &hat, &tshirt, &locket};

// The T-shirt and its box.
constexpr vec2 tshirt_place{768.90f, 366.00f};
constexpr vec2 evidence_box_place{252.39f, 367.20f};
// Where the shirt comes to rest, a little off the box's own position. It does not depend on where
// the finger was when the shirt reached the box.
constexpr vec2 tshirt_in_box{250.59f, 370.80f};
// Start of the hand's second demonstration, from shirt to box: the shirt's x, 66 units higher in
// y.
constexpr vec2 box_demo_from{768.90f, 432.00f};

class Puzzle : public lab_test {
 protected:
  // Pieces of the real game's size, small enough that a piece over another's
  // place does not also touch its own.
  static constexpr engine::size2 piece_size{40, 40};

  // The lab of the variant's scene, with its pieces sized; no frame has run yet.
  void start_variant(const variant& v, engine::size2 thumb_size = piece_size) {
    // Set first, because thumb(), target(), place() and tap_start_of_puzzle() all read the variant
    // through this pointer; before this call it is null.
    v_ = &v;
    // The sizes go into the texture cache before start() builds the lab. Both sets are sized by
    // number, 1 to 3, with the thumbnails' size open to the caller for overlap tests.
    engine::texture_cache& textures = engine::texture_cache::instance();
    for (int i = 1; i <= 3; ++i) {
      textures.set_size(engine::format(v.thumbs, i), thumb_size);
      textures.set_size(engine::format(v.pieces, i), piece_size);
    }
    start(v.case_no, v.scene);
  }
  // From the build to the tap on the popup's Start that asks for the puzzle.
  void tap_start_of_puzzle() {
    const variant& v = *v_;
    // Three ways to the same request: the verdict page and clue-test popup for the necklace, the
    // intro's skip for case 5, the note page for the rest. The Start must also be tapped at the
    // height its popup uses, high or low.
    if (v.scene == 1) {
      to_verdict_page();
      tap(skip_place);  // straight to the clue-test popup
      kit::step_seconds(1.1);
      tap(start_high);
    } else if (v.case_no == 5) {
      skip_intro();
      tap(start_low);
    } else {
      tap(next_place);  // the note page
      kit::step_seconds(1.1);
      tap(v.case_no == 4 ? start_low : start_high);
    }
    kit::step_frames(1);  // batch_puzzel runs on the next frame
    // Taken after the frame that runs batch_puzzel, so since_opened() counts from the puzzle's
    // opening and not from the tap.
    opened_at_ = now();
  }
  // The puzzle open and its 2.1 s lock passed.
  void open(const variant& v, engine::size2 thumb_size = piece_size) {
    start_variant(v, thumb_size);
    tap_start_of_puzzle();
    // 0.05 s past the lock, so a press straight after open() is answered.
    kit::step_seconds(2.15);
  }
  double since_opened() const { return now() - opened_at_; }

  // Looked up by picture name at each call, so no node pointer is kept across a reset() that
  // replaces the lab.
  engine::node* thumb(int i) const { return kit::find(engine::format(v_->thumbs, i)); }
  engine::node* target(int i) const { return kit::find(engine::format(v_->pieces, i)); }
  engine::node* hand() const { return the_lab()->hint_pointer_sprite; }
  // Pieces count from 1 and the arrays from 0: place(3) reads places[2].
  vec2 place(int i) const { return v_->places[i - 1]; }
  vec2 target_place(int i) const { return v_->targets[i - 1]; }

  // Picks thumbnail i, moves it in steps to `to` and lets go there.
  void drag(int i, vec2 to, int steps = 4) {
    // Starts from the thumbnail's waiting place, so the piece must be lying there: neither held,
    // nor still gliding back, nor already placed.
    const vec2 from = place(i);
    kit::press(from.x, from.y);
    // The last step has f = 1 and lands exactly on `to`, so a snap happens during a move, before
    // the release. For the badge's piece 1 in four steps, x goes from 155.94 through 285.29,
    // 414.65 and 544.00 to 673.35.
    for (int s = 1; s <= steps; ++s) {
      const float f = static_cast<float>(s) / steps;
      kit::move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    kit::release(to.x, to.y);
  }
  // Places piece i and waits out the snap's lock.
  void place_piece(int i) {
    drag(i, target_place(i));
    // Without this wait the next press would fall into the lock and pick nothing.
    kit::step_seconds(0.65);
  }
  void solve() {
    // Returns about 0.65 s after the third piece snapped. The waits that callers add for the
    // ending count on that time having passed.
    for (int i = 1; i <= 3; ++i) place_piece(i);
  }

  static vec2 position(const engine::node* n) { return kit::world_position(n); }

  const variant* v_ = nullptr;
  double opened_at_ = 0;
};

// Looks on both sides of the hand's appearance at 2 s: at 1.95 s it must be hidden, at 2.05 s
// shown. This is why the test does not use open(), which would already have run to 2.15 s.
TEST_F(Puzzle, EachPuzzleLaysOutItsBoardOutlinePiecesAndHand) {
  for (const variant* v : all_variants) {
    SCOPED_TRACE(v->name);
    reset();
    start_variant(*v);
    tap_start_of_puzzle();
    const auto mark = audio_mark();
    kit::step_seconds(1.95);
    // Hidden at the start of its demonstration until 2 s.
    EXPECT_FALSE(hand()->visible());
    EXPECT_TRUE(near(position(hand()), v->demo_from));
    kit::step_seconds(0.1);
    EXPECT_TRUE(hand()->visible());
    EXPECT_EQ(played("ui_popup.mp3", mark), 2);
    const engine::node* board = kit::find(v->board);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(near(position(board), board_place));
    // A variant without an outline still has the node, under the picture batch_back.png, and it
    // must be parked.
    const engine::node* outline = v->outline ? kit::find(v->outline) : kit::find("batch_back.png");
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(near(position(outline), v->outline ? outline_place : parked_point));
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(thumb(i), nullptr);
      EXPECT_TRUE(near(position(thumb(i)), place(i)));
      // A thumbnail's opacity doubles as its state: piece_ready while it can be picked,
      // piece_picked once it has been.
      EXPECT_EQ(thumb(i)->opacity(), puzzle_game::piece_ready);
      ASSERT_NE(target(i), nullptr);
      EXPECT_TRUE(near(position(target(i)), target_place(i)));
      EXPECT_FALSE(target(i)->visible());
    }
    // The popup has gone its way; the hand shows the first drag.
    EXPECT_TRUE(near(position(kit::find("Start_button.png")), parked_point));
    if (v->scene == 1) {
      EXPECT_TRUE(near(position(the_lab()->popups().clue_title()), parked_point));
    }
    const bool box_shown = v == &tshirt;
    // Checked both ways: the box stands here for the T-shirt and must not stand here for the other
    // variants.
    EXPECT_EQ(near(position(kit::find("thums_box.png")), {254.20f, 360.00f}), box_shown);
  }
}

TEST_F(Puzzle, ScenesWithoutAPuzzleKeepItsNodesParkedAndBlank) {
  start(6, 4);
  // A lower bound, so further nodes with this picture do not fail the test.
  EXPECT_GE(kit::find_all("CloseNormal.png").size(), 6u);
  for (const char* picture : {"Batch_pro_pop.png", "thums_box.png", "Evidence_box.png",
                              "batch_back.png", "torn_tshirt_piece.png"}) {
    SCOPED_TRACE(picture);
    const engine::node* n = kit::find(picture);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(near(position(n), parked_point));
  }
  EXPECT_FALSE(kit::find("Evidence_box.png")->visible());
  EXPECT_FALSE(kit::find("torn_tshirt_piece.png")->visible());
}

TEST_F(Puzzle, NoPieceAnswersBeforeTheLockClearsAt2Point1Seconds) {
  start_variant(badge);
  tap_start_of_puzzle();
  for (double at : {1.0, 2.0}) {
    // Steps by the difference to the wanted time, so whatever time the taps take does not add up
    // from one round to the next.
    kit::step_seconds(at - since_opened());
    const auto mark = audio_mark();
    tap(place(1));
    EXPECT_EQ(played("ui_button.mp3", mark), 0) << "at " << at << " s";
    EXPECT_NE(thumb(1)->opacity(), puzzle_game::piece_picked);
  }
  kit::step_seconds(2.15 - since_opened());
  kit::press(place(1).x, place(1).y);
  EXPECT_EQ(thumb(1)->opacity(), puzzle_game::piece_picked);
}

// The waiting places decide the cases. Thumbnail 1 reaches from x 5.94 to 305.94, so x = 350
// misses it; thumbnail 2 begins at y 170.40, so y = 100 leaves just thumbnail 3.
TEST_F(Puzzle, OverlappingThumbnailsPickTheLowestIndex) {
  struct Case {
    vec2 point;
    int picked;
  };
  // 300 x 300 thumbnails: (250, 250) lies in all three, (350, 200) in 2 and 3.
  for (Case c : {Case{{250, 250}, 1}, Case{{350, 200}, 2}, Case{{350, 100}, 3}}) {
    SCOPED_TRACE(c.picked);
    reset();
    open(badge, {300, 300});
    const auto mark = audio_mark();
    // Held, not tapped: a release would set the picked thumbnail back to piece_ready before the
    // check.
    kit::press(c.point.x, c.point.y);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(thumb(i)->opacity(),
                i == c.picked ? puzzle_game::piece_picked : puzzle_game::piece_ready)
          << i;
    EXPECT_EQ(played("ui_button.mp3", mark), 1);
  }
}

TEST_F(Puzzle, APieceSnapsOnlyOntoItsOwnPlace) {
  open(badge);
  // One hold passes over both foreign places, so neither the passing nor the final release there
  // may place the piece.
  kit::press(place(1).x, place(1).y);
  kit::move(target_place(2).x, target_place(2).y);
  kit::move(target_place(3).x, target_place(3).y);
  EXPECT_FALSE(target(2)->visible());
  EXPECT_FALSE(target(3)->visible());
  kit::release(target_place(3).x, target_place(3).y);
  EXPECT_EQ(played("return_tool.mp3"), 1);
  // Long enough for the glide back and its lock; the drag below then shows that a failed try
  // leaves the piece usable.
  kit::step_seconds(0.65);
  EXPECT_TRUE(near(position(thumb(1)), place(1)));
  EXPECT_EQ(the_lab()->puzzle().placed(), 0);

  drag(1, target_place(1));
  kit::step_seconds(0.55);
  EXPECT_TRUE(target(1)->visible());
  EXPECT_FALSE(thumb(1)->visible());
  EXPECT_EQ(the_lab()->puzzle().placed(), 1);
}

TEST_F(Puzzle, ALetGoBeforeItsPlaceReturnsThePieceAndFreesTheLockAfterAShortDelay) {
  open(badge);
  kit::press(place(2).x, place(2).y);
  kit::move(450, 500);
  kit::move(480, 520);
  // After the moves the thumbnail stands exactly at the finger.
  ASSERT_TRUE(near(position(thumb(2)), {480, 520}));
  const auto mark = audio_mark();
  kit::release(480, 520);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(thumb(2)->opacity(), puzzle_game::piece_ready);
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::piece_waiting);
  // The hand's demonstration starts again while no piece is in place.
  EXPECT_FALSE(hand()->visible());
  EXPECT_TRUE(near(position(hand()), demo_from));

  // Glide and lock end at different times: at 0.5 s the thumbnail is back in place but still deaf,
  // and by 0.6 s it can be picked again.
  kit::step_seconds(0.5);
  EXPECT_TRUE(near(position(thumb(2)), place(2)));
  EXPECT_TRUE(hand()->visible());
  tap(place(2));
  EXPECT_EQ(played("ui_button.mp3", mark), 0) << "still locked 0.5 s after the release";
  kit::step_seconds(0.1);
  kit::press(place(2).x, place(2).y);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_EQ(thumb(2)->opacity(), puzzle_game::piece_picked);
}

// A press and release on the spot takes the same path as a failed drag, return sound and lock
// included.
TEST_F(Puzzle, ATapWithoutAMoveReArmsThePieceWhereItIs) {
  open(hat);
  tap(place(3));
  EXPECT_EQ(played("return_tool.mp3"), 1);
  kit::step_seconds(0.65);
  EXPECT_TRUE(near(position(thumb(3)), place(3)));
  EXPECT_EQ(thumb(3)->opacity(), puzzle_game::piece_ready);
  kit::press(place(3).x, place(3).y);
  EXPECT_EQ(thumb(3)->opacity(), puzzle_game::piece_picked);
}

TEST_F(Puzzle, ASnappedPieceShowsItsPlaceWithTheFindSoundAndCannotBeTakenAgain) {
  open(necklace);
  kit::press(place(1).x, place(1).y);
  // The snap is expected one frame after the press, in the frame of the move below. The find sound
  // is then due 0.3 s after that, with 0.02 s allowed for frame steps.
  const double snap_at = now() + 1.0 / frames_per_second;
  const auto mark = audio_mark();
  kit::move(target_place(1).x, target_place(1).y);
  // Counted during the move, before the finger lifts.
  EXPECT_EQ(the_lab()->puzzle().placed(), 1);
  EXPECT_FALSE(hand()->visible());
  kit::release(target_place(1).x, target_place(1).y);
  EXPECT_EQ(played("return_tool.mp3", mark), 0) << "a release after the snap returns nothing";

  // Read at once, before time passes: it must be empty, which shows that the sound is delayed and
  // does not come with the snap itself.
  const std::vector<double> finds = played_at("ho_find.mp3", mark);
  kit::step_seconds(0.6);
  ASSERT_EQ(played_at("ho_find.mp3", mark).size(), 1u);
  EXPECT_NEAR(played_at("ho_find.mp3", mark)[0] - snap_at, 0.3, 0.02);
  EXPECT_TRUE(finds.empty());
  EXPECT_TRUE(target(1)->visible());
  EXPECT_FALSE(thumb(1)->visible());
  EXPECT_TRUE(near(position(thumb(1)), target_place(1)));
  // A placed thumbnail keeps piece_picked and does not go back to piece_ready.
  EXPECT_EQ(thumb(1)->opacity(), puzzle_game::piece_picked);
  EXPECT_EQ(the_lab()->touch_lock, 0);

  // Where the placed piece lies, nothing answers.
  const auto after = audio_mark();
  tap(target_place(1));
  EXPECT_EQ(played("ui_button.mp3", after), 0);
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::piece_waiting);
}

TEST_F(Puzzle, OnceAPieceIsInPlaceALetGoNoLongerBringsTheHandBack) {
  open(badge);
  place_piece(1);
  drag(2, {450, 600});
  // Three times the 0.5 s within which the hand comes back when no piece has been placed.
  kit::step_seconds(1.5);
  EXPECT_FALSE(hand()->visible());
  EXPECT_EQ(played("return_tool.mp3"), 1);
}

// The mend: without a cap the held piece would climb over the exit popup (z 100)
// after twenty moves.
TEST_F(Puzzle, TheHeldPieceRisesFivePerMoveButStaysUnderThePopups) {
  open(badge);
  kit::press(place(1).x, place(1).y);
  std::vector<int> z;
  // The path stays near y = 600, far from the piece's target, so it is still held after thirty
  // moves. Move m gives 5 * m up to the cap: the 19th gives 95, and the 20th would give 100 but
  // stops at 99.
  for (int m = 1; m <= 30; ++m) {
    kit::move(400 + m, 600);
    z.push_back(thumb(1)->local_z());
  }
  EXPECT_EQ(z[0], 5);
  EXPECT_EQ(z[1], 10);
  EXPECT_EQ(z[18], 95);
  EXPECT_EQ(z[19], 99);
  EXPECT_EQ(z[29], 99);

  // Brings up the exit popup while the piece is still held at its highest.
  kit::key();
  const engine::node* popup = kit::find("panel_exit.png");
  ASSERT_NE(popup, nullptr);
  // A frame has to run so that the draw list contains the popup. Later entries draw over earlier
  // ones, and -1 stands for not found.
  kit::step_frames(1);
  const auto& list = engine::director::instance().draw_list();
  int piece_at = -1;
  int popup_at = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (list[i].source == thumb(1)) piece_at = i;
    if (list[i].source == popup) popup_at = i;
  }
  ASSERT_GE(piece_at, 0);
  ASSERT_GE(popup_at, 0);
  EXPECT_LT(piece_at, popup_at) << "the popup draws over the held piece";
}

TEST_F(Puzzle, TheThirdPieceSolvesThePuzzleTheLaterStateOfTheSameFrameWinning) {
  open(badge);
  place_piece(1);
  place_piece(2);
  kit::press(place(3).x, place(3).y);
  // No release follows: reaching the place is enough to finish the puzzle.
  kit::move(target_place(3).x, target_place(3).y);
  const double solved_at = now();
  const auto mark = audio_mark();
  // placed() reports the finish at once, while state() becomes puzzle_solved 0.5 s later.
  EXPECT_EQ(the_lab()->puzzle().placed(), puzzle_game::puzzle_finished);
  // Both 0.5 s steps of the snap and the solve fall due in one frame.
  kit::step_seconds(0.5 - 1.0 / frames_per_second);
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::piece_snapping);
  kit::step_frames(1);
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::puzzle_solved);

  kit::step_seconds(1.5 - (now() - solved_at));
  ASSERT_EQ(played_at("ui_popup.mp3", mark).size(), 1u);
  EXPECT_NEAR(played_at("ui_popup.mp3", mark)[0] - solved_at, 1.5, 0.02);
  kit::step_seconds(0.55);
  EXPECT_TRUE(near(position(kit::find(badge.board)), parked_point));
  EXPECT_TRUE(near(position(kit::find(badge.outline)), parked_point));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(near(position(target(i)), parked_point)) << i;
  EXPECT_EQ(the_lab()->content().page().blur_background->picture(), "police_office_bg.png")
      << "the evidence story 2 s after the third piece";
}

TEST_F(Puzzle, TheNecklaceUnlocksScene2OfCase2AndReturnsToTheSceneSelection) {
  open(necklace);
  place_piece(1);
  place_piece(2);
  // Not place_piece(), whose 0.65 s wait would come before solved_at is taken.
  drag(3, target_place(3));
  const double solved_at = now();
  // The unlock is stored as soon as the third piece lands, about 2 s before the screen changes.
  EXPECT_TRUE(stored_unlock("case_2_level2"));
  EXPECT_EQ(NEXT_HINT_BLINK, 2);
  kit::step_seconds(1.95 - (now() - solved_at));
  EXPECT_TRUE(still_in_lab());
  EXPECT_NE(the_lab()->content().page().blur_background->picture(), "police_office_bg.png");
  kit::step_seconds(0.1);
  EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
}

// Begins with the puzzle already solved and the shirt still locked. Tests that pick the shirt
// first step 0.4 s, which brings them to about 1.05 s, just past the lock.
class TShirt : public Puzzle {
 protected:
  void SetUp() override {
    Puzzle::SetUp();
    open(tshirt);
    solve();  // the third piece's lock runs 1.0 s; 0.65 s of it have passed
  }
  engine::node* shirt() const { return kit::find("torn_tshirt_piece.png"); }
  engine::node* box() const { return kit::find("Evidence_box.png"); }
};

TEST_F(TShirt, TheWholeShirtWaitsForTheBoxUnderTheHand) {
  EXPECT_FALSE(kit::find("thums_box.png")->visible());
  EXPECT_TRUE(box()->visible());
  EXPECT_TRUE(near(position(box()), evidence_box_place));
  // Invisible yet already in place: the shirt shows itself once picked, and until then the hand
  // marks the spot.
  EXPECT_FALSE(shirt()->visible());
  EXPECT_TRUE(near(position(shirt()), tshirt_place));
  EXPECT_TRUE(hand()->visible());
  // The board stays: the shirt is dragged off it.
  EXPECT_TRUE(near(position(kit::find(tshirt.board)), board_place));
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::puzzle_solved);
}

TEST_F(TShirt, TheHiddenShirtIsPickedWhereItLiesOnceItsLockClears) {
  const auto mark = audio_mark();
  tap(tshirt_place);
  EXPECT_EQ(played("ui_button.mp3", mark), 0) << "locked for 1.0 s after the third piece";
  kit::step_seconds(0.4);
  kit::press(tshirt_place.x, tshirt_place.y);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_TRUE(shirt()->visible());
  EXPECT_FALSE(hand()->visible());
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::tshirt_held);
}

TEST_F(TShirt, LetGoAwayFromTheBoxTheShirtReturnsHiddenForAnotherPick) {
  kit::step_seconds(0.4);
  kit::press(tshirt_place.x, tshirt_place.y);
  kit::move(600, 600);
  // Marked after the first pick, so the single button sound counted at the end belongs to the
  // second one.
  const auto mark = audio_mark();
  kit::release(600, 600);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::puzzle_solved);
  EXPECT_TRUE(near(position(hand()), box_demo_from));
  kit::step_seconds(0.55);
  EXPECT_TRUE(near(position(shirt()), tshirt_place));
  EXPECT_FALSE(shirt()->visible());
  EXPECT_TRUE(hand()->visible());
  // The shirt is back by 0.55 s but can be picked only after its lock, as with the puzzle pieces.
  kit::step_seconds(0.1);
  kit::press(tshirt_place.x, tshirt_place.y);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_TRUE(shirt()->visible());
}

TEST_F(TShirt, TheShirtInItsBoxClearsTheBoardAndOpensTheEvidenceStory) {
  kit::step_seconds(0.4);
  kit::press(tshirt_place.x, tshirt_place.y);
  // A stop short of the box first, so the boxing can be tied to the next move.
  kit::move(500, 370);
  const auto mark = audio_mark();
  // 60 units right of the box's position, at x = 312.39: touching the box is enough, and the shirt
  // then settles at tshirt_in_box by itself.
  kit::move(evidence_box_place.x + 60, evidence_box_place.y);
  const double boxed_at = now();
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::tshirt_boxed);
  EXPECT_EQ(the_lab()->touch_lock, 1);
  kit::release(evidence_box_place.x + 60, evidence_box_place.y);
  EXPECT_EQ(played("return_tool.mp3", mark), 0);
  kit::step_seconds(0.55);
  EXPECT_TRUE(near(position(shirt()), tshirt_in_box));
  EXPECT_EQ(played("ho_find.mp3", mark), 1);
  kit::step_seconds(1.5 - (now() - boxed_at));
  // The last sound is compared, since the mark was set earlier and other popup sounds may lie
  // before it.
  const std::vector<double> popups = played_at("ui_popup.mp3", mark);
  ASSERT_FALSE(popups.empty());
  EXPECT_NEAR(popups.back() - boxed_at, 1.5, 0.02);
  kit::step_seconds(0.55);
  for (const char* picture : {tshirt.board, tshirt.outline, "torn_tshirt_piece.png",
                              "Evidence_box.png", "thums_box.png", "torn_tshirt_1.png"}) {
    EXPECT_TRUE(near(position(kit::find(picture)), parked_point)) << picture;
  }
  EXPECT_EQ(the_lab()->content().page().blur_background->picture(), "police_office_bg.png");
}

TEST_F(Puzzle, TheShirtsSectionsRunOnlyInCase4Scene4) {
  open(badge);
  solve();
  // About 1.15 s after the third piece: late enough that a lock like the T-shirt's 1.0 s cannot be
  // why nothing answers, and before the evidence story at 2 s.
  kit::step_seconds(0.5);
  const auto mark = audio_mark();
  kit::press(tshirt_place.x, tshirt_place.y);
  kit::move(evidence_box_place.x, evidence_box_place.y);
  kit::release(evidence_box_place.x, evidence_box_place.y);
  EXPECT_EQ(played("ui_button.mp3", mark), 0);
  EXPECT_FALSE(kit::find("torn_tshirt_piece.png")->visible());
  EXPECT_EQ(the_lab()->puzzle().state(), puzzle_game::puzzle_solved);
}

// From the popup's Start to the suspect screen, or to the scene selection after
// the necklace.
TEST_F(Puzzle, EveryPuzzlePlaysThroughToItsScenesEnd) {
  for (const variant* v : all_variants) {
    SCOPED_TRACE(v->name);
    reset();
    open(*v);
    solve();
    if (v == &necklace) {
      // With the 0.65 s already spent in solve(), this passes the 2 s after which the necklace
      // leaves the lab.
      kit::step_seconds(1.5);
      EXPECT_NE(kit::screen_as<bg_selection>(), nullptr);
      continue;
    }
    // Without this drag the T-shirt would stay at puzzle_solved and no evidence story would
    // follow.
    if (v == &tshirt) {
      kit::step_seconds(0.4);
      kit::press(tshirt_place.x, tshirt_place.y);
      kit::move(evidence_box_place.x, evidence_box_place.y);
    }
    kit::step_seconds(2.0 + 1.7);  // the evidence story and its lock
    // An assert, because the taps below make sense only on the evidence story's page.
    ASSERT_EQ(the_lab()->content().page().blur_background->picture(), "police_office_bg.png");
    tap(skip_place);  // the evidence story's skip
    kit::step_seconds(1.1);
    tap(start_low);  // the suspect-step popup
    kit::step_seconds(0.1);
    EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
  }
}

}  // namespace
