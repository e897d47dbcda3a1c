// The director: the one main loop, the running scene, the view and the frame.
//
// A frame is a pure step: deliver the queued input, then (unless the loop is
// paused) advance every timer and action by the fixed frame interval, then switch
// to the scene asked for. Its draw list (draw_list.h), into which each visible
// node puts what it shows, is built when it is first asked for after the frame.
// There is no wall clock: the host or a test calls step_frame() and so owns time.
//
// Time is counted in seconds as a double; a delay falls due on the first frame at
// which at least the delay has passed, within a microsecond, so 60 frames of 1/60 s
// are exactly one second. Timers and actions run in the scheduler (scheduler.h),
// the frame's geometry is the view's (view.h); the director drives both.
//
// A replacement scene takes effect at the end of the current frame: code after the
// request still runs on the old screen, which then gets no timer, action or touch
// again and is destroyed. The last request in a frame wins.
//
// The engine's context (context.h) makes the director with its scheduler and view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"

namespace engine {

class scheduler;
class view;

class director {
 public:
  director(scheduler& timers, view& frame);
  // Drops the scenes first, while the scheduler is still whole.
  ~director();
  director(const director&) = delete;
  director& operator=(const director&) = delete;
  static director& instance();  // the current context's

  // Drops every scene, timer, action and queued event and returns to the start
  // state (frame size 1024 x 768, no design resolution, not paused). For tests.
  void reset();

  // --- scenes ---
  void run_with_scene(std::unique_ptr<scene> s);
  // Takes effect at the end of the current frame. A null scene is ignored.
  void replace_scene(std::unique_ptr<scene> s);
  scene* running_scene() const;
  // The scene asked for and not yet running, or null.
  scene* next_scene() const;

  // --- main loop ---
  // While paused no timer or action advances and no time is counted; touches and
  // keys are still delivered.
  void pause();
  void resume();
  bool is_paused() const;
  // Between stop and start no frame runs at all (the app is in the background).
  void stop_animation();
  void start_animation();
  bool is_animating() const;
  // Ends the main loop; the host closes the app.
  void end();
  bool has_ended() const;

  void set_frame_interval(double seconds);
  double frame_interval() const;
  void set_display_stats(bool on);
  bool display_stats() const;

  // Runs one frame of frame_interval(); does nothing while stopped or ended.
  void step_frame();
  // Virtual seconds counted by the main loop (not while paused).
  double time() const;
  std::uint64_t frame_count() const;

  // --- view ---
  // The device's frame in pixels; the window size until a design resolution is set.
  void set_frame_size(size2 pixels);
  size2 frame_size() const;
  // The exact-fit policy: the design space is stretched over the frame in x and y.
  void set_design_resolution(size2 design);
  bool has_design_resolution() const;
  // The frame size, or the design size once it is set.
  size2 window_size() const;
  // Device pixels (y down) to design space (y up), and back.
  vec2 convert_to_gl(vec2 view) const;
  vec2 convert_to_view(vec2 gl) const;

  // --- input, delivered at the start of the next frame ---
  void queue_touch(touch_phase phase, int id, vec2 view);
  void queue_key_release(int key_code);

  // The draw list of the last frame, built on the first call after it (so the
  // tree as it is then).
  const engine::draw_list& draw_list() const;
  // Builds the draw list of the running scene now (the host draws the first frame).
  void build_draw_list();

 private:
  // Told by the scheduler of a destroyed node: drops its touch captures.
  void forget(node* n);
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
