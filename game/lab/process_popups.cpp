/*
 * Runs the lab's popup board, with its title and Start button, from parked sprites to the phase or
 * game that Start asks for. autopsy_popup_come clears the story page and glides the board in, and
 * scene 4 then changes the title and arms a game. The Start button's opacity doubles as its state:
 * a tap at start_ready moves it to start_pressed, and a tap there, with a suitable game armed,
 * looks up the case and scene in a table.
 */
#include "game/lab/process_popups.h"

#include <initializer_list>
#include <optional>

#include "game/lab/lab_tools.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr const char* button_sound = "ui_button.mp3";
constexpr engine::vec2 board_place{512, 384};
constexpr engine::vec2 title_place{689.58f, 598.80f};
constexpr engine::vec2 backing_place{686.87f, 572.40f};

// A Start tap at 254, tested in this order: the phase it opens in a case and scene,
// the game it opens at once, and whether the Start then drops to 253 (the wallet
// keeps 254).
struct pressed_start {
  int case_no = 0;
  int scene = 0;
  lab_phase phase = lab_phase::batch_puzzel;
  // Left empty, the Start only asks for the phase.
  std::optional<lab_game> opens = std::nullopt;
  bool drops_to_opened = true;
};

constexpr pressed_start pressed_starts[] = {
    {1, 4, lab_phase::batch_puzzel},
    {1, 1, lab_phase::blood_popup_come, lab_game::blood_test},
    {2, 1, lab_phase::batch_puzzel},
    {3, 4, lab_phase::batch_puzzel},
    {3, 1, lab_phase::finger_popup_come},
    {4, 4, lab_phase::batch_puzzel},
    {4, 1, lab_phase::wallet_come, std::nullopt, false},
};

// The node arrives 0.7 s after the call. Actions already on it keep running, so a caller that
// redirects a node must stop its earlier move first.
void move_in(engine::node* n, engine::vec2 to) {
  n->run_action(act::sequence(act::delay(0.2f), act::move_to(0.5f, shell::design_point(to))));
}

}  // namespace

void process_popups::build() {
  auto parked = [this](const char* picture) {
    return shell::add_scaled(&frame_.layer(), picture, lab::parked);
  };
  process_panel = parked(frame_.scene_row().process_board);
  process_title = parked("1_Autopsy_prosses.png");
  // Scenes other than 1 take case 1's picture.
  clue_test_title = parked(frame_.scene_no() == 1 ? frame_.case_row().clue_test_title
                                                  : lab_case(1).clue_test_title);
  title_backing = parked("back_text.png");
  start_button = parked("Start_button.png");
}

void process_popups::autopsy_popup_come(float) {
  // The page that led here goes.
  const story_page page = frame_.page();
  shell::place_at(page.story_panel, {20000, 20000});
  for (engine::node* n : std::initializer_list<engine::node*>{
           page.police_sprite, page.police_name_tag, page.skip_button, page.next_button,
           page.evidence_skip_button, page.evidence_next_button, page.victims_panel,
           page.autopsy_panel, page.clue_panel_1})
    shell::put_away(n);
  frame_.put_away(story_label::label_1);
  // In scene 4 the second panel and label are put away by scene_4_popup, and only for a scene that
  // opens on its intro.
  if (frame_.scene_no() == 1) {
    shell::put_away(page.clue_panel_2);
    frame_.put_away(story_label::label_2);
  }

  frame_.later(0.3f, [] { shell::play("ui_popup.mp3"); });
  move_in(process_panel, board_place);
  move_in(process_title, title_place);
  start_button->stop_all_actions();
  move_in(title_backing, backing_place);
  if (frame_.scene_no() == 1) {
    move_in(start_button, start_place_high);
  } else {
    scene_4_popup();
  }
  // Later than the 0.7 s glides, so the button is in place before touches count again.
  frame_.clear_lock_after(1.0f);
}

void process_popups::scene_4_popup() {
  // Armed first as the scene's default; the receipt popup below arms its own game after it.
  frame_.arm(lab_game::puzzle);
  if (opens_on_intro(frame_.scene_row())) {
    const story_page page = frame_.page();
    shell::put_away(page.clue_panel_1);
    shell::put_away(page.clue_panel_2);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
  }
  const lab_case_row& row = frame_.case_row();
  retitle(row.scene_4_title, row.scene_4_start);
  // Each later popup of the scene overrides the one before.
  if (frame_.case_no() == 6 && frame_.phone_pages_ended()) {
    frame_.hand_phone_pages_over();
    // The Start that opened the phone left the button at start_pressed. Back at start_ready, it
    // answers through start_ready_tap again, which can then ask for the receipt.
    start_button->set_opacity(start_ready);
    retitle("Check_The_Reciept.png", start_place_low);
    frame_.arm(lab_game::receipt);
  }
  if (frame_.evidence_story_over()) retitle("Who_is_the_killer.png", start_place_low);
}

void process_popups::retitle(const char* title, engine::vec2 start_at) {
  start_button->stop_all_actions();
  // autopsy_popup_come has already queued a glide for the backing, and an earlier retitle may have
  // queued others. Stopping them leaves one move per node, so the last retitle decides where the
  // button lands. The title sprite only changes its picture and keeps the glide it has.
  title_backing->stop_all_actions();
  move_in(title_backing, backing_place);
  process_title->set_picture(title);
  move_in(start_button, start_at);
}

// The nodes stay visible and end at the parking point, from where move_in can bring them back.
void process_popups::popup_leaves() {
  for (engine::node* n : std::initializer_list<engine::node*>{process_panel, process_title,
                                                              title_backing, start_button})
    n->run_action(act::move_to(0.5f, shell::design_point(lab::parked)));
}

void process_popups::popup_put_away() {
  for (engine::node* n : std::initializer_list<engine::node*>{process_panel, clue_test_title,
                                                              title_backing, start_button})
    shell::put_away(n);
}

void process_popups::clue_test_title_leaves() {
  clue_test_title->run_action(act::move_to(0.5f, shell::design_point(lab::parked)));
}

// Shares the board, backing and Start button with the autopsy popup; only the title sprite
// differs. Unlike autopsy_popup_come, it leaves the touch lock alone.
void process_popups::bring_clue_test_popup() {
  frame_.later(0.3f, [] { shell::play("ui_popup.mp3"); });
  move_in(process_panel, board_place);
  move_in(clue_test_title, title_place);
  move_in(title_backing, backing_place);
  move_in(start_button, start_place_high);
}

// --- the Start sections ---

bool process_popups::start_hit() const { return frame_.hits(start_button); }

// The match is exact, so once a tap has lowered the opacity this stays false until something sets
// it back to start_ready.
bool process_popups::start_ready_answers() const {
  return start_hit() && start_button->opacity() == start_ready;
}

void process_popups::start_ready_tap() {
  shell::play(button_sound);
  const int scene = frame_.scene_no();
  const int case_no = frame_.case_no();
  // In scene 4, cases other than 5 and 6 ask for nothing here. In case 1 the first tap only moves
  // the button to start_pressed; the next one, with the puzzle armed, asks for batch_puzzel
  // through the table.
  if (scene == 1) {
    frame_.ask(lab_phase::autopsy_progress, lab_frame::next_frame);
  } else if (scene == 4 && case_no == 5) {
    frame_.ask(lab_phase::batch_puzzel, lab_frame::next_frame);
  } else if (scene == 4 && case_no == 6) {
    // The receipt popup sets the Start back to 255 once the phone is done.
    frame_.ask(frame_.phone_done() ? lab_phase::check_the_bill : lab_phase::unlock_the_phone,
               lab_frame::next_frame);
  }
  frame_.lock_touch();
  start_button->set_opacity(start_pressed);
}

bool process_popups::start_pressed_answers() const {
  // An armed receipt does not count: its Start is answered by start_ready_tap.
  const bool a_game_waits = frame_.armed(lab_game::blood_test) || frame_.armed(lab_game::puzzle) ||
                            frame_.armed(lab_game::fingerprint) || frame_.armed(lab_game::wallet);
  return a_game_waits && start_hit() && start_button->opacity() == start_pressed;
}

void process_popups::start_pressed_tap() {
  shell::play(button_sound);
  // In case 1, scene 1, the second row matches: it asks for blood_popup_come, opens blood_test and
  // drops the button to 253, so start_pressed_answers turns false. Case 4, scene 1 keeps 254, so
  // its Start can answer again while a game is armed.
  for (const pressed_start& s : pressed_starts) {
    if (s.case_no != frame_.case_no() || s.scene != frame_.scene_no()) continue;
    frame_.ask(s.phase, lab_frame::next_frame);
    if (s.opens) frame_.open_game(*s.opens);
    if (s.drops_to_opened) start_button->set_opacity(start_game_opened);
    break;
  }
  frame_.lock_touch();
}
