/*
 * Stages the assistant's verdict page and its exit to the clue-test popup. build() parks the girl
 * and her hidden name tag, girl_story_come() sends the bench off and brings the page in, and
 * autopsy_popup_come_after_girl_story() clears that page and arms the case's clue game. The moves
 * are not chained to one another: each carries its own delay from the moment of the call, so a
 * changed time has to be matched against the others and the lock release.
 */
#include "game/lab/assistant.h"

#include <initializer_list>

#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr engine::vec2 girl_place{164.06f, 369.60f};
constexpr engine::vec2 off_left{-2000, 0};

engine::action_ptr eased_move(float d, engine::vec2 to, engine::vec2 raw = {}) {
  return act::ease_back_in_out(act::move_to(d, shell::design_point(to, raw)));
}

}  // namespace

void assistant::build() {
  lab_girl = shell::add_scaled(&frame_.layer(), "lab_girl_character.png", girl_place, {-500, 0});
  name_tag = shell::add_scaled(&frame_.layer(), "Yevra.png", {82.93f, 210.00f}, off_left);
  name_tag->set_visible(false);
}

void assistant::girl_story_come(float) {
  shell::play("ui_popup.mp3");
  lab_girl->run_action(eased_move(0.5f, girl_place, {-500, 0}));
  frame_.bench_leaves();

  frame_.label_text(story_label::label_3)->set_local_z(5);
  frame_.label_text(story_label::label_4)->set_local_z(5);
  const story_page page = frame_.page();
  for (engine::node* n : std::initializer_list<engine::node*>{page.story_panel, name_tag,
                                                              page.next_button, page.skip_button})
    n->set_local_z(3);

  frame_.slide_in(page.weapon_panel, 2.5f, {845.52f, 625.20f - 100});
  frame_.story_page_comes_in(name_tag, {82.93f, 210.00f}, {152.34f, 205.20f}, 2.5f);
  // Her exit ends at 0.5 s, so this second move never competes with the first. She is back at 3.0
  // + 0.5 = 3.5 s, just as the lock is released.
  lab_girl->run_action(act::sequence(act::delay(3.0f), eased_move(0.5f, girl_place)));
  // The verdict starts typing as the lock is released.
  frame_.start_typing(story_label::label_3, 3.5f);
  frame_.clear_lock_after(3.5f);
}

void assistant::autopsy_popup_come_after_girl_story(float) {
  shell::put_away(name_tag);
  shell::put_away(lab_girl);
  const story_page page = frame_.page();
  shell::place_at(page.story_panel, {20000, 20000});
  shell::put_away(page.skip_button);
  shell::put_away(page.next_button);
  shell::put_away(page.weapon_panel);
  frame_.put_away(story_label::label_3);
  frame_.put_away(story_label::label_4);

  frame_.bring_clue_test_popup();
  // One game at most is armed, chosen by the case's row; with none the popup still comes but
  // nothing is armed.
  switch (frame_.case_row().scene_1_game) {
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
      frame_.hold_lock();
      break;
    case clue_game::none:
      break;
  }
  frame_.clear_lock_after(1.0f);
}
