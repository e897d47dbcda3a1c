#include "platform/engine/scheduler.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/context.h"

namespace engine {

namespace {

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
  timer_key key;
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

}  // namespace

struct scheduler::impl {
  std::vector<entry> entries;
  std::size_t dead_entries = 0;
  std::size_t stepping = none;  // index of the action entry being stepped
  bool stepping_stopped = false;
  std::uint64_t frame = 0;
  std::vector<std::unique_ptr<node>> graveyard;
  std::function<void(node*)> forget_hook;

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

  std::size_t find_timer(const node* n, const timer_key& k) const {
    if (n->timer_count_ == 0) return none;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const entry& e = entries[i];
      if (!e.dead && e.is_timer && e.target == n && e.key == k) return i;
    }
    return none;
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
      // A copy: the call may grow the list and move the entry.
      const timer_key key = e.key;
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
      key.call(key, passed);
      if (once_a_frame) {
        if (!entries[i].dead) entries[i].elapsed = 0;
        return;
      }
    }
  }
};

// Here rather than beside the others in context.cpp, so that the calls below, made
// on every step, can inline it.
scheduler& scheduler::instance() { return context::current().scheduler(); }

scheduler::scheduler() : impl_(std::make_unique<impl>()) {}

scheduler::~scheduler() { reset(); }

void scheduler::reset() {
  impl& s = *impl_;
  bury();
  for (entry& e : s.entries) {
    // A stopped entry's node may be gone before the frame's end lists it out; its
    // counts were taken off when it stopped.
    if (e.target && !e.dead) {
      e.target->timer_count_ = 0;
      e.target->action_count_ = 0;
    }
  }
  s.entries.clear();
  s.dead_entries = 0;
  s.stepping = none;
  s.stepping_stopped = false;
  s.frame = 0;
}

void scheduler::begin_frame(std::uint64_t frame) { impl_->frame = frame; }

void scheduler::step(double dt) {
  impl& s = *impl_;
  const std::size_t count = s.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const entry& e = s.entries[i];
    if (e.dead || e.born >= s.frame || !e.target->running_) continue;
    if (e.is_timer) {
      s.run_timer(i, dt);
    } else {
      s.run_action(i, dt);
    }
  }
}

void scheduler::end_frame() {
  impl& s = *impl_;
  bury();
  if (s.dead_entries == 0) return;
  std::erase_if(s.entries, [](const entry& e) { return e.dead; });
  s.dead_entries = 0;
}

void scheduler::bury() {
  impl& s = *impl_;
  while (!s.graveyard.empty()) {
    std::vector<std::unique_ptr<node>> dying;
    dying.swap(s.graveyard);
    dying.clear();
  }
}

void scheduler::schedule(node* n, const timer_key& k, float interval, unsigned repeat, float delay,
                         bool repeating) {
  impl& s = *impl_;
  const std::size_t found = s.find_timer(n, k);
  if (found != none) {
    entry& e = s.entries[found];
    if (repeating && e.repeating) {
      // Still one timer, on its own beat: only the interval follows the request.
      e.interval = std::max(0.0f, interval);
      return;
    }
    // A pending one-shot restarts, counted from this request.
    s.kill(found);
  }
  entry e;
  e.target = n;
  e.born = s.frame;
  e.is_timer = true;
  e.key = k;
  e.interval = std::max(0.0f, interval);
  e.delay = std::max(0.0f, delay);
  e.repeat = repeat;
  e.repeating = repeating;
  // A repeating timer without a first delay first runs after one interval.
  e.use_delay = !repeating || delay > 0;
  s.entries.push_back(std::move(e));
  ++n->timer_count_;
}

void scheduler::unschedule(node* n, const timer_key& k) {
  const std::size_t found = impl_->find_timer(n, k);
  if (found != none) impl_->kill(found);
}

bool scheduler::pending(const node* n, const timer_key& k) const {
  return impl_->find_timer(n, k) != none;
}

void scheduler::unschedule_all(node* n) {
  if (n->timer_count_ == 0) return;
  impl& s = *impl_;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const entry& e = s.entries[i];
    if (!e.dead && e.is_timer && e.target == n) s.kill(i);
  }
}

action* scheduler::run(node* n, std::unique_ptr<action> a) {
  if (!a) return nullptr;
  impl& s = *impl_;
  action* raw = a.get();
  raw->start(n);
  entry e;
  e.target = n;
  e.born = s.frame;
  e.act = std::move(a);
  s.entries.push_back(std::move(e));
  ++n->action_count_;
  return raw;
}

void scheduler::stop_all(node* n) {
  if (n->action_count_ == 0) return;
  impl& s = *impl_;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const entry& e = s.entries[i];
    if (!e.dead && !e.is_timer && e.target == n) s.kill(i);
  }
}

void scheduler::stop(node* n, action* a) {
  if (!a || n->action_count_ == 0) return;
  impl& s = *impl_;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const entry& e = s.entries[i];
    if (!e.dead && !e.is_timer && e.target == n && e.act.get() == a) {
      s.kill(i);
      return;
    }
  }
}

void scheduler::forget(node* n) {
  impl& s = *impl_;
  if (n->timer_count_ + n->action_count_ > 0) {
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
      if (s.entries[i].target != n) continue;
      s.kill(i);
      s.entries[i].target = nullptr;
    }
  }
  if (s.forget_hook) s.forget_hook(n);
}

void scheduler::park(std::unique_ptr<node> n) { impl_->graveyard.push_back(std::move(n)); }

void scheduler::set_forget_hook(std::function<void(node*)> hook) {
  impl_->forget_hook = std::move(hook);
}

bool scheduler::stopped_while_stepping() const { return impl_->stepping_stopped; }

bool action::stopped_while_stepping() { return scheduler::instance().stopped_while_stepping(); }

// --- the node members that live in the scheduler's list ---

void node::schedule_timer(const timer_key& k, float interval, unsigned repeat, float delay,
                          bool repeating) {
  scheduler::instance().schedule(this, k, interval, repeat, delay, repeating);
}

void node::unschedule_timer(const timer_key& k) { scheduler::instance().unschedule(this, k); }

bool node::timer_pending(const timer_key& k) const {
  return scheduler::instance().pending(this, k);
}

void node::unschedule_all() { scheduler::instance().unschedule_all(this); }

action* node::run_action(std::unique_ptr<action> a) {
  return scheduler::instance().run(this, std::move(a));
}

void node::stop_all_actions() { scheduler::instance().stop_all(this); }

void node::stop_action(action* a) { scheduler::instance().stop(this, a); }

int node::running_action_count() const { return static_cast<int>(action_count_); }

}  // namespace engine
