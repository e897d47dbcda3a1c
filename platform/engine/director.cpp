// The director, and the parts of node that run through it: timers, actions and
// listeners.
//
// Every timer and action lives in one list in the order it was started; a timer
// asked for again moves to the end. A frame steps the list front to back, so
// callbacks due on one node in one frame run in start order. An entry started
// during a frame takes its first step in the next one: it records the frame it
// was born in. Entries are never erased while the list is being stepped, only
// marked dead, so a callback may start or stop anything.
#include "platform/engine/director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/action.h"

namespace engine {

namespace {

// A delay falls due within a microsecond of its time, so sums of frame intervals
// that round just below it still count.
constexpr double tolerance = 1e-6;
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
// Runs of one repeating timer within a single frame, at most (an interval far
// below the frame interval still cannot stall a frame).
constexpr int max_runs_per_frame = 1000;

struct entry {
  node* target = nullptr;
  std::uint64_t born = 0;  // the frame in which it was started
  bool dead = false;
  bool is_timer = false;
  // timer
  timer_method method = nullptr;
  double interval = 0;
  double delay = 0;
  double elapsed = 0;
  unsigned repeat = 0;
  unsigned runs = 0;
  bool repeating = false;
  bool use_delay = false;
  // action
  std::unique_ptr<action> act;
};

struct event {
  bool is_key = false;
  touch_phase phase = touch_phase::began;
  int id = 0;
  vec2 view;
  int key_code = 0;
};

struct touch_taker {
  node* owner = nullptr;
  std::shared_ptr<touch_listener> listener;
};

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
  // A node's parts come right after it, before its children at z-order 0 and up.
  static void collect_in_drawing_order(node* n, std::vector<node*>& out) {
    const auto& kids = n->children();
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
    std::stable_sort(order.begin(), order.end(),
                     [](const node* x, const node* y) { return x->global_z() < y->global_z(); });
    std::reverse(order.begin(), order.end());
    return order;
  }

  std::unique_ptr<scene> running;
  std::unique_ptr<scene> next;
  std::vector<std::unique_ptr<node>> graveyard;

  std::vector<entry> entries;
  std::size_t dead_entries = 0;
  std::size_t stepping = none;  // index of the action entry being stepped
  bool stepping_stopped = false;

  std::uint64_t frame = 0;
  double time = 0;
  double interval = 1.0 / 60;
  bool paused = false;
  bool animating = true;
  bool ended = false;
  bool stats = false;

  size2 frame_size{1024, 768};
  size2 design;
  bool has_design = false;

  std::vector<event> queue;
  std::vector<live_touch> touches;
  std::vector<touch_taker> asking;  // the listeners asked about the touch being begun
  std::vector<key_taker> key_asking;

  std::vector<draw_item> draw_list;

  void kill(std::size_t i) {
    entry& e = entries[i];
    if (e.dead) return;
    e.dead = true;
    ++dead_entries;
    if (e.target) {
      if (e.is_timer) {
        --e.target->timer_count_;
      } else {
        --e.target->action_count_;
      }
    }
    if (i == stepping) stepping_stopped = true;
  }

  std::size_t find_timer(const node* n, timer_method m) const {
    if (n->timer_count_ == 0) return none;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const entry& e = entries[i];
      if (!e.dead && e.is_timer && e.target == n && e.method == m) return i;
    }
    return none;
  }

  live_touch* find_touch(int id) {
    for (auto& t : touches) {
      if (t.state.id == id) return &t;
    }
    return nullptr;
  }

  void step_entries(double dt) {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      const entry& e = entries[i];
      if (e.dead || e.born >= frame || !e.target->running_) continue;
      if (e.is_timer) {
        run_timer(i, dt);
      } else {
        run_action(i, dt);
      }
    }
  }

  void run_action(std::size_t i, double dt) {
    action* a = entries[i].act.get();
    stepping = i;
    stepping_stopped = false;
    a->step(dt);
    // The list may have grown during the step; look the entry up again.
    if (!entries[i].dead && a->done()) kill(i);
    stepping = none;
    stepping_stopped = false;
  }

  void run_timer(std::size_t i, double dt) {
    entries[i].elapsed += dt;
    for (int run = 0; run < max_runs_per_frame; ++run) {
      entry& e = entries[i];
      if (e.dead) return;
      const double due = e.use_delay ? e.delay : e.interval;
      if (e.elapsed + tolerance < due) return;
      node* target = e.target;
      const timer_method m = e.method;
      float passed = static_cast<float>(due);
      if (!e.repeating) {
        passed = static_cast<float>(e.elapsed);
        // Finished before the call, so the method may ask for itself again.
        kill(i);
      } else {
        e.elapsed -= due;  // the remainder carries into the next interval
        e.use_delay = false;
        ++e.runs;
        if (e.repeat != repeat_forever && e.runs > e.repeat) kill(i);
      }
      const bool once_a_frame = !entries[i].repeating || entries[i].interval <= tolerance;
      (target->*m)(passed);
      if (once_a_frame) {
        if (!entries[i].dead) entries[i].elapsed = 0;
        return;
      }
    }
  }

  void compact() {
    if (dead_entries == 0) return;
    std::erase_if(entries, [](const entry& e) { return e.dead; });
    dead_entries = 0;
  }

  void bury() {
    // A destructor may park more nodes; keep going until none is left.
    while (!graveyard.empty()) {
      std::vector<std::unique_ptr<node>> dying;
      dying.swap(graveyard);
      dying.clear();
    }
  }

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

  void begin_touch(int id, vec2 view) {
    std::erase_if(touches, [id](const live_touch& t) { return t.state.id == id; });
    touch t;
    t.id = id;
    t.view = t.previous_view = t.start_view = view;
    touches.push_back({t, {}});

    asking.clear();
    for (node* n : top_first(running.get())) {
      for (const auto& l : n->touch_listeners_) asking.push_back({n, l});
    }
    for (std::size_t k = 0; k < asking.size(); ++k) {
      const touch_taker candidate = asking[k];
      if (!candidate.owner || !candidate.owner->running_ || !candidate.listener->began) continue;
      if (!candidate.listener->began(t)) continue;
      live_touch* lt = find_touch(id);
      if (!lt) break;
      lt->takers.push_back(candidate);
      if (candidate.listener->swallow) break;
    }
    asking.clear();
  }

  void follow_touch(touch_phase phase, int id, vec2 view) {
    live_touch* lt = find_touch(id);
    if (!lt) return;
    lt->state.previous_view = lt->state.view;
    lt->state.view = view;
    const touch t = lt->state;
    for (std::size_t k = 0;; ++k) {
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
    if (phase == touch_phase::ended || phase == touch_phase::cancelled) {
      std::erase_if(touches, [id](const live_touch& x) { return x.state.id == id; });
    }
  }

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

  void draw(const node* n, const affine& parent_world, int inherited) {
    if (!n->visible()) return;
    const affine world = n->node_to_parent().then(parent_world);
    const int drawn = (n->opacity() * inherited + 127) / 255;
    const int passed_on = n->cascades_opacity() ? drawn : 255;
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i) draw(kids[i].get(), world, passed_on);
    draw_list.push_back({n, world, n->content_size(), drawn, n->colour()});
    // A part shows by its own opacity: what reaches this node, not what it passes on.
    for (const auto& part : n->parts_) draw(part.get(), world, inherited);
    for (; i < kids.size(); ++i) draw(kids[i].get(), world, passed_on);
  }

  void build_draw_list() {
    draw_list.clear();
    if (!running) return;
    draw(running.get(), affine{}, 255);
    auto by_global_z = [](const draw_item& x, const draw_item& y) {
      return x.source->global_z() < y.source->global_z();
    };
    if (!std::is_sorted(draw_list.begin(), draw_list.end(), by_global_z)) {
      std::stable_sort(draw_list.begin(), draw_list.end(), by_global_z);
    }
  }
};

director& director::instance() {
  // Never destroyed: node destructors call back into it, also at exit.
  static director* d = new director();
  return *d;
}

director::director() : impl_(std::make_unique<impl>()) {}

void director::reset() {
  impl& d = *impl_;
  if (d.running) d.running->set_running(false);
  d.running.reset();
  d.next.reset();
  d.bury();
  // Nodes that outlive the reset (held by a test) must not count entries that
  // are gone.
  for (entry& e : d.entries) {
    if (e.target) {
      e.target->timer_count_ = 0;
      e.target->action_count_ = 0;
    }
  }
  d.entries.clear();
  d.dead_entries = 0;
  d.stepping = none;
  d.stepping_stopped = false;
  d.frame = 0;
  d.time = 0;
  d.interval = 1.0 / 60;
  d.paused = false;
  d.animating = true;
  d.ended = false;
  d.stats = false;
  d.frame_size = {1024, 768};
  d.design = {};
  d.has_design = false;
  d.queue.clear();
  d.touches.clear();
  d.asking.clear();
  d.key_asking.clear();
  d.draw_list.clear();
}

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
  if (impl_->next) impl_->graveyard.push_back(std::move(impl_->next));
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

void director::set_frame_interval(double seconds) {
  if (seconds > 0) impl_->interval = seconds;
}
double director::frame_interval() const { return impl_->interval; }
void director::set_display_stats(bool on) { impl_->stats = on; }
bool director::display_stats() const { return impl_->stats; }

void director::step_frame() {
  impl& d = *impl_;
  if (!d.animating || d.ended) return;
  ++d.frame;
  if (!d.queue.empty()) {
    // Events queued by a handler wait for the next frame.
    std::vector<event> batch;
    batch.swap(d.queue);
    for (const event& ev : batch) d.deliver(ev);
  }
  if (!d.paused) {
    d.time += d.interval;
    d.step_entries(d.interval);
  }
  d.switch_scene();
  d.bury();
  d.compact();
  d.build_draw_list();
}

double director::time() const { return impl_->time; }
std::uint64_t director::frame_count() const { return impl_->frame; }

void director::set_frame_size(size2 pixels) { impl_->frame_size = pixels; }
size2 director::frame_size() const { return impl_->frame_size; }

void director::set_design_resolution(size2 design) {
  impl_->design = design;
  impl_->has_design = true;
}
bool director::has_design_resolution() const { return impl_->has_design; }

size2 director::window_size() const {
  return impl_->has_design ? impl_->design : impl_->frame_size;
}

vec2 director::convert_to_gl(vec2 view) const {
  const size2 f = impl_->frame_size;
  const size2 w = window_size();
  if (f.width == 0 || f.height == 0) return {};
  return {view.x * w.width / f.width, w.height - view.y * w.height / f.height};
}

vec2 director::convert_to_view(vec2 gl) const {
  const size2 f = impl_->frame_size;
  const size2 w = window_size();
  if (w.width == 0 || w.height == 0) return {};
  return {gl.x * f.width / w.width, (w.height - gl.y) * f.height / w.height};
}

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

const std::vector<draw_item>& director::draw_list() const { return impl_->draw_list; }
void director::build_draw_list() { impl_->build_draw_list(); }

void director::forget(node* n) {
  impl& d = *impl_;
  if (n->timer_count_ + n->action_count_ > 0) {
    for (std::size_t i = 0; i < d.entries.size(); ++i) {
      if (d.entries[i].target != n) continue;
      d.kill(i);
      d.entries[i].target = nullptr;
    }
  }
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

void director::park(std::unique_ptr<node> n) { impl_->graveyard.push_back(std::move(n)); }

bool action::stopped_while_stepping() { return director::instance().impl_->stepping_stopped; }

// --- the node members that live in the director's lists ---

void node::schedule_timer(timer_method m, float interval, unsigned repeat, float delay,
                          bool repeating) {
  auto& d = *director::instance().impl_;
  const std::size_t found = d.find_timer(this, m);
  if (found != none) {
    entry& e = d.entries[found];
    if (repeating && e.repeating) {
      // Still one timer, on its own beat: only the interval follows the request.
      e.interval = std::max(0.0f, interval);
      return;
    }
    // A pending one-shot restarts, counted from this request.
    d.kill(found);
  }
  entry e;
  e.target = this;
  e.born = d.frame;
  e.is_timer = true;
  e.method = m;
  e.interval = std::max(0.0f, interval);
  e.delay = std::max(0.0f, delay);
  e.repeat = repeat;
  e.repeating = repeating;
  // A repeating timer without a first delay first runs after one interval.
  e.use_delay = !repeating || delay > 0;
  d.entries.push_back(std::move(e));
  ++timer_count_;
}

void node::unschedule_timer(timer_method m) {
  auto& d = *director::instance().impl_;
  const std::size_t found = d.find_timer(this, m);
  if (found != none) d.kill(found);
}

bool node::timer_pending(timer_method m) const {
  return director::instance().impl_->find_timer(this, m) != none;
}

void node::unschedule_all() {
  if (timer_count_ == 0) return;
  auto& d = *director::instance().impl_;
  for (std::size_t i = 0; i < d.entries.size(); ++i) {
    const entry& e = d.entries[i];
    if (!e.dead && e.is_timer && e.target == this) d.kill(i);
  }
}

action* node::run_action(std::unique_ptr<action> a) {
  if (!a) return nullptr;
  auto& d = *director::instance().impl_;
  action* raw = a.get();
  raw->start(this);
  entry e;
  e.target = this;
  e.born = d.frame;
  e.act = std::move(a);
  d.entries.push_back(std::move(e));
  ++action_count_;
  return raw;
}

void node::stop_all_actions() {
  if (action_count_ == 0) return;
  auto& d = *director::instance().impl_;
  for (std::size_t i = 0; i < d.entries.size(); ++i) {
    const entry& e = d.entries[i];
    if (!e.dead && !e.is_timer && e.target == this) d.kill(i);
  }
}

void node::stop_action(action* a) {
  if (!a || action_count_ == 0) return;
  auto& d = *director::instance().impl_;
  for (std::size_t i = 0; i < d.entries.size(); ++i) {
    const entry& e = d.entries[i];
    if (!e.dead && !e.is_timer && e.target == this && e.act.get() == a) {
      d.kill(i);
      return;
    }
  }
}

int node::running_action_count() const { return static_cast<int>(action_count_); }

void node::add_touch_listener(touch_listener l) {
  touch_listeners_.push_back(std::make_shared<touch_listener>(std::move(l)));
}

void node::add_key_listener(key_listener l) {
  key_listeners_.push_back(std::make_shared<key_listener>(std::move(l)));
}

}  // namespace engine
