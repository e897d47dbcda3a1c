// One run of the game as the device would run it: the engine's state set up from
// the host's options, the platform's start-up order (start hook, surface
// attributes, launch), then frames of 1/60 s.
//
// The window, the scenario runner and the benchmark all drive the game through
// this one object, which in turn only uses the engine's input queue and
// step_frame, as the test kit does. Time is virtual: a frame is run when the host
// asks for one, whatever the wall clock says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/context.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"

namespace host {

struct session_config {
  engine::size2 frame{1024, 768};
  std::filesystem::path assets;             // empty: no asset folder
  std::filesystem::path placeholder_table;  // empty: none (every missing picture 100 x 100)
  std::filesystem::path data;               // empty: the store keeps values in memory
  std::uint64_t seed = 1;
  bool quiet = false;  // no message about missing pictures
};

// The source tree's asset folder, compiled in.
std::filesystem::path source_assets_folder();
// The placeholder table for an asset folder: the one inside it, else the source tree's.
std::filesystem::path find_placeholder_table(const std::filesystem::path& assets);

// The key code sent for a key release; the game treats every key as Back.
inline constexpr int back_key = 4;

class session {
 public:
  // Makes the engine's context from the config (the ad class installed) and
  // resets the game's globals; the session's end drops the context.
  explicit session(const session_config& config);
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // The platform's start-up; false when the start hook made no application. Then
  // one line on the error stream says how many of the first screen's pictures
  // are missing, unless quiet.
  bool launch();
  bool launched() const { return launched_; }

  // Runs one frame, then calls the frame observer.
  void step();
  // Runs n frames, fewer when a stop is asked for in between.
  void run_frames(std::uint64_t n);
  // The person closed the window, or it could not draw (why): frames and script
  // lines stop. The first reason is kept.
  void request_stop(std::string why = {}) {
    if (!stopping_) stop_reason_ = std::move(why);
    stopping_ = true;
  }
  bool stopping() const { return stopping_; }
  // Why the run was stopped, when it was not the person; empty otherwise.
  const std::string& stop_reason() const { return stop_reason_; }
  // Whole frames for s seconds of virtual time (at least s).
  std::uint64_t frames_for(double seconds) const;

  // Touches at design points (x right, y up) or device pixels (y down).
  void queue_touch(engine::touch_phase phase, engine::vec2 design, int id = 0);
  void queue_touch_pixels(engine::touch_phase phase, engine::vec2 pixels, int id = 0);
  void queue_key();
  // What the platform sends when the app is paused and resumed; false before the launch.
  bool background();
  bool foreground();

  // Writes a value into the settings store as a previous run of the game would
  // have left it. These writes are counted apart, so that the store's write count
  // in a dump is the game's own.
  void preset_integer(std::string_view key, int value);
  void preset_bool(std::string_view key, bool value);
  std::uint64_t preset_writes() const { return preset_writes_; }

  // Virtual seconds and frames since the launch (0 before it).
  double t() const;
  std::uint64_t frame() const;
  engine::size2 frame_size() const { return config_.frame; }
  const session_config& config() const { return config_; }
  double launch_time() const { return launch_time_; }

  // Called after every frame the host runs (the window draws and paces there).
  void set_frame_observer(std::function<void()> observer) { observer_ = std::move(observer); }

 private:
  void report_missing_pictures() const;
  session_config config_;
  engine::context device_;
  bool launched_ = false;
  bool stopping_ = false;
  std::string stop_reason_;
  double launch_time_ = 0;
  std::uint64_t launch_frame_ = 0;
  std::uint64_t preset_writes_ = 0;
  std::function<void()> observer_;
};

}  // namespace host
