/*
 * Shows part of a sprite's picture as a bar. The percentage becomes a share of 0..1, span turns it
 * into a range on each axis, and draw emits the resulting rectangle, which is worked out afresh on
 * each call.
 */
#include "platform/engine/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/draw_list.h"

namespace engine {

namespace {

// The shown span [lo, hi] of 0..1 along one axis.
void span(float midpoint, float rate, float share, float& lo, float& hi) {
  // Rate 0 keeps the axis full. With midpoint 0, rate 1 and share 0.25, the span -0.125..0.125 is
  // shifted to 0..0.25, keeping its length.
  float shown = std::clamp((1 - rate) + rate * share, 0.0f, 1.0f);
  lo = midpoint - shown / 2;
  hi = midpoint + shown / 2;
  if (lo < 0) {
    hi -= lo;
    lo = 0;
  }
  if (hi > 1) {
    lo -= hi - 1;
    hi = 1;
  }
  lo = std::max(lo, 0.0f);
}

}  // namespace

std::unique_ptr<progress_timer> progress_timer::create(std::unique_ptr<sprite> s) {
  if (!s) return nullptr;
  auto bar = std::make_unique<progress_timer>();
  bar->set_anchor({0.5f, 0.5f});
  bar->set_content_size(s->content_size());
  bar->sprite_ = std::move(s);
  return bar;
}

std::string_view progress_timer::picture() const {
  return sprite_ ? sprite_->picture() : std::string_view{};
}

void progress_timer::set_percentage(float p) {
  // Clamping alone would let a NaN through.
  percentage_ = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 100.0f);
}

rect progress_timer::filled_part() const {
  size2 size = content_size();
  float share = percentage_ / 100;
  float x0, x1, y0, y1;
  span(midpoint_.x, rate_.x, share, x0, x1);
  span(midpoint_.y, rate_.y, share, y0, y1);
  return {{x0 * size.width, y0 * size.height}, {(x1 - x0) * size.width, (y1 - y0) * size.height}};
}

void progress_timer::draw(draw_list& out, const draw_state& at) const {
  if (at.opacity <= 0) return;
  const rect part = filled_part();
  // Written as negated comparisons so that a NaN extent is skipped too.
  if (!(part.size.width > 0) || !(part.size.height > 0)) return;
  out.add(*this, at, quad_record{picture(), part});
}

}  // namespace engine
