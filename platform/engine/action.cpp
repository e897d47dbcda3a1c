#include "platform/engine/action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/progress_timer.h"

namespace engine {

namespace {

// The same microsecond of slack as the timers: an action ends on the frame at
// which its duration has passed, also when the sum of intervals rounds low.
constexpr double tolerance = 1e-6;
constexpr double overshoot_back = 1.70158;
constexpr double cut_slack = 1e-4;
// Rounds of a repeat within one frame, at most.
constexpr int max_rounds_per_frame = 10000;

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// --- instants ---

class instant : public action {
 public:
  explicit instant(std::function<void(node*)> effect) : effect_(std::move(effect)) {}
  double duration() const override { return 0; }
  void update(double) override {
    if (target_) effect_(target_);
  }

 private:
  std::function<void(node*)> effect_;
};

class pause_action : public action {
 public:
  explicit pause_action(double d) : duration_(d) {}
  double duration() const override { return duration_; }
  void update(double) override {}

 private:
  double duration_;
};

// --- moves and jumps: both stack on whatever else moves the node ---

class displacement : public action {
 public:
  // v is the target of a -to action, the change of a -by action.
  displacement(double d, vec2 v, bool to) : duration_(d), v_(v), to_(to) {}
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    origin_ = start_ = previous_ = target->position();
    delta_ = to_ ? v_ - start_ : v_;
  }
  void update(double t) override {
    // Whatever moved the node since the last step (another move, a set_position)
    // is kept: only this action's own change is added.
    const vec2 now = target_->position();
    start_ = start_ + (now - previous_);
    vec2 p = start_ + offset(t);
    // A -to action lands on its target exactly, shifted by what else moved the node.
    if (t == 1 && to_) p = v_ + (start_ - origin_);
    target_->set_position(p);
    previous_ = p;
  }

 protected:
  virtual vec2 offset(double t) const = 0;
  vec2 delta_;  // the whole change, fixed at the start

 private:
  double duration_;
  vec2 v_;
  bool to_;
  vec2 origin_, start_, previous_;
};

class move_action : public displacement {
 public:
  using displacement::displacement;

 private:
  vec2 offset(double t) const override { return delta_ * static_cast<float>(t); }
};

class jump_action : public displacement {
 public:
  jump_action(double d, vec2 v, float height, int jumps, bool to)
      : displacement(d, v, to), height_(height), jumps_(jumps) {}

 private:
  vec2 offset(double t) const override {
    const double f = std::fmod(t * std::max(jumps_, 0), 1.0);
    const double hop = height_ * 4 * f * (1 - f);
    return {static_cast<float>(delta_.x * t), static_cast<float>(delta_.y * t + hop)};
  }
  float height_;
  int jumps_;
};

// --- scale, rotation, fade, bar ---

// Exactly the target at the end; an ease may carry t past 1 on its way.
float lerp_exact(float from, float to, double t) {
  if (t == 1) return to;
  return static_cast<float>(from + (static_cast<double>(to) - from) * t);
}

class scale_action : public action {
 public:
  scale_action(double d, float sx, float sy) : duration_(d), end_x_(sx), end_y_(sy) {}
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    start_x_ = target->scale_x();
    start_y_ = target->scale_y();
  }
  void update(double t) override {
    target_->set_scale(lerp_exact(start_x_, end_x_, t), lerp_exact(start_y_, end_y_, t));
  }

 private:
  double duration_;
  float end_x_, end_y_;
  float start_x_ = 1, start_y_ = 1;
};

// The turn from a to b, shortened once by a full turn when over half a turn.
float shortest_turn(float from, float to) {
  float diff = to - from;
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  return diff;
}

class rotate_action : public action {
 public:
  rotate_action(double d, vec3 end, bool three_d) : duration_(d), end_(end), three_d_(three_d) {}
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    // A turn starts from the angle within one revolution, so rotating to 720
    // again after an earlier 720 turns once more instead of standing still.
    const vec3 now = target->rotation3d();
    start_ = {std::fmod(now.x, 360.0f), std::fmod(now.y, 360.0f), std::fmod(now.z, 360.0f)};
    turn_ = {shortest_turn(start_.x, end_.x), shortest_turn(start_.y, end_.y),
             shortest_turn(start_.z, end_.z)};
  }
  void update(double t) override {
    auto at = [t](float from, float turn) {
      return t == 1 ? from + turn : static_cast<float>(from + turn * t);
    };
    if (three_d_) {
      target_->set_rotation3d(
          {at(start_.x, turn_.x), at(start_.y, turn_.y), at(start_.z, turn_.z)});
    } else {
      target_->set_rotation(at(start_.z, turn_.z));
    }
  }

 private:
  double duration_;
  vec3 end_;
  bool three_d_;
  vec3 start_, turn_;
};

class fade_action : public action {
 public:
  fade_action(double d, int to) : duration_(d), to_(std::clamp(to, 0, 255)) {}
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    from_ = target->opacity();
  }
  void update(double t) override {
    // Cut, not rounded: the game compares opacities exactly, and the target must
    // appear only when the fade is over. The slack keeps a value that float
    // durations put a hair below a whole number (84.9999 for 85) from losing one.
    const int value = t == 1 ? to_ : static_cast<int>(from_ + (to_ - from_) * t + cut_slack);
    target_->set_opacity(value);
  }

 private:
  double duration_;
  int to_;
  int from_ = 255;
};

class progress_action : public action {
 public:
  progress_action(double d, bool has_from, float from, float to)
      : duration_(d), has_from_(has_from), given_from_(from), to_(to) {}
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    bar_ = dynamic_cast<progress_timer*>(target);
    from_ = has_from_ ? given_from_ : (bar_ ? bar_->percentage() : 0);
  }
  void update(double t) override {
    if (bar_) bar_->set_percentage(lerp_exact(from_, to_, t));
  }

 private:
  double duration_;
  bool has_from_;
  float given_from_, to_;
  float from_ = 0;
  progress_timer* bar_ = nullptr;
};

class animate_action : public action {
 public:
  animate_action(std::vector<std::string> pictures, double per_frame)
      : pictures_(std::move(pictures)), per_frame_(per_frame) {}
  double duration() const override { return per_frame_ * static_cast<double>(pictures_.size()); }
  void start(node* target) override {
    action::start(target);
    shown_ = -1;
  }
  void update(double t) override {
    auto* s = dynamic_cast<sprite*>(target_);
    if (!s || pictures_.empty()) return;
    const int n = static_cast<int>(pictures_.size());
    const int i = std::clamp(static_cast<int>(std::floor(clamp01(t) * n + tolerance)), 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    s->set_picture(pictures_[static_cast<std::size_t>(i)]);
  }

 private:
  std::vector<std::string> pictures_;
  double per_frame_;
  int shown_ = -1;
};

// --- combinators ---

// A combinator driven through update() (by an ease) runs forward to the time
// that t names; it cannot run backwards.
class composite : public action {
 public:
  void update(double t) override {
    const double goal = clamp01(t) * duration();
    const double dt = goal - elapsed_;
    if (dt > 0 || first_step_ || (t >= 1 && !done())) step(std::max(0.0, dt));
  }
};

class sequence_action : public composite {
 public:
  explicit sequence_action(std::vector<action_ptr> steps) : steps_(std::move(steps)) {
    for (const auto& s : steps_) duration_ += s->duration();
  }
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    index_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
  }
  void step(double dt) override {
    elapsed_ += dt;
    first_step_ = false;
    double left = dt;
    while (index_ < steps_.size()) {
      action* current = steps_[index_].get();
      current->step(left);
      if (stopped_while_stepping() || !current->done()) return;
      // The next step starts now, from the values the last one left, and gets
      // the time this frame has left over; an instant fires at once.
      left = current->overshoot();
      if (++index_ < steps_.size()) steps_[index_]->start(target_);
    }
  }
  bool done() const override { return !first_step_ && index_ >= steps_.size(); }

 private:
  std::vector<action_ptr> steps_;
  double duration_ = 0;
  std::size_t index_ = 0;
};

class spawn_action : public composite {
 public:
  explicit spawn_action(std::vector<action_ptr> parts) : parts_(std::move(parts)) {
    for (const auto& p : parts_) duration_ = std::max(duration_, p->duration());
  }
  double duration() const override { return duration_; }
  void start(node* target) override {
    action::start(target);
    for (auto& p : parts_) p->start(target);
  }
  void step(double dt) override {
    elapsed_ += dt;
    first_step_ = false;
    for (auto& p : parts_) {
      if (p->done()) continue;
      p->step(dt);
      if (stopped_while_stepping()) return;
    }
  }
  bool done() const override {
    if (first_step_) return false;
    return std::all_of(parts_.begin(), parts_.end(), [](const action_ptr& p) { return p->done(); });
  }

 private:
  std::vector<action_ptr> parts_;
  double duration_ = 0;
};

class repeat_action : public composite {
 public:
  repeat_action(action_ptr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
  double duration() const override {
    if (times_ == repeat_forever) return std::numeric_limits<double>::infinity();
    return inner_->duration() * times_;
  }
  void start(node* target) override {
    action::start(target);
    rounds_ = 0;
    inner_->start(target);
  }
  void step(double dt) override {
    elapsed_ += dt;
    first_step_ = false;
    if (finished()) return;
    double left = dt;
    for (int round = 0; round < max_rounds_per_frame; ++round) {
      inner_->step(left);
      if (stopped_while_stepping() || !inner_->done()) return;
      ++rounds_;
      if (finished()) return;
      // Each round starts afresh from the values the last one left.
      left = inner_->overshoot();
      inner_->start(target_);
      // A round that takes no time runs once a frame, not endlessly.
      if (inner_->duration() <= tolerance) return;
    }
  }
  bool done() const override { return !first_step_ && finished(); }

 private:
  bool finished() const { return times_ != repeat_forever && rounds_ >= times_; }
  action_ptr inner_;
  unsigned times_;
  unsigned rounds_ = 0;
};

enum class ease_kind { in, out, in_out };

double ease_back(ease_kind k, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const double s = overshoot_back;
  switch (k) {
    case ease_kind::in:
      return t * t * ((s + 1) * t - s);
    case ease_kind::out: {
      const double u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case ease_kind::in_out: {
      const double s2 = s * 1.525;
      const double u = t * 2;
      if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
      const double v = u - 2;
      return v * v * ((s2 + 1) * v + s2) / 2 + 1;
    }
  }
  return t;
}

class ease_action : public action {
 public:
  ease_action(action_ptr inner, ease_kind k) : inner_(std::move(inner)), kind_(k) {}
  double duration() const override { return inner_->duration(); }
  void start(node* target) override {
    action::start(target);
    inner_->start(target);
  }
  void update(double t) override { inner_->update(ease_back(kind_, t)); }

 private:
  action_ptr inner_;
  ease_kind kind_;
};

std::vector<action_ptr> without_nulls(std::vector<action_ptr> v) {
  std::erase_if(v, [](const action_ptr& a) { return !a; });
  return v;
}

}  // namespace

void action::step(double dt) {
  elapsed_ += dt;
  first_step_ = false;
  const double d = duration();
  double t = d > 0 ? std::min(1.0, elapsed_ / d) : 1.0;
  if (elapsed_ + tolerance >= d) t = 1;
  update(t);
}

bool action::done() const { return !first_step_ && elapsed_ + tolerance >= duration(); }

double action::overshoot() const { return std::max(0.0, elapsed_ - duration()); }

namespace act {

action_ptr show() {
  return std::make_unique<instant>([](node* n) { n->set_visible(true); });
}
action_ptr hide() {
  return std::make_unique<instant>([](node* n) { n->set_visible(false); });
}
action_ptr place(vec2 p) {
  return std::make_unique<instant>([p](node* n) { n->set_position(p); });
}
action_ptr call(std::function<void()> f) {
  return std::make_unique<instant>([f = std::move(f)](node*) {
    if (f) f();
  });
}
action_ptr set_rotation(float degrees) {
  return std::make_unique<instant>([degrees](node* n) { n->set_rotation(degrees); });
}

action_ptr delay(float d) { return std::make_unique<pause_action>(d); }
action_ptr move_to(float d, vec2 p) { return std::make_unique<move_action>(d, p, true); }
action_ptr move_by(float d, vec2 delta) { return std::make_unique<move_action>(d, delta, false); }
action_ptr jump_to(float d, vec2 p, float height, int jumps) {
  return std::make_unique<jump_action>(d, p, height, jumps, true);
}
action_ptr jump_by(float d, vec2 delta, float height, int jumps) {
  return std::make_unique<jump_action>(d, delta, height, jumps, false);
}
action_ptr scale_to(float d, float s) { return std::make_unique<scale_action>(d, s, s); }
action_ptr scale_to(float d, float sx, float sy) {
  return std::make_unique<scale_action>(d, sx, sy);
}
action_ptr rotate_to(float d, float degrees) {
  return std::make_unique<rotate_action>(d, vec3{0, 0, degrees}, false);
}
action_ptr rotate_to(float d, vec3 degrees) {
  return std::make_unique<rotate_action>(d, degrees, true);
}
action_ptr fade_to(float d, int opacity) { return std::make_unique<fade_action>(d, opacity); }
action_ptr progress_to(float d, float percentage) {
  return std::make_unique<progress_action>(d, false, 0.0f, percentage);
}
action_ptr progress_from_to(float d, float from, float to) {
  return std::make_unique<progress_action>(d, true, from, to);
}
action_ptr animate(std::vector<std::string> pictures, float time_per_frame) {
  return std::make_unique<animate_action>(std::move(pictures), time_per_frame);
}

action_ptr sequence(std::vector<action_ptr> steps) {
  return std::make_unique<sequence_action>(without_nulls(std::move(steps)));
}
action_ptr spawn(std::vector<action_ptr> parts) {
  return std::make_unique<spawn_action>(without_nulls(std::move(parts)));
}
action_ptr repeat(action_ptr inner, unsigned times) {
  if (!inner) return nullptr;
  return std::make_unique<repeat_action>(std::move(inner), times);
}
action_ptr repeat_forever(action_ptr inner) {
  return repeat(std::move(inner), engine::repeat_forever);
}
action_ptr ease_back_in(action_ptr inner) {
  if (!inner) return nullptr;
  return std::make_unique<ease_action>(std::move(inner), ease_kind::in);
}
action_ptr ease_back_out(action_ptr inner) {
  if (!inner) return nullptr;
  return std::make_unique<ease_action>(std::move(inner), ease_kind::out);
}
action_ptr ease_back_in_out(action_ptr inner) {
  if (!inner) return nullptr;
  return std::make_unique<ease_action>(std::move(inner), ease_kind::in_out);
}

}  // namespace act
}  // namespace engine
