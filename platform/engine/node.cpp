// The node tree and node geometry. Timers and actions are kept by the scheduler
// (scheduler.cpp), which owns the one list they run from.
#include "platform/engine/node.h"

#include <algorithm>

#include "platform/engine/context.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/texture_cache.h"
#include "platform/engine/view.h"

namespace engine {

namespace {

// Order of adding across the whole process; only its order matters.
unsigned long next_arrival = 0;

}  // namespace

node::node() = default;

node::~node() {
  // Children and parts go first, while this node is still whole.
  for (auto& c : children_) c->parent_ = nullptr;
  // With parent_ cleared beforehand, a child being destroyed sees no parent, and a
  // remove_from_parent call made from its destructor returns at once instead of touching this
  // list.
  children_.clear();
  for (auto& part : parts_) part->parent_ = nullptr;
  parts_.clear();
  // A node that outlives every context has no entries left to drop.
  if (context::exists()) scheduler::instance().forget(this);
}

std::unique_ptr<node> node::create() { return std::make_unique<node>(); }

void node::insert_sorted(std::unique_ptr<node> child) {
  // Equal z keeps the order of adding: a new child goes after its equals.
  auto at = std::upper_bound(children_.begin(), children_.end(), child,
                             [](const std::unique_ptr<node>& x, const std::unique_ptr<node>& y) {
                               // With z values 0, 0, 5 in the list, a newly attached child of z 0
                               // lands at index 2, before the 5.
                               if (x->local_z_ != y->local_z_) return x->local_z_ < y->local_z_;
                               return x->arrival_ < y->arrival_;
                             });
  children_.insert(at, std::move(child));
}

void node::attach(std::unique_ptr<node> child, int z) {
  if (!child || child->parent_) return;
  node* raw = child.get();
  raw->parent_ = this;
  raw->local_z_ = z;
  // Both z and arrival must be set before insert_sorted, whose comparison reads them.
  raw->arrival_ = next_arrival++;
  insert_sorted(std::move(child));
  // Runs last, so on_enter already finds the node in its parent's list.
  if (running_) raw->set_running(true);
}

void node::remove_from_parent() {
  node* p = parent_;
  if (!p) return;
  auto it = std::find_if(p->children_.begin(), p->children_.end(),
                         [this](const std::unique_ptr<node>& c) { return c.get() == this; });
  // A part has a parent but is not in children_, so calling this on a letter does nothing.
  if (it == p->children_.end()) return;
  // Ownership moves to a local before the erase; erasing the filled slot would destroy this node
  // in the middle of its own method.
  std::unique_ptr<node> self = std::move(*it);
  p->children_.erase(it);
  parent_ = nullptr;
  // on_exit runs with parent() already null. The node is then parked, so it outlives the callback
  // that removed it.
  set_running(false);
  scheduler::instance().park(std::move(self));
}

void node::adopt_part(std::unique_ptr<node> part) const {
  if (!part || part->parent_) return;
  node* raw = part.get();
  // parent() is a plain pointer, as a child's is.
  raw->parent_ = const_cast<node*>(this);
  parts_.push_back(std::move(part));
  if (running_) raw->set_running(true);
}

void node::drop_parts() const {
  std::vector<std::unique_ptr<node>> dropped;
  // Emptying parts_ before any on_exit runs means parts added by such a callback go into a fresh
  // list and leave this loop undisturbed.
  dropped.swap(parts_);
  for (auto& part : dropped) {
    part->parent_ = nullptr;
    part->set_running(false);
    scheduler::instance().park(std::move(part));
  }
}

// Taking from the back shifts no siblings, and testing for empty each round also removes children
// that an on_exit adds here meanwhile.
void node::remove_all_children() {
  while (!children_.empty()) children_.back()->remove_from_parent();
}

node* node::child_by_tag(int tag) const {
  for (const auto& c : children_) {
    if (c->tag_ == tag) return c.get();
  }
  return nullptr;
}

void node::set_running(bool running) {
  // Makes repeat calls harmless: a child attached during its parent's on_enter is started by
  // attach, then met again by the loop below, yet enters once.
  if (running_ == running) return;
  if (running) {
    // Set before on_enter so that children added inside it start running straight away.
    running_ = true;
    on_enter();
    // By index: on_enter of a child may add more children.
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->set_running(true);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->set_running(true);
  } else {
    // Leaving reverses entering: descendants exit first, while this node still counts as running,
    // and its own on_exit comes last.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->set_running(false);
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->set_running(false);
    running_ = false;
    on_exit();
  }
}

void node::on_enter() {}
void node::on_exit() {}

void node::set_opacity(int o) { opacity_ = std::clamp(o, 0, 255); }

void node::set_local_z(int z) {
  local_z_ = z;
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // A linear search, because the new z may already have broken the sorted order a binary search
  // relies on.
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<node> self = std::move(*it);
  // Taken out before being inserted again, since insert_sorted needs the remaining list in order.
  // Even setting the z it already has moves a node above its equals.
  siblings.erase(it);
  // A re-ordered node counts as added now: it draws above its new equals.
  arrival_ = next_arrival++;
  parent_->insert_sorted(std::move(self));
}

affine node::node_to_world() const {
  affine m = node_to_parent();
  // Climbs through parent_, so a letter's transform passes through its label. Nothing is cached;
  // each call reflects the current positions.
  for (const node* p = parent_; p; p = p->parent_) m = m.then(p->node_to_parent());
  return m;
}

vec2 node::convert_to_node_space(vec2 world) const {
  return node_to_world().inverse().apply(world);
}

vec2 node::convert_to_world_space(vec2 local) const { return node_to_world().apply(local); }

rect node::bounding_box() const {
  const affine m = node_to_parent();
  const float w = content_size_.width, h = content_size_.height;
  // All four corners are needed once the node is turned. A 100 x 20 node at the origin with anchor
  // (0, 0), rotated 90 degrees, gives a box from (0, -100) of size 20 x 100.
  const vec2 corners[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
  float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
  for (const vec2& c : corners) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  return {{min_x, min_y}, {max_x - min_x, max_y - min_y}};
}

scene::scene() {
  set_anchor({0.5f, 0.5f});
  set_ignore_anchor_for_position(true);
  // The window size is read once, at construction; nothing here follows a later change.
  set_content_size(view::instance().window_size());
}

std::unique_ptr<scene> scene::create() { return std::make_unique<scene>(); }

layer::layer() {
  set_anchor({0.5f, 0.5f});
  set_ignore_anchor_for_position(true);
  set_content_size(view::instance().window_size());
}

void node::add_touch_listener(touch_listener l) {
  touch_listeners_.push_back(std::make_shared<touch_listener>(std::move(l)));
}

void node::add_key_listener(key_listener l) {
  key_listeners_.push_back(std::make_shared<key_listener>(std::move(l)));
}

std::unique_ptr<sprite> sprite::create(std::string_view file) {
  // An empty name gives null, which add_child ignores.
  if (file.empty()) return nullptr;
  auto s = std::make_unique<sprite>();
  s->set_picture(file);
  return s;
}

void sprite::set_picture(std::string_view file) {
  if (picture_ != file) picture_ = file;
  // The size is fetched even when the name is unchanged, so this also undoes an earlier
  // set_content_size.
  set_content_size(texture_cache::instance().size_of(file));
}

void sprite::draw(draw_list& out, const draw_state& at) const {
  if (at.opacity <= 0) return;
  out.add(*this, at, quad_record{picture_, {{0, 0}, content_size()}});
}

}  // namespace engine
