// The scheduler: every node's timers and actions, and the nodes removed during a
// frame, kept until the frame ends.
//
// Decisions:
// - Every timer and action lives in one list in the order it was started; a timer
//   asked for again moves to the end. A step runs the list front to back, so
//   callbacks due on one node in one frame run in start order.
// - An entry started during a frame takes its first step in the next one: it
//   records the frame it was born in (begin_frame names the frame).
// - Entries are never erased while the list is being stepped, only marked dead,
//   so a callback may start or stop anything; end_frame sweeps them.
// - A delay falls due within a microsecond of its time, so sums of frame intervals
//   that round just below it still count.
// - Only nodes in the running scene advance; a paused loop simply does not step.
//
// Nodes reach it through their own timer and action calls; the director drives
// the frame. It knows nothing of scenes or input: what else keeps plain pointers
// to nodes (the director's touches) hears of a destroyed node through the forget
// hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/node.h"

namespace engine {

class scheduler {
 public:
  scheduler();
  ~scheduler();
  static scheduler& instance();  // the current context's

  // Drops every entry and every parked node; the frame is 0 again. Nodes that
  // outlive the reset count no entry any more.
  void reset();

  // --- the frame, as the director runs it ---
  void begin_frame(std::uint64_t frame);
  // Advances every live entry of a running node born before this frame by dt.
  void step(double dt);
  // Destroys the parked nodes and sweeps dead entries.
  void end_frame();
  // Destroys the parked nodes now (a destructor may park more).
  void bury();

  // --- what nodes ask for ---
  // Timers run on node n and are keyed by k: one entry per node and key.
  void schedule(node* n, const timer_key& k, float interval, unsigned repeat, float delay,
                bool repeating);
  void unschedule(node* n, const timer_key& k);
  bool pending(const node* n, const timer_key& k) const;
  void unschedule_all(node* n);
  action* run(node* n, std::unique_ptr<action> a);
  void stop_all(node* n);
  void stop(node* n, action* a);
  // Called by a node's destructor: drops its entries, then tells the forget hook.
  void forget(node* n);
  // Keeps a node removed from the tree until the end of the frame.
  void park(std::unique_ptr<node> n);

  // Told of every destroyed node after its entries are gone.
  void set_forget_hook(std::function<void(node*)> hook);

  // True once the action being stepped has been stopped by one of its callbacks.
  bool stopped_while_stepping() const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
