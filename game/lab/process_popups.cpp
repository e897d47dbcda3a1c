// Process popups: the board, title, plate and Start button that glide in from the
// lower left before each process, and the Start sections at 255 and 254 of the
// dispatch (the suspect-step section is the evidence story's hand-over).
#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

using lab = case_1_autopsy;

constexpr const char* button_sound = "ui_button.mp3";
constexpr engine::vec2 off_screen{-1024, -512};
constexpr engine::vec2 board_place{512, 384};
constexpr engine::vec2 title_place{689.58f, 598.80f};
constexpr engine::vec2 backing_place{686.87f, 572.40f};

// A Start tap at 254, tested in this order: the phase it opens in a case and scene,
// the game state it sets, and whether the Start then drops to 253 (the wallet
// keeps 254).
struct pressed_start {
  int case_no = 0;
  int scene = 0;
  lab_phase phase = lab_phase::batch_puzzel;
  int lab::*state = nullptr;
  int state_value = 0;
  bool drops_to_opened = true;
};

constexpr pressed_start pressed_starts[] = {
    {1, 4, lab_phase::batch_puzzel},
    {1, 1, lab_phase::blood_popup_come, &lab::blood_test_state, 1},
    {2, 1, lab_phase::batch_puzzel},
    {3, 4, lab_phase::batch_puzzel},
    {3, 1, lab_phase::finger_popup_come},
    {4, 4, lab_phase::batch_puzzel},
    {4, 1, lab_phase::wallet_come, nullptr, 0, false},
};

void move_in(engine::node* n, engine::vec2 to) {
  n->run_action(act::sequence(act::delay(0.2f), act::move_to(0.5f, shell::design_point(to))));
}

}  // namespace

void case_1_autopsy::build_process_popups() {
  auto parked = [this](const char* picture) {
    return shell::add_scaled(this, picture, off_screen);
  };
  process_panel = parked(scene_row().process_board);
  process_title = parked("1_Autopsy_prosses.png");
  clue_test_title =
      parked(scene_no() == 1 ? case_row().clue_test_title : lab_case(1).clue_test_title);
  title_backing = parked("back_text.png");
  start_button = parked("Start_button.png");
}

void case_1_autopsy::autopsy_popup_come(float) {
  // The page that led here goes.
  const story_page page = frame_.page();
  shell::place_at(page.story_panel, {20000, 20000});
  for (engine::node* n : std::initializer_list<engine::node*>{
           page.police_sprite, page.police_name_tag, page.skip_button, page.next_button,
           page.evidence_skip_button, page.evidence_next_button, page.victims_panel,
           page.autopsy_panel, page.clue_panel_1})
    put_away(n);
  frame_.put_away(story_label::label_1);
  if (scene_no() == 1) {
    put_away(page.clue_panel_2);
    frame_.put_away(story_label::label_2);
  }

  later(0.3f, [] { shell::play("ui_popup.mp3"); });
  move_in(process_panel, board_place);
  move_in(process_title, title_place);
  start_button->stop_all_actions();
  move_in(title_backing, backing_place);
  if (scene_no() == 1) {
    move_in(start_button, start_place_high);
  } else {
    scene_4_popup();
  }
  schedule_once(&case_1_autopsy::touch_manage, 1.0f);
}

void case_1_autopsy::scene_4_popup() {
  frame_.arm(lab_game::puzzle);
  if (opens_on_intro(scene_row())) {
    put_away(frame_.page().clue_panel_1);
    put_away(frame_.page().clue_panel_2);
    frame_.put_away(story_label::label_1);
    frame_.put_away(story_label::label_2);
  }
  retitle(case_row().scene_4_title, case_row().scene_4_start);
  // Each later popup of the scene overrides the one before.
  const bool phone_pages_ended = frame_.phone_pages_over();
  if (case_no() == 6 && phone_pages_ended) {
    frame_.hand_phone_pages_over();
    start_button->set_opacity(start_ready);
    retitle("Check_The_Reciept.png", start_place_low);
    frame_.arm(lab_game::receipt);
  }
  if (frame_.evidence_story_over()) retitle("Who_is_the_killer.png", start_place_low);
}

void case_1_autopsy::retitle(const char* title, engine::vec2 start_at) {
  start_button->stop_all_actions();
  title_backing->stop_all_actions();
  move_in(title_backing, backing_place);
  process_title->set_picture(title);
  move_in(start_button, start_at);
}

void case_1_autopsy::popup_leaves() {
  for (engine::node* n : std::initializer_list<engine::node*>{process_panel, process_title,
                                                              title_backing, start_button})
    n->run_action(act::move_to(0.5f, shell::design_point(off_screen)));
}

void case_1_autopsy::popup_put_away() {
  for (engine::node* n : std::initializer_list<engine::node*>{process_panel, clue_test_title,
                                                              title_backing, start_button})
    put_away(n);
}

void case_1_autopsy::bring_clue_test_popup() {
  later(0.3f, [] { shell::play("ui_popup.mp3"); });
  move_in(process_panel, board_place);
  move_in(clue_test_title, title_place);
  move_in(title_backing, backing_place);
  move_in(start_button, start_place_high);
}

// --- the Start sections ---

void case_1_autopsy::start_ready_tap() {
  shell::play(button_sound);
  if (scene_no() == 1) {
    frame_.ask(lab_phase::autopsy_progress, next_frame);
  } else if (scene_no() == 4 && case_no() == 5) {
    frame_.ask(lab_phase::batch_puzzel, next_frame);
  } else if (scene_no() == 4 && case_no() == 6) {
    // The receipt popup sets the Start back to 255 once the phone is done.
    frame_.ask(phone_state == phone_done ? lab_phase::check_the_bill : lab_phase::unlock_the_phone,
               next_frame);
  }
  touch_lock = 1;
  start_button->set_opacity(start_pressed);
}

bool case_1_autopsy::start_pressed_open() const {
  return frame_.armed(lab_game::blood_test) || frame_.armed(lab_game::puzzle) ||
         frame_.armed(lab_game::fingerprint) || frame_.armed(lab_game::wallet);
}

void case_1_autopsy::start_pressed_tap() {
  shell::play(button_sound);
  for (const pressed_start& s : pressed_starts) {
    if (s.case_no != case_no() || s.scene != scene_no()) continue;
    frame_.ask(s.phase, next_frame);
    if (s.state) this->*s.state = s.state_value;
    if (s.drops_to_opened) start_button->set_opacity(start_game_opened);
    break;
  }
  touch_lock = 1;
}
