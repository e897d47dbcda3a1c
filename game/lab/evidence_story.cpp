// The evidence story that closes scene 4: the police office, the officer, the
// case's five pieces of evidence and the texts that sum them up. Its pages are in
// story_pages.cpp, the suspect-step popup that follows in process_popups.cpp.
#include <initializer_list>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

// Panel 1..5 at [0..4]; each is built 40 to the right of its place.
constexpr engine::vec2 evidence_places[5] = {{680.56f, 324.00f},
                                             {869.86f, 319.20f},
                                             {869.86f, 560.40f},
                                             {491.00f, 560.40f},
                                             {680.56f, 560.40f}};
constexpr engine::vec2 built_aside{40, 0};
constexpr engine::vec2 off_left{-2000, 0};
constexpr engine::vec2 panel_place{512, 115};

}  // namespace

void case_1_autopsy::build_evidence_panels() {
  const lab_case_row& pictures = scene_no() == 4 ? case_row() : lab_case(1);
  for (int i = 1; i <= 5; ++i) {
    auto panel = engine::sprite::create(pictures.evidence[i - 1]);
    shell::place_at(panel.get(), evidence_places[i - 1], built_aside);
    panel->set_opacity(0);
    evidence_panels[i] = add_child(std::move(panel));
  }
}

void case_1_autopsy::evidence_story(float) {
  // The scene's own skip sections test for 0 and no longer answer.
  story_skip_state = state_dormant;
  blur_background->set_picture("police_office_bg.png");
  // The scene's own story buttons wait off-screen, out of reach, for the whole story.
  for (engine::node* n :
       std::initializer_list<engine::node*>{skip_button, next_button, story_panel}) {
    n->set_visible(true);
    shell::place_at(n, panel_place, off_left);
  }
  story_panel->run_action(
      act::sequence(act::delay(0.5f), act::move_to(0.5f, shell::design_point(panel_place))));

  auto come_in = [](engine::node* n, engine::vec2 place, float delay, bool eased) {
    n->set_visible(true);
    shell::place_at(n, place, off_left);
    engine::action_ptr move = act::move_to(0.5f, shell::design_point(place));
    if (eased) move = act::ease_back_in_out(std::move(move));
    n->run_action(act::sequence(act::delay(delay), std::move(move)));
  };
  come_in(evidence_skip_button, {97.35f, 42.00f}, 0.5f, false);
  come_in(evidence_next_button, {935.66f, 42.00f}, 0.5f, false);
  come_in(police_name_tag, {152.34f, 210.00f}, 0.5f, false);
  come_in(police_sprite, {116.28f, 321.60f}, 1.0f, true);

  for (int i = 1; i <= 5; ++i) {
    engine::action_ptr arrive = act::spawn(
        act::ease_back_in_out(act::move_to(0.5f, shell::design_point(evidence_places[i - 1]))),
        act::fade_to(1.0f, 255));
    // One sound for the five, as the third starts to move.
    if (i == 3)
      arrive = act::spawn(std::move(arrive), act::call([] { shell::play("cse_elements.mp3"); }));
    evidence_panels[i]->run_action(act::sequence(act::delay(1.5f), std::move(arrive)));
  }
  start_typing(story_label_9, 1.5f);
  schedule_once(&case_1_autopsy::touch_manage, 1.6f);
  evidence_next_state = pages_open;
  evidence_skip_state = pages_open;
}
