#include "game/lab/lab_content_nodes.h"

#include "game/shell/placing.h"

namespace {

// Panels wait 40 to the right of where they slide to, at the height of their page.
constexpr engine::vec2 waiting{40, -100};
constexpr engine::vec2 skip_place{97.35f, 42.00f};
constexpr engine::vec2 next_place{935.66f, 42.00f};

engine::sprite* transparent(engine::sprite* s) {
  s->set_opacity(0);
  return s;
}

}  // namespace

void lab_content_nodes::build_background() {
  blur_background = shell::add_scaled(&frame_.layer(), frame_.scene_row().background, {512, 384});
}

void lab_content_nodes::build_story_page() {
  engine::node* layer = &frame_.layer();
  const lab_scene_row& row = frame_.scene_row();
  const bool two_items = shows_two_items(row);
  // Only scene 1 shows the victim's and the weapon panels; elsewhere they keep case 1's.
  const lab_case_row& panels = frame_.scene_no() == 1 ? frame_.case_row() : lab_case(1);
  victims_panel =
      transparent(shell::add_scaled(layer, panels.victims, {682.37f, 625.20f}, waiting));
  autopsy_panel =
      transparent(shell::add_scaled(layer, "autopsy_case1_panel.png", {870, 625.20f}, waiting));
  // One found item stands alone at the right; two share the page.
  const engine::vec2 first_at = frame_.scene_no() == 1 || two_items
                                    ? engine::vec2{682.37f, 625.20f}
                                    : engine::vec2{845.52f, 625.20f};
  clue_panel_1 = transparent(shell::add_scaled(layer, row.found[0], first_at, waiting));
  const char* second = two_items ? row.found[1] : lab_scene(1, 1).found[1];
  clue_panel_2 = transparent(shell::add_scaled(layer, second, {870, 625.20f}, waiting));
  weapon_panel = transparent(shell::add_scaled(layer, panels.weapon, {845.52f, 625.20f}, waiting));
  police_sprite = shell::add_scaled(layer, "police.png", {116.28f, 321.60f});
  story_panel = shell::add_scaled(layer, "Panel_text.png", {512, 115});
  skip_button = shell::add_scaled(layer, "skip_button.png", skip_place);
  next_button = shell::add_scaled(layer, "next_button.png", next_place);
  evidence_skip_button = shell::add_scaled(layer, "skip_button.png", skip_place);
  evidence_next_button = shell::add_scaled(layer, "next_button.png", next_place);
  evidence_skip_button->set_visible(false);
  evidence_next_button->set_visible(false);
  police_name_tag = shell::add_scaled(layer, "tavin.png", {152.34f, 205.20f});

  // The right-hand panel arrives first, the left-hand one a second later. In scene 1
  // the found items wait for the second intro page.
  if (frame_.scene_no() == 1) {
    frame_.slide_in(autopsy_panel, 0.2f, {870, 525.20f});
    frame_.slide_in(victims_panel, 1.2f, {682.37f, 525.20f});
  } else if (two_items) {
    frame_.slide_in(clue_panel_2, 0.2f, {870, 525.20f});
    frame_.slide_in(clue_panel_1, 1.2f, {682.37f, 525.20f});
  } else {
    frame_.slide_in(clue_panel_1, 0.2f, {870, 525.20f});
  }
}

story_page lab_content_nodes::page() const {
  return {.blur_background = blur_background,
          .police_sprite = police_sprite,
          .police_name_tag = police_name_tag,
          .story_panel = story_panel,
          .skip_button = skip_button,
          .next_button = next_button,
          .evidence_skip_button = evidence_skip_button,
          .evidence_next_button = evidence_next_button,
          .victims_panel = victims_panel,
          .autopsy_panel = autopsy_panel,
          .clue_panel_1 = clue_panel_1,
          .clue_panel_2 = clue_panel_2,
          .weapon_panel = weapon_panel};
}
