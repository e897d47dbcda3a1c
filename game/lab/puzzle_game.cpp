/*
 * Runs the drag-and-drop puzzle of the scenes listed in a constant table. build() makes the
 * sprites and looks up this scene's row, and batch_puzzel() glides that row's pictures in. From
 * then on puzzle_state decides what taps(), drag() and release() do: waiting, held, snapping, then
 * waiting again until the third piece makes it solved. The row's ending then asks for the evidence
 * story, stores an unlock, or adds one more drag into a box. Glides, state changes and the touch
 * lock run on separate delays that must agree, so a change to one duration usually means changing
 * its partners.
 */
#include "game/lab/puzzle_game.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "game/lab/lab_tools.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"

namespace act = engine::act;
using engine::vec2;
using lab::at;

// One puzzle: where it is played, its pictures and its points, in design space.
struct puzzle_game::puzzle_layout {
  // What a solved puzzle leads to.
  enum class ending {
    evidence_story,  // the board leaves and the evidence story follows
    scene_unlock,    // the board leaves and the next crime scene opens
    evidence_box,    // the whole T-shirt waits to be dragged into its box
  };
  int case_no = 0;
  int scene = 0;
  const char* board = nullptr;
  const char* outline = nullptr;  // null: no outline, it stays parked
  vec2 targets[3];
  vec2 thumb_starts[3];  // where the thumbnails wait before they glide in
  vec2 thumb_places[3];
  vec2 demo_from, demo_to;  // the hand's demonstration of a drag
  // The rows of cases 1, 3 and 5 name no ending and so get this one.
  ending end = ending::evidence_story;
};

namespace {

using puzzle_layout = puzzle_game::puzzle_layout;
using puzzle_end = puzzle_layout::ending;

constexpr vec2 board_place{512, 384};
constexpr vec2 outline_place{675.15f, 380.40f};
// Also where build() puts the thumbnails, whatever the scene. In case 1 each then glides 40 units
// inward: x goes from 115.94 to 155.94, 364.51 to 324.51 and 212.39 to 252.39.
constexpr std::array<vec2, 3> built_thumbs{
    {{115.94f, 324.00f}, {364.51f, 320.40f}, {212.39f, 177.60f}}};
constexpr std::array<vec2, 3> built_targets{
    {{673.35f, 382.80f}, {596.73f, 298.80f}, {743.66f, 309.60f}}};
constexpr vec2 piece_demo_from{151.44f, 410.40f};
constexpr vec2 piece_demo_to{635.49f, 441.60f};

// The T-shirt and its evidence box.
constexpr vec2 thumbs_box_place{254.20f, 360.00f};
constexpr vec2 evidence_box_place{252.39f, 367.20f};
constexpr vec2 tshirt_place{768.90f, 366.00f};
constexpr vec2 tshirt_in_box{250.59f, 370.80f};
// The demonstration starts at the shirt's x and ends at the box's, with a larger y at both ends
// (432 against 366, 423.60 against 367.20). Moving the shirt or the box means moving these two as
// well.
constexpr vec2 box_demo_from{768.90f, 432.00f};
constexpr vec2 box_demo_to{252.39f, 423.60f};

// Points are listed from 0, while the sprite arrays count from 1, so piece i reads entry i - 1. A
// piece's thumbnail, target and picture number must keep the same order.
constexpr std::array<puzzle_layout, 5> puzzle_layouts{{
    {.case_no = 1,
     .scene = 4,
     .board = "Batch_pro_pop.png",
     .outline = "batch_back.png",
     .targets = {built_targets[0], built_targets[1], built_targets[2]},
     .thumb_starts = {built_thumbs[0], built_thumbs[1], built_thumbs[2]},
     .thumb_places = {{155.94f, 324.00f}, {324.51f, 320.40f}, {252.39f, 177.60f}},
     .demo_from = piece_demo_from,
     .demo_to = piece_demo_to},
    {.case_no = 2,
     .scene = 1,
     .board = "Attach_necklace_pop.png",
     .outline = "shadow_neck.png",
     .targets = {{605.75f, 435.60f}, {761.69f, 435.60f}, {681.46f, 282.00f}},
     .thumb_starts = {built_thumbs[0], built_thumbs[1], built_thumbs[2]},
     .thumb_places = {{157.75f, 325.20f}, {322.70f, 324.00f}, {244.28f, 181.20f}},
     .demo_from = piece_demo_from,
     .demo_to = piece_demo_to,
     .end = puzzle_end::scene_unlock},
    {.case_no = 3,
     .scene = 4,
     .board = "pop_hat_attach.png",
     .outline = "Hat_shadow.png",
     .targets = {{585.92f, 376.80f}, {740.06f, 434.40f}, {736.45f, 331.20f}},
     .thumb_starts = {built_thumbs[0], built_thumbs[1], built_thumbs[2]},
     .thumb_places = {{156.84f, 373.20f}, {334.42f, 362.40f}, {257.80f, 204.00f}},
     .demo_from = piece_demo_from,
     .demo_to = piece_demo_to},
    {.case_no = 4,
     .scene = 4,
     .board = "T-Shirt_pop_bg.png",
     .outline = "shadow.png",
     .targets = {{551.66f, 378.00f}, {747.27f, 422.40f}, {738.25f, 327.60f}},
     .thumb_starts = {{135.77f, 517.20f}, {383.44f, 355.20f}, {130.37f, 201.60f}},
     .thumb_places = {{175.77f, 517.20f}, {343.44f, 355.20f}, {170.37f, 201.60f}},
     .demo_from = {337.13f, 403.20f},
     .demo_to = {743.66f, 472.80f},
     .end = puzzle_end::evidence_box},
    {.case_no = 5,
     .scene = 4,
     .board = "atacch_locket_pop.png",
     .outline = nullptr,
     .targets = {{677.86f, 427.20f}, {708.51f, 381.60f}, {676.96f, 308.40f}},
     .thumb_starts = {{120.45f, 326.40f}, {355.49f, 326.40f}, {204.28f, 183.60f}},
     .thumb_places = {{160.45f, 326.40f}, {315.49f, 326.40f}, {244.28f, 183.60f}},
     .demo_from = piece_demo_from,
     .demo_to = piece_demo_to},
}};

// The scenes whose content names puzzle pictures are exactly the ones laid out here.
static_assert([] {
  // Equal counts, plus pictures for each row laid out, give a match in both directions only while
  // the rows have distinct case and scene pairs. A repeated row is not looked for here.
  int with_pictures = 0;
  for (const lab_scene_row& row : lab_scenes) with_pictures += has_puzzle(row);
  if (with_pictures != static_cast<int>(puzzle_layouts.size())) return false;
  for (const puzzle_layout& p : puzzle_layouts)
    if (!has_puzzle(lab_scene(p.case_no, p.scene))) return false;
  return true;
}());

// The result points into the constant table, so it stays valid for the whole run; null means the
// scene has no puzzle.
const puzzle_layout* puzzle_of(int case_no, int scene) {
  for (const puzzle_layout& p : puzzle_layouts)
    if (p.case_no == case_no && p.scene == scene) return &p;
  return nullptr;
}

// The sprite is placed before it is moved into the layer, as s is given up by the move. Callers
// keep the pointer that add_child returns.
engine::sprite* add_sprite(engine::node& layer, const char* picture, vec2 design) {
  auto s = engine::sprite::create(picture);
  shell::place_at(s.get(), design);
  return layer.add_child(std::move(s));
}

}  // namespace

void puzzle_game::build() {
  puzzle = puzzle_of(frame_.case_no(), frame_.scene_no());
  // This picture and the outline's are only a start: lay_out_puzzle() swaps in the ones of the
  // scene's row.
  puzzle_board = add_sprite(frame_.layer(), "Batch_pro_pop.png", lab::parked);
  thumbs_box = add_sprite(frame_.layer(), "thums_box.png", lab::parked);
  evidence_box = add_sprite(frame_.layer(), "Evidence_box.png", lab::parked);
  evidence_box->set_visible(false);
  puzzle_outline = add_sprite(frame_.layer(), "batch_back.png", lab::parked);
  const lab_scene_row& row = frame_.scene_row();
  for (int i = 1; i <= 3; ++i) {
    // The formatted name is a temporary that lives until add_sprite returns, so its c_str() is
    // good for this call only.
    piece_thumbs[i] = add_sprite(frame_.layer(), engine::format(row.puzzle_thumbs, i).c_str(),
                                 built_thumbs[i - 1]);
    piece_thumbs[i]->set_opacity(0);
  }
  for (int i = 1; i <= 3; ++i) {
    piece_targets[i] = add_sprite(frame_.layer(), engine::format(row.puzzle_pieces, i).c_str(),
                                  built_targets[i - 1]);
    // Visibility doubles as the record of a filled place: drag_piece() lets a piece snap only
    // while its target is hidden.
    piece_targets[i]->set_visible(false);
  }
  tshirt_piece = add_sprite(frame_.layer(), "torn_tshirt_piece.png", lab::parked);
  tshirt_piece->set_visible(false);
}

void puzzle_game::batch_puzzel(float) {
  // Comes before the null check, so the lock is released in a scene without a puzzle too. The 2.1
  // s fall just after the thumbnails finish fading in at 2.0 s.
  frame_.clear_lock_after(2.1f);
  // Only the puzzle scenes' Start asks for it.
  if (!puzzle) return;
  lab::pointer_demo(frame_.hand(), at(puzzle->demo_from), at(puzzle->demo_to), 2.0f);
  frame_.later(0.1f, [] { shell::play("ui_popup.mp3"); });
  frame_.later(0.5f, [] { shell::play("ui_popup.mp3"); });
  frame_.popup_leaves();
  // In scene 1 the puzzle came from the clue-test popup, whose title leaves too.
  if (frame_.scene_no() == 1) frame_.clue_test_title_leaves();
  lay_out_puzzle();
  // Set at once, although the thumbnails are still on their way: their opacity keeps taps() from
  // picking one before the fade ends.
  puzzle_state = piece_waiting;
}

void puzzle_game::lay_out_puzzle() {
  puzzle_board->set_picture(puzzle->board);
  puzzle_board->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, at(board_place))));
  if (puzzle->outline) {
    puzzle_outline->set_picture(puzzle->outline);
    puzzle_outline->run_action(
        act::sequence(act::delay(0.5f), act::move_to(0.5f, at(outline_place))));
  }
  // Placed without a glide, since the targets are hidden; from here on they serve as the drop
  // areas.
  for (int i = 1; i <= 3; ++i) shell::place_at(piece_targets[i], puzzle->targets[i - 1]);
  // Faded in by 2 s, when they start to answer.
  for (int i = 1; i <= 3; ++i) {
    engine::sprite* thumb = piece_thumbs[i];
    thumb->stop_all_actions();
    shell::place_at(thumb, puzzle->thumb_starts[i - 1]);
    // After the 1 s wait the glide ends at 1.5 s and the fade at 2.0 s. The fade must end on
    // exactly piece_ready, because taps() compares for equality and a thumbnail at 254 would not
    // answer.
    thumb->run_action(act::sequence(act::delay(1.0f),
                                    act::spawn(act::move_to(0.5f, at(puzzle->thumb_places[i - 1])),
                                               act::fade_to(1.0f, piece_ready))));
  }
  // The evidence box and the shirt glide in hidden along with the thumbnail box, so that
  // puzzle_done() only has to swap the two boxes where they stand.
  if (puzzle->end == puzzle_end::evidence_box) {
    for (auto [n, place] :
         {std::pair{thumbs_box, thumbs_box_place}, std::pair{evidence_box, evidence_box_place},
          std::pair{tshirt_piece, tshirt_place}})
      n->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, at(place))));
  }
}

// --- touches ---

void puzzle_game::taps() {
  for (int i = 1; i <= 3; ++i) {
    const engine::sprite* thumb = piece_thumbs[i];
    // The state is read anew for each thumbnail. Where 1 and 2 overlap under the touch, picking 1
    // makes the state piece_held and 2 is passed over.
    if (puzzle_state == piece_waiting && frame_.hits(thumb) && thumb->opacity() == piece_ready)
      pick_piece(i);
  }
  // The whole T-shirt answers while it is still hidden, where it lies.
  if (tshirt_puzzle() && puzzle_state == puzzle_solved && frame_.hits(tshirt_piece)) pick_tshirt();
}

void puzzle_game::drag() {
  // Snapping or boxing changes the state in the middle of a touch, so the later moves of that
  // touch do nothing, and its release does not send the piece back.
  if (puzzle_state == piece_held) {
    drag_piece();
  } else if (puzzle_state == tshirt_held && tshirt_puzzle()) {
    drag_tshirt();
  }
}

void puzzle_game::release() {
  if (puzzle_state == piece_held) {
    return_piece();
  } else if (puzzle_state == tshirt_held && tshirt_puzzle()) {
    return_tshirt();
  }
}

bool puzzle_game::tshirt_puzzle() const {
  // puzzle is null in scenes without one, and taps() asks this in whatever scene it runs.
  return puzzle && puzzle->end == puzzle_end::evidence_box;
}

void puzzle_game::pick_piece(int index) {
  engine::sprite* thumb = piece_thumbs[index];
  lab::take_tool(frame_.hand(), thumb);
  held_piece = index;
  held_home = thumb->position();
  // Only return_piece() sets 255 again, so a piece that snaps keeps 254 and cannot be picked a
  // second time.
  thumb->set_opacity(piece_picked);
  puzzle_state = piece_held;
  frame_.lock_touch();
}

void puzzle_game::drag_piece() {
  engine::sprite* thumb = piece_thumbs[held_piece];
  thumb->set_position(frame_.touch_point());
  // Over everything else in the lab, but never over a popup at z 100.
  thumb->set_local_z(std::min(thumb->local_z() + held_piece_rise, held_piece_top));
  engine::sprite* target = piece_targets[held_piece];
  // Only the held piece's own target is tested; passing over another place does nothing.
  if (lab::overlaps(thumb, target) && !target->visible())
    snap_piece(thumb, target);
  if (placed_count == 3) puzzle_done();
}

void puzzle_game::snap_piece(engine::sprite* thumb, engine::sprite* target) {
  lab::stop_pointer(frame_.hand());
  ++placed_count;
  // The thumbnail hides at 0.5 s, the moment its target shows, so the piece seems to stay where it
  // landed.
  thumb->run_action(act::sequence(act::move_to(0.5f, target->position()), act::hide()));
  target->run_action(act::sequence(act::delay(0.5f), act::show()));
  frame_.find_sound_after(0.3f);
  frame_.clear_lock_after(0.6f);
  // The next piece can be picked from 0.5 s by state and from 0.6 s by the lock. Shortening the
  // lock below the state's delay would let in touches that find no state to answer them.
  frame_.later(0.5f, [this] { puzzle_state = piece_waiting; });
  puzzle_state = piece_snapping;
}

void puzzle_game::puzzle_done() {
  // Moves the count from 3 to 4, so the test in drag_piece() cannot start the ending twice.
  // placed() therefore reads 4, not 3, once the puzzle is finished.
  placed_count = puzzle_finished;
  // Started after the snap's reset of the same moment, so the state ends solved.
  frame_.later(0.5f, [this] { puzzle_state = puzzle_solved; });
  frame_.later(1.5f, [] { shell::play("ui_popup.mp3"); });
  switch (puzzle->end) {
    case puzzle_end::evidence_story:
      // The glide starts at 1.5 s and takes 0.5 s, so the board is gone by the 2.0 s given with
      // the story request.
      board_leaves(1.5f);
      frame_.ask(lab_phase::evidence_story, 2.0f);
      break;
    case puzzle_end::scene_unlock:
      board_leaves(1.5f);
      frame_.store_unlock(2, 2.0f);
      break;
    case puzzle_end::evidence_box:
      lab::pointer_demo(frame_.hand(), at(box_demo_from), at(box_demo_to), 0.5f);
      // Both boxes switch at 0.5 s, the moment the state becomes puzzle_solved and the shirt can
      // be taken.
      thumbs_box->run_action(act::sequence(act::delay(0.5f), act::hide()));
      evidence_box->run_action(act::sequence(act::delay(0.5f), act::show()));
      // Replaces the snap's 0.6 s: the shirt answers once the hand has shown the way.
      frame_.clear_lock_after(1.0f);
      break;
  }
}

// The thumbnails are not in the list, as each was hidden by its snap. An outline that never came
// in is simply sent to where it already is.
void puzzle_game::board_leaves(float after) {
  for (engine::sprite* n :
       {puzzle_board, puzzle_outline, piece_targets[1], piece_targets[2], piece_targets[3]})
    n->run_action(act::sequence(act::delay(after), act::move_to(0.5f, at(lab::parked))));
}

void puzzle_game::return_piece() {
  // Once a piece is in place the player has seen how it goes.
  if (placed_count == 0)
    lab::pointer_demo(frame_.hand(), at(puzzle->demo_from), at(puzzle->demo_to), 0.5f);
  engine::sprite* thumb = piece_thumbs[held_piece];
  lab::return_tool({.tool = thumb, .rest = held_home});
  // The lock outlasts the release because the piece is pickable again at once by state and
  // opacity: a pick during the glide back would store a point on the way as held_home.
  frame_.clear_lock_after(0.6f);
  thumb->set_opacity(piece_ready);
  puzzle_state = piece_waiting;
}

void puzzle_game::pick_tshirt() {
  // Shown as it is taken up: it lay there hidden.
  lab::take_tool(frame_.hand(), tshirt_piece);
  puzzle_state = tshirt_held;
  frame_.lock_touch();
}

void puzzle_game::drag_tshirt() {
  tshirt_piece->set_position(frame_.touch_point());
  if (!lab::overlaps(tshirt_piece, evidence_box)) return;
  // This glide ends at 0.5 s, well before the same shirt's move to the parking place starts at 1.5
  // s, so the two never pull at it together.
  tshirt_piece->run_action(act::move_to(0.5f, at(tshirt_in_box)));
  frame_.find_sound_after(0.3f);
  frame_.later(1.5f, [] { shell::play("ui_popup.mp3"); });
  board_leaves(1.5f);
  for (engine::node* n : {tshirt_piece, evidence_box, thumbs_box})
    n->run_action(act::sequence(act::delay(1.5f), act::move_to(0.5f, at(lab::parked))));
  frame_.ask(lab_phase::evidence_story, 2.0f);
  // Unlike a snap, boxing the shirt sets no timer here to release the lock.
  frame_.lock_touch();
  puzzle_state = tshirt_boxed;
}

void puzzle_game::return_tshirt() {
  lab::pointer_demo(frame_.hand(), at(box_demo_from), at(box_demo_to), 0.5f);
  lab::return_tool({.tool = tshirt_piece, .rest = at(tshirt_place), .hides = true});
  frame_.clear_lock_after(0.6f);
  // Back to solved rather than waiting: the shirt is hidden again at its place, and the same tap
  // test picks it up for another try.
  puzzle_state = puzzle_solved;
}
