// The engine's context: the one owner of everything the game reaches through an
// instance() call (the director, its scheduler and view, the texture cache, the
// audio engine, the settings store, the ad class stand-in with the native
// interface it is registered in, the random source) and of the debug log.
//
// Decisions:
// - The host or a test makes one context and keeps it while the game runs; the
//   instance() accessors are thin ways to reach the current one's. A context
//   made while another is alive is current until it is dropped (drop the newest
//   first). Reaching for an instance with no context alive stops the program
//   with a message: it is a fault of the host or the test, never of the game.
// - Reset and drop go in one order: the director's scenes first, while every
//   module a node may reach on its way out is whole; then what the scheduler
//   still keeps (removed nodes, timers, actions); then the services, which no
//   node holds. A reset keeps every module where it is, so a reference taken
//   before it stays good, and then sets the device up again as it was made.
// - The audio engine's log is stamped by a clock the context gives it: the main
//   loop's virtual time. No device service reaches into the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/geometry.h"

namespace platform {
class audio_engine;
class settings_store;
struct debug_log;
}  // namespace platform

namespace android {
class vorbelle_kivra;
struct java_vm;
}  // namespace android

namespace engine {

class director;
class random_source;
class scheduler;
class texture_cache;
class view;

// The device a context stands for, as it is when the game starts.
struct device_setup {
  size2 frame{1024, 768};                  // in pixels
  std::optional<size2> design_resolution;  // none: the game sets it when it launches
  std::vector<std::filesystem::path> asset_folders;
  std::filesystem::path placeholder_table;  // empty: every missing picture 100 x 100
  std::filesystem::path data_folder;        // empty: the store keeps values in memory
  std::uint64_t seed = 0;
  bool ad_class = true;  // the ad class is registered (with every method)
  bool quiet = false;    // the texture cache reports nothing
};

class context {
 public:
  explicit context(device_setup setup = {});
  ~context();
  context(const context&) = delete;
  context& operator=(const context&) = delete;

  // The newest context alive. Inline: every instance() call comes through here.
  static context& current() {
    if (!newest_) no_context();
    return *newest_;
  }
  static bool exists() { return newest_ != nullptr; }

  // Back to the state it was made in, as a whole.
  void reset();

  engine::director& director() { return *director_; }
  engine::scheduler& scheduler() { return *scheduler_; }
  engine::view& view() { return *view_; }
  engine::texture_cache& textures() { return *textures_; }
  engine::random_source& random() { return *random_; }
  platform::audio_engine& audio() { return *audio_; }
  platform::settings_store& store() { return *store_; }
  android::vorbelle_kivra& ads() { return *ads_; }
  android::java_vm& java() { return *java_; }
  platform::debug_log& log() { return *log_; }

 private:
  [[noreturn]] static void no_context();
  static context* newest_;
  void set_up();

  device_setup setup_;
  context* previous_ = nullptr;
  // In the order they are made; dropped the other way round.
  std::unique_ptr<platform::debug_log> log_;
  std::unique_ptr<engine::random_source> random_;
  std::unique_ptr<engine::view> view_;
  std::unique_ptr<engine::texture_cache> textures_;
  std::unique_ptr<android::java_vm> java_;
  std::unique_ptr<android::vorbelle_kivra> ads_;
  std::unique_ptr<platform::settings_store> store_;
  std::unique_ptr<platform::audio_engine> audio_;
  std::unique_ptr<engine::scheduler> scheduler_;
  std::unique_ptr<engine::director> director_;
};

}  // namespace engine
