/*
 * Turns touches into button presses and sideways scrolling, through listeners that the two
 * create() functions attach to their nodes. A button's press goes from none to held and perhaps on
 * to scrolling, and touch_id_ ties it to one finger. While it is held, each move is offered first
 * to the nearest scroll view above, which may take the press over through cancel_press(). From
 * then on the button passes its moves straight to that view's drag(), which ends in the clamping
 * of set_offset().
 */
#include "platform/engine/button.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/draw_list.h"
#include "platform/engine/texture_cache.h"

namespace engine {

namespace {

bool shown_with_ancestors(const node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

// The touch in the space that n's bounding box is in.
vec2 in_parent_space(const node* n, const touch& t) {
  return n->parent() ? n->parent()->convert_to_node_space(t.location()) : t.location();
}

// The search goes upwards and stops at the first match, so with nested views a button's press
// scrolls the innermost one.
scroll_view* nearest_scroll_view(const node* n) {
  for (node* p = n->parent(); p; p = p->parent())
    if (auto* s = dynamic_cast<scroll_view*>(p)) return s;
  return nullptr;
}

// Inside every scroll view above n: what lies outside a view is not shown.
bool inside_scroll_views(const node* n, const touch& t) {
  for (node* p = n->parent(); p; p = p->parent())
    if (auto* s = dynamic_cast<scroll_view*>(p))
      if (!s->bounding_box().contains(in_parent_space(s, t))) return false;
  return true;
}

float distance(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// --- button ---

std::unique_ptr<button> button::create(std::string_view normal, std::string_view pressed) {
  auto b = std::make_unique<button>();
  b->normal_ = std::string(normal);
  b->pressed_ = std::string(pressed);
  b->set_anchor({0.5f, 0.5f});
  auto& cache = texture_cache::instance();
  b->set_content_size(cache.size_of(normal));
  cache.add(pressed);  // loaded (and reported when missing) now, as the normal one
  // The listener's lambdas keep this raw pointer. It stays good when the unique_ptr is moved,
  // since the node itself stays in place, but the listener must not be called after the button is
  // gone.
  button* self = b.get();
  touch_listener l;
  l.swallow = true;
  l.began = [self](const touch& t) { return self->began(t); };
  l.moved = [self](const touch& t) { self->moved(t); };
  l.ended = [self](const touch& t) { self->ended(t); };
  l.cancelled = [self](const touch& t) { self->cancelled(t); };
  b->add_touch_listener(std::move(l));
  return b;
}

bool button::over(const touch& t) const {
  return bounding_box().contains(in_parent_space(this, t)) && inside_scroll_views(this, t);
}

bool button::began(const touch& t) {
  if (!shown_with_ancestors(this) || !over(t)) return false;
  // A second finger on a held button is kept from what lies below, but only the
  // first press is reported.
  if (press_ != press::none) return true;
  press_ = press::held;
  touch_id_ = t.id;
  pressed_now_ = true;
  report(button_event::began);
  return true;
}

void button::moved(const touch& t) {
  if (press_ == press::none || t.id != touch_id_) return;
  if (press_ == press::scrolling) {
    if (scroller_) scroller_->drag(t);
    return;
  }
  // button_moved() may change press_ through cancel_press(), so the state is checked again: once
  // cancelled is reported, no moved may follow.
  if (scroll_view* s = nearest_scroll_view(this)) {
    s->button_moved(this, t);
    if (press_ != press::held) return;
  }
  pressed_now_ = over(t);
  report(button_event::moved);
}

void button::ended(const touch& t) {
  if (press_ == press::none || t.id != touch_id_) return;
  // Remembered because press_ is cleared before the report, so the callback already sees the
  // button released. A press that became a scroll was reported cancelled then and ends silently.
  bool was_held = press_ == press::held;
  press_ = press::none;
  scroller_ = nullptr;
  pressed_now_ = false;
  if (was_held) report(over(t) ? button_event::ended : button_event::cancelled);
}

void button::cancelled(const touch& t) {
  if (press_ == press::none || t.id != touch_id_) return;
  bool was_held = press_ == press::held;
  press_ = press::none;
  scroller_ = nullptr;
  pressed_now_ = false;
  if (was_held) report(button_event::cancelled);
}

void button::cancel_press() {
  if (press_ != press::held) return;
  press_ = press::scrolling;
  pressed_now_ = false;
  report(button_event::cancelled);
}

void button::draw(draw_list& out, const draw_state& at) const {
  if (at.opacity <= 0) return;
  out.add(*this, at, quad_record{picture(), {{0, 0}, content_size()}});
}

void button::report(button_event e) {
  // A copy, so that a callback may replace itself while it runs.
  if (callback cb = callback_) cb(this, e);
}

// --- scroll view ---

std::unique_ptr<scroll_view> scroll_view::create(size2 view, size2 container) {
  auto s = std::make_unique<scroll_view>();
  s->set_content_size(view);
  auto inner = node::create();
  inner->set_content_size(container);
  s->container_ = s->add_child(std::move(inner));
  scroll_view* self = s.get();
  touch_listener l;
  l.swallow = true;
  l.began = [self](const touch& t) {
    // Refusing a second finger during a drag keeps touch_id_ on the first.
    if (self->dragging_ || !shown_with_ancestors(self) ||
        !self->bounding_box().contains(in_parent_space(self, t)))
      return false;
    self->dragging_ = true;
    self->touch_id_ = t.id;
    return true;
  };
  l.moved = [self](const touch& t) {
    if (self->dragging_ && t.id == self->touch_id_) self->drag(t);
  };
  l.ended = [self](const touch& t) {
    if (t.id == self->touch_id_) self->dragging_ = false;
  };
  l.cancelled = l.ended;
  s->add_touch_listener(std::move(l));
  return s;
}

float scroll_view::offset() const { return container_ ? container_->position().x : 0; }

void scroll_view::set_offset(float x) {
  if (!container_ || std::isnan(x)) return;
  // With a view 400 wide and a container of 1000 the range is -600 to 0, so -700 becomes -600. A
  // container of 300 would give +100; min() makes that 0, which pins it at the left end and keeps
  // clamp's lower bound from exceeding its upper.
  float left_most = std::min(view_size().width - container_->content_size().width, 0.0f);
  container_->set_position(std::clamp(x, left_most, 0.0f), container_->position().y);
}

void scroll_view::button_moved(button* b, const touch& t) {
  // The distance counts both axes, so a straight vertical move of 12 also cancels the press,
  // though it scrolls by 0. Exactly 10 is still a press.
  if (distance(t.location(), t.start_location()) <= scroll_threshold) return;
  b->cancel_press();
  b->scroller_ = this;
  drag(t);
}

void scroll_view::drag(const touch& t) {
  // Both points go through the same conversion, so the view's own position drops out and its scale
  // is accounted for. Only the last step counts: a touch going from 0 to 8 to 12 at scale 1
  // scrolls by 4.
  vec2 now = convert_to_node_space(t.location());
  vec2 before = convert_to_node_space(t.previous_location());
  set_offset(offset() + (now.x - before.x));
}

}  // namespace engine
