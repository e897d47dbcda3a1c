// A bar progress timer: shows part of a sprite, from 0 to 100 percent.
//
// The percentage is a float kept within 0..100. The midpoint and the bar change
// rate say where the bar grows from and along which axes (midpoint (0, 1) with rate
// (1, 0) fills from the left edge to the right over the full height).
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/node.h"

namespace engine {

class progress_timer : public node {
 public:
  // The bar shows the sprite's picture; its content size is the picture's. Anchor
  // at the centre. A null sprite gives a null bar.
  static std::unique_ptr<progress_timer> create(std::unique_ptr<sprite> s);
  const char* kind() const override { return "bar"; }
  std::string_view picture() const override;

  float percentage() const { return percentage_; }
  void set_percentage(float p);  // clamped to 0..100; not a number counts as 0
  vec2 midpoint() const { return midpoint_; }
  void set_midpoint(vec2 m) { midpoint_ = m; }
  vec2 bar_change_rate() const { return rate_; }
  void set_bar_change_rate(vec2 r) { rate_ = r; }
  const sprite* bar_sprite() const { return sprite_.get(); }
  // The part of the picture shown now, in the bar's own space.
  rect filled_part() const;

 protected:
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  std::unique_ptr<sprite> sprite_;
  float percentage_ = 0;
  vec2 midpoint_{0.5f, 0.5f};
  vec2 rate_{1, 1};
};

}  // namespace engine
