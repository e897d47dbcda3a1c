// Actions: timed changes of a node, built from small pieces and combined.
//
// Each node keeps its running actions in start order. Start values are read when
// an action starts, not when it is made, so a delayed move starts from where the
// node is when its delay ends; move_to's target is fixed when made. An action
// started in a frame takes its first step in the next frame; an instant step of a
// sequence fires in the frame in which its turn is reached.
//
// Moves stack: each step a move or a jump adds the change of its own displacement
// to the node's current position, so two running together add up and a position
// set during a move keeps the rest of the move. Fades cut the value between to a
// whole number and reach the target exactly, only at the end. Stopping an action
// leaves the current values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace engine {

class action {
 public:
  virtual ~action() = default;
  // Seconds; 0 for instants, forever for repeat_forever.
  virtual double duration() const = 0;
  // Reads the start values from the target; called again for each round of a repeat.
  virtual void start(node* target) {
    target_ = target;
    elapsed_ = 0;
    first_step_ = true;
  }
  // Moves to fraction t (0..1) of the action.
  virtual void update(double t) = 0;
  // Advances by dt seconds; the scheduler calls it once a frame.
  virtual void step(double dt);
  virtual bool done() const;
  node* target() const { return target_; }
  // Seconds stepped past the end, carried into whatever follows in a sequence or
  // the next round of a repeat.
  double overshoot() const;

 protected:
  // True once the action being stepped has been stopped by one of its own
  // callbacks; combinators then stop touching their parts.
  static bool stopped_while_stepping();

  node* target_ = nullptr;
  double elapsed_ = 0;
  bool first_step_ = true;
};

using action_ptr = std::unique_ptr<action>;

namespace act {

// Instants.
action_ptr show();
action_ptr hide();
action_ptr place(vec2 p);
action_ptr call(std::function<void()> f);
action_ptr set_rotation(float degrees);

// Timed; durations in seconds.
action_ptr delay(float d);
action_ptr move_to(float d, vec2 p);
action_ptr move_by(float d, vec2 delta);
// The offset is height * 4f(1 - f), f the fraction within the current jump.
action_ptr jump_to(float d, vec2 p, float height, int jumps);
action_ptr jump_by(float d, vec2 delta, float height, int jumps);
action_ptr scale_to(float d, float s);
action_ptr scale_to(float d, float sx, float sy);
// The turn is the target minus the start, shortened by 360 when over 180 either way.
action_ptr rotate_to(float d, float degrees);
action_ptr rotate_to(float d, vec3 degrees);
action_ptr fade_to(float d, int opacity);
// For a bar progress timer: from its value at the start, or from a given value.
action_ptr progress_to(float d, float percentage);
action_ptr progress_from_to(float d, float from, float to);
// Gives a sprite each picture in turn, time_per_frame apart, ending on the last.
action_ptr animate(std::vector<std::string> pictures, float time_per_frame);

// Combinators.
action_ptr sequence(std::vector<action_ptr> steps);
action_ptr spawn(std::vector<action_ptr> parts);  // lasts as long as its longest part
action_ptr repeat(action_ptr inner, unsigned times);
action_ptr repeat_forever(action_ptr inner);
// Overshoot 1.70158.
action_ptr ease_back_in(action_ptr inner);
action_ptr ease_back_out(action_ptr inner);
action_ptr ease_back_in_out(action_ptr inner);

// sequence(a, b, c) and spawn(a, b) without spelling out the vector.
template <class... A>
action_ptr sequence(action_ptr first, A&&... rest) {
  std::vector<action_ptr> v;
  v.push_back(std::move(first));
  (v.push_back(std::forward<A>(rest)), ...);
  return sequence(std::move(v));
}
template <class... A>
action_ptr spawn(action_ptr first, A&&... rest) {
  std::vector<action_ptr> v;
  v.push_back(std::move(first));
  (v.push_back(std::forward<A>(rest)), ...);
  return spawn(std::move(v));
}

}  // namespace act
}  // namespace engine
