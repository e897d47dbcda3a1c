// The director: scenes, the frame and input delivery. Timers and actions run in
// the scheduler, the frame's geometry lives in the view.
#include "platform/engine/director.h"

#include <algorithm>

#include "platform/engine/scheduler.h"
#include "platform/engine/view.h"

namespace engine {

namespace {

// Runs the game frame by frame for one running scene. step_frame hands the queued input to
// listeners, advances the scheduler, switches scenes and then just marks the draw list as due;
// draw_list() builds it on demand. Input goes to the nodes of the running scene in reverse drawing
// order, and a listener that takes a touch is remembered as a taker until that touch ends. Takers
// and the lists of listeners being asked hold plain node pointers, which the scheduler's forget
// hook sets to null when a node is destroyed. Handlers may change all of this while it is being
// walked, so the delivery loops go by index and look things up again.
struct event {
  bool is_key = false;
  touch_phase phase = touch_phase::began;
  int id = 0;
  vec2 view;
  int key_code = 0;
};

// A null owner means the node was destroyed, and the delivery loops pass over the entry. The
// shared pointer keeps the listener's functions alive even when its node is gone.
struct touch_taker {
  node* owner = nullptr;
  std::shared_ptr<touch_listener> listener;
};

// Lives from began until ended or cancelled, with the takers in the order they were asked.
struct live_touch {
  touch state;
  std::vector<touch_taker> takers;
};

struct key_taker {
  node* owner = nullptr;
  std::shared_ptr<key_listener> listener;
};

}  // namespace

struct director::impl {
  impl(scheduler& s, view& v) : timers(s), frame_view(v) {}

  // A node's parts come right after it, before its children at z-order 0 and up.
  static void collect_in_drawing_order(node* n, std::vector<node*>& out) {
    const auto& kids = n->children();
    // The split relies on children() being in ascending local z: with children at -1, 0 and 2, the
    // first comes before the node, the other two after it and its parts.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i)
      collect_in_drawing_order(kids[i].get(), out);
    out.push_back(n);
    for (const auto& part : n->parts_) collect_in_drawing_order(part.get(), out);
    for (; i < kids.size(); ++i) collect_in_drawing_order(kids[i].get(), out);
  }

  // Every node of the tree, the one drawn on top first; hidden ones too, since
  // visibility only affects drawing.
  static std::vector<node*> top_first(node* root) {
    std::vector<node*> order;
    if (!root) return order;
    collect_in_drawing_order(root, order);
    // The stable sort keeps tree order among equal global z, so the reversal puts the later drawn
    // first: A(0), B(1), C(0) sorts to A, C, B and comes out as B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const node* x, const node* y) { return x->global_z() < y->global_z(); });
    std::reverse(order.begin(), order.end());
    return order;
  }

  scheduler& timers;
  view& frame_view;
  std::unique_ptr<scene> running;
  std::unique_ptr<scene> next;

  std::uint64_t frame = 0;
  double time = 0;
  double interval = 1.0 / 60;
  bool paused = false;
  bool animating = true;
  bool ended = false;
  bool stats = false;

  std::vector<event> queue;
  std::vector<live_touch> touches;
  std::vector<touch_taker> asking;  // the listeners asked about the touch being begun
  std::vector<key_taker> key_asking;

  engine::draw_list list;
  bool list_due = false;  // a frame has been stepped since the list was built

  live_touch* find_touch(int id) {
    for (auto& t : touches) {
      if (t.state.id == id) return &t;
    }
    return nullptr;
  }

  // The new scene is already in place while the old one is stopped and destroyed, so code run by
  // the old one's teardown sees the new one as running. As next is empty by then, a scene
  // requested during the switch waits for the end of a later frame.
  void switch_scene() {
    if (!next) return;
    std::unique_ptr<scene> old = std::move(running);
    running = std::move(next);
    if (old) {
      old->set_running(false);
      old.reset();
    }
    running->set_running(true);
  }

  void deliver(const event& ev) {
    if (ev.is_key) {
      deliver_key(ev.key_code);
    } else if (ev.phase == touch_phase::began) {
      begin_touch(ev.id, ev.view);
    } else {
      follow_touch(ev.phase, ev.id, ev.view);
    }
  }

  void begin_touch(int id, vec2 pixels) {
    // A second began with the same id replaces the earlier touch, whose takers are not told.
    std::erase_if(touches, [id](const live_touch& t) { return t.state.id == id; });
    touch t;
    t.id = id;
    t.view = t.previous_view = t.start_view = pixels;
    t.design = t.previous_design = t.start_design = frame_view.convert_to_gl(pixels);
    // Recorded before any listener is asked, so that takers have a touch to be added to.
    touches.push_back({t, {}});

    asking.clear();
    // The whole list is gathered before the first call, because a handler may change the tree;
    // listeners added meanwhile are not asked about this touch.
    for (node* n : top_first(running.get())) {
      for (const auto& l : n->touch_listeners_) asking.push_back({n, l});
    }
    for (std::size_t k = 0; k < asking.size(); ++k) {
      // A copy, since a handler may reset the director and so empty the list under this loop.
      const touch_taker candidate = asking[k];
      // Checked just before the call, so a node that an earlier listener took out of the running
      // scene is not asked.
      if (!candidate.owner || !candidate.owner->running_ || !candidate.listener->began) continue;
      if (!candidate.listener->began(t)) continue;
      // Looked up again because the handler may have cleared the touches; without a record there
      // is nothing left to take.
      live_touch* lt = find_touch(id);
      if (!lt) break;
      lt->takers.push_back(candidate);
      // Stops the asking, but listeners that took the touch earlier remain takers. If A takes
      // without swallowing and B below it swallows, both get the moves and C under them is never
      // asked.
      if (candidate.listener->swallow) break;
    }
    asking.clear();
  }

  // A phase for an id with no live touch is ignored, for instance a move that arrives after the
  // end.
  void follow_touch(touch_phase phase, int id, vec2 pixels) {
    live_touch* lt = find_touch(id);
    if (!lt) return;
    // The current place must become the previous one before it is overwritten, or a handler would
    // see no movement.
    lt->state.previous_view = lt->state.view;
    lt->state.previous_design = lt->state.design;
    lt->state.view = pixels;
    lt->state.design = frame_view.convert_to_gl(pixels);
    // Handlers get this copy, so what they read stays the same if the list of touches changes
    // during the loop.
    const touch t = lt->state;
    for (std::size_t k = 0;; ++k) {
      // Found afresh on each round: a handler may empty the list, which would leave the earlier
      // pointer dangling.
      lt = find_touch(id);
      if (!lt || k >= lt->takers.size()) break;
      const touch_taker taker = lt->takers[k];
      if (!taker.owner || !taker.owner->running_) continue;
      const touch_listener& l = *taker.listener;
      switch (phase) {
        case touch_phase::moved:
          if (l.moved) l.moved(t);
          break;
        case touch_phase::ended:
          if (l.ended) l.ended(t);
          break;
        case touch_phase::cancelled:
          if (l.cancelled) l.cancelled(t);
          break;
        case touch_phase::began:
          break;
      }
    }
    // Removed after the takers have been told, and by id, since lt may no longer be valid here.
    if (phase == touch_phase::ended || phase == touch_phase::cancelled) {
      std::erase_if(touches, [id](const live_touch& x) { return x.state.id == id; });
    }
  }

  // Works like begin_touch, but nothing is captured and no listener can stop a key: those on
  // running nodes with a released function are all called, top first.
  void deliver_key(int code) {
    key_asking.clear();
    for (node* n : top_first(running.get())) {
      for (const auto& l : n->key_listeners_) key_asking.push_back({n, l});
    }
    for (std::size_t k = 0; k < key_asking.size(); ++k) {
      const key_taker candidate = key_asking[k];
      if (!candidate.owner || !candidate.owner->running_ || !candidate.listener->released) continue;
      candidate.listener->released(code);
    }
    key_asking.clear();
  }

  void draw(const node* n, const affine& parent_world, int reaching, int clip) {
    // Returns before the children, so a hidden node hides everything under it.
    if (!n->visible()) return;
    // Made where the node's records copy it from, with nothing copied between.
    draw_state at;
    at.world = n->node_to_parent().then(parent_world);
    const affine& world = at.world;
    // Adding 127 rounds to the nearest value: 200 under a reaching 200 is 40000 / 255 = 156.9, and
    // (40000 + 127) / 255 gives 157.
    const int drawn = (n->opacity() * reaching + 127) / 255;
    at.opacity = drawn;
    at.reaching = reaching;
    at.clip = clip;
    // Without cascading, the children start again from full opacity, however faint this node is.
    const int passed_on = n->cascades_opacity() ? drawn : 255;
    // The new box applies to what lies under the node; its own record keeps the clip it was
    // handed. The box names that clip as its outer one, which is how nested boxes chain.
    const int inner_clip =
        n->clips_children() ? list.add_clip({n->node_to_world(), n->content_size(), clip}) : clip;
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i)
      draw(kids[i].get(), world, passed_on, inner_clip);
    n->draw(list, at);
    // A part puts nothing in itself (its owner's record shows it), so only a part
    // with something under it is walked: by its own opacity against what reaches
    // this node, not what this node passes on.
    for (const auto& part : n->parts_)
      if (!part->children().empty()) draw(part.get(), world, reaching, inner_clip);
    for (; i < kids.size(); ++i) draw(kids[i].get(), world, passed_on, inner_clip);
  }

  // The flag is cleared first, so with no running scene the list is simply empty and is not
  // rebuilt on each request. The root starts with the identity transform, full opacity and no
  // clip.
  void build_draw_list() {
    list_due = false;
    list.clear();
    if (!running) return;
    draw(running.get(), affine{}, 255, -1);
    list.sort_by_global_z();
  }
};

director::director(scheduler& timers, view& frame) : impl_(std::make_unique<impl>(timers, frame)) {
  // Touches hold plain pointers to the nodes that took them.
  timers.set_forget_hook([this](node* n) { forget(n); });
}

// The reset comes while the hook is still set, so nodes destroyed by it are still forgotten. The
// hook captures this and must be removed before the director goes.
director::~director() {
  reset();
  impl_->timers.set_forget_hook({});
}

// Scenes are stopped and destroyed before the scheduler is reset and the touch lists are emptied,
// so their teardown still finds both in working order.
void director::reset() {
  impl& d = *impl_;
  if (d.running) d.running->set_running(false);
  d.running.reset();
  d.next.reset();
  d.timers.reset();
  d.frame = 0;
  d.time = 0;
  d.interval = 1.0 / 60;
  d.paused = false;
  d.animating = true;
  d.ended = false;
  d.stats = false;
  d.frame_view.reset();
  d.queue.clear();
  d.touches.clear();
  d.asking.clear();
  d.key_asking.clear();
  d.list.clear();
  d.list_due = false;
}

// With nothing running, the scene starts within this call, not at the end of the frame. This and
// replace_scene forward to each other on opposite conditions, so they cannot loop.
void director::run_with_scene(std::unique_ptr<scene> s) {
  if (!s) return;
  if (impl_->running) {
    replace_scene(std::move(s));
    return;
  }
  impl_->running = std::move(s);
  impl_->running->set_running(true);
}

void director::replace_scene(std::unique_ptr<scene> s) {
  if (!s) return;
  if (!impl_->running) {
    run_with_scene(std::move(s));
    return;
  }
  // The last request wins; the one it displaces never runs.
  if (impl_->next) impl_->timers.park(std::move(impl_->next));
  impl_->next = std::move(s);
}

scene* director::running_scene() const { return impl_->running.get(); }
scene* director::next_scene() const { return impl_->next.get(); }

void director::pause() { impl_->paused = true; }
void director::resume() { impl_->paused = false; }
bool director::is_paused() const { return impl_->paused; }
void director::stop_animation() { impl_->animating = false; }
void director::start_animation() { impl_->animating = true; }
bool director::is_animating() const { return impl_->animating; }
void director::end() { impl_->ended = true; }
bool director::has_ended() const { return impl_->ended; }

// Zero, negative and NaN values are ignored and the earlier interval stays.
void director::set_frame_interval(double seconds) {
  if (seconds > 0) impl_->interval = seconds;
}
double director::frame_interval() const { return impl_->interval; }
void director::set_display_stats(bool on) { impl_->stats = on; }
bool director::display_stats() const { return impl_->stats; }

// Stopping and ending are checked just here, so a handler that calls end() still lets its own
// frame finish.
void director::step_frame() {
  impl& d = *impl_;
  if (!d.animating || d.ended) return;
  ++d.frame;
  scheduler& timers = d.timers;
  timers.begin_frame(d.frame);
  if (!d.queue.empty()) {
    // Events queued by a handler wait for the next frame.
    std::vector<event> batch;
    batch.swap(d.queue);
    for (const event& ev : batch) d.deliver(ev);
  }
  if (!d.paused) {
    // Counted before the step, so a timer in the first frame of 1/60 s already reads a time of
    // 1/60.
    d.time += d.interval;
    timers.step(d.interval);
  }
  // Comes after input and timers, so a scene requested by either takes over in this same frame,
  // even while paused.
  d.switch_scene();
  timers.end_frame();
  // Built when it is first asked for: only a drawer or a test reads it, and
  // headless play steps many frames that nothing draws.
  d.list_due = true;
}

double director::time() const { return impl_->time; }
std::uint64_t director::frame_count() const { return impl_->frame; }

void director::set_frame_size(size2 pixels) { impl_->frame_view.set_frame_size(pixels); }
size2 director::frame_size() const { return impl_->frame_view.frame_size(); }
void director::set_design_resolution(size2 design) {
  impl_->frame_view.set_design_resolution(design);
}
bool director::has_design_resolution() const { return impl_->frame_view.has_design_resolution(); }
size2 director::window_size() const { return impl_->frame_view.window_size(); }
vec2 director::convert_to_gl(vec2 v) const { return impl_->frame_view.convert_to_gl(v); }
vec2 director::convert_to_view(vec2 gl) const { return impl_->frame_view.convert_to_view(gl); }

// Events pile up while the animation is stopped and arrive together, in order, in the first frame
// that runs.
void director::queue_touch(touch_phase phase, int id, vec2 view) {
  event ev;
  ev.phase = phase;
  ev.id = id;
  ev.view = view;
  impl_->queue.push_back(ev);
}

void director::queue_key_release(int key_code) {
  event ev;
  ev.is_key = true;
  ev.key_code = key_code;
  impl_->queue.push_back(ev);
}

// Calls between two frames return the same list, without changes made to the tree since it was
// built.
const draw_list& director::draw_list() const {
  if (impl_->list_due) impl_->build_draw_list();
  return impl_->list;
}
void director::build_draw_list() { impl_->build_draw_list(); }

// Entries are blanked, not erased, because a delivery loop may be walking these lists by index and
// erasing would make it skip a listener.
void director::forget(node* n) {
  impl& d = *impl_;
  for (auto& t : d.touches) {
    for (auto& taker : t.takers) {
      if (taker.owner == n) taker.owner = nullptr;
    }
  }
  for (auto& c : d.asking) {
    if (c.owner == n) c.owner = nullptr;
  }
  for (auto& c : d.key_asking) {
    if (c.owner == n) c.owner = nullptr;
  }
}

}  // namespace engine
