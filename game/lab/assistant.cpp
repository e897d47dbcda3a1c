// The assistant's findings after the autopsy: the bench leaves, she reports the
// cause of death on the story panel, and her page gives way to the clue-test popup.
#include <initializer_list>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr engine::vec2 girl_place{164.06f, 369.60f};
constexpr engine::vec2 off_left{-2000, 0};
constexpr engine::vec2 raised{0, 1000};

engine::action_ptr eased_move(float d, engine::vec2 to, engine::vec2 raw = {}) {
  return act::ease_back_in_out(act::move_to(d, shell::design_point(to, raw)));
}

// After a delay, a 1.0 s move back where the node was built while fading out in 0.5 s.
void leave_to(engine::node* n, float delay, engine::vec2 to, engine::vec2 raw) {
  n->run_action(act::sequence(
      act::delay(delay),
      act::spawn(act::move_to(1.0f, shell::design_point(to, raw)), act::fade_to(0.5f, 0))));
}

}  // namespace

void case_1_autopsy::build_assistant() {
  lab_girl = shell::add_scaled(this, "lab_girl_character.png", girl_place, {-500, 0});
  name_tag = shell::add_scaled(this, "Yevra.png", {82.93f, 210.00f}, off_left);
  name_tag->set_visible(false);
}

void case_1_autopsy::girl_story_come(float) {
  shell::play("ui_popup.mp3");
  lab_girl->run_action(eased_move(0.5f, girl_place, {-500, 0}));
  lab_panel->run_action(act::sequence(
      act::delay(1.0f), act::move_to(0.5f, shell::design_point({512.90f, 96.00f}, {0, -500}))));
  leave_to(autopsy_icon, 0, {157.75f, 106.80f}, {-100, 0});
  leave_to(finish_button, 0, {162.25f, 36.00f}, {-100, 0});
  leave_to(bench_screen, 1.0f, {767.10f, 607.20f}, raised);
  leave_to(progress_sign, 1.0f, {768.90f, 620.40f}, raised);
  leave_to(progress_back, 1.0f, {768.00f, 523.20f}, raised);
  leave_to(fast_button, 1.0f, {764.39f, 394.80f}, raised);
  progress_bar->run_action(act::sequence(act::delay(1.0f), act::fade_to(0.5f, 0)));

  frame_.label_text(story_label::label_3)->set_local_z(5);
  frame_.label_text(story_label::label_4)->set_local_z(5);
  const story_page page = frame_.page();
  for (engine::node* n : std::initializer_list<engine::node*>{page.story_panel, name_tag,
                                                              page.next_button, page.skip_button})
    n->set_local_z(3);

  frame_.slide_in(page.weapon_panel, 2.5f, {845.52f, 625.20f - 100});
  frame_.story_page_comes_in(name_tag, {82.93f, 210.00f}, {152.34f, 205.20f}, 2.5f);
  lab_girl->run_action(act::sequence(act::delay(3.0f), eased_move(0.5f, girl_place)));
  // The verdict starts typing as the lock is released.
  frame_.start_typing(story_label::label_3, 3.5f);
  schedule_once(&case_1_autopsy::touch_manage, 3.5f);
}

void case_1_autopsy::autopsy_popup_come_after_girl_story(float) {
  const story_page page = frame_.page();
  put_away(name_tag);
  put_away(lab_girl);
  shell::place_at(page.story_panel, {20000, 20000});
  put_away(page.skip_button);
  put_away(page.next_button);
  put_away(page.weapon_panel);
  frame_.put_away(story_label::label_3);
  frame_.put_away(story_label::label_4);

  bring_clue_test_popup();
  switch (case_row().scene_1_game) {
    case clue_game::blood_test:
      frame_.arm(lab_game::blood_test);
      break;
    case clue_game::necklace:
      frame_.arm(lab_game::puzzle);
      break;
    case clue_game::fingerprint:
      frame_.arm(lab_game::fingerprint);
      break;
    case clue_game::wallet:
      frame_.arm(lab_game::wallet);
      // The verdict page's own release of the lock would come too soon.
      touch_lock = 1;
      unschedule(&case_1_autopsy::touch_manage);
      break;
    case clue_game::none:
      break;
  }
  schedule_once(&case_1_autopsy::touch_manage, 1.0f);
}
