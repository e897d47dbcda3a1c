/*
 * Places nodes from design coordinates: put_away, place_at and add_scaled all go through
 * design_point, so each gets the same conversion with the raw offset added unscaled.
 */
#include "game/shell/placing.h"

#include "game/shell/design_space.h"

namespace shell {

engine::vec2 design_point(engine::vec2 design, engine::vec2 raw) {
  return design_to_layer(design.x, design.y) + raw;
}

void place_at(engine::node* n, engine::vec2 design, engine::vec2 raw) {
  n->set_position(design_point(design, raw));
}

void put_away(engine::node* n) {
  if (!n) return;
  n->set_visible(false);
  place_at(n, {2000, 2000});
}

engine::sprite* add_scaled(engine::node* parent, std::string_view picture, engine::vec2 design,
                           engine::vec2 raw, int z) {
  auto s = engine::sprite::create(picture);
  if (!s) return nullptr;
  s->set_position(design_point(design, raw));
  // One factor for both axes, the mean of the two, keeps the picture's proportions when they
  // differ.
  s->set_scale(design_scale());
  return parent->add_child(std::move(s), z);
}

std::unique_ptr<engine::progress_timer> left_to_right_bar(std::string_view picture) {
  auto bar = engine::progress_timer::create(engine::sprite::create(picture));
  if (!bar) return nullptr;
  bar->set_anchor({0, 1});
  // With midpoint x at 0 the left edge stays put while the change rate below varies only the
  // width.
  bar->set_midpoint({0, 1});
  bar->set_bar_change_rate({1, 0});
  bar->set_percentage(0);
  return bar;
}

}  // namespace shell
