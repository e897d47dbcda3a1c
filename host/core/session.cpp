/*
 * Starts the game in the order a device would, then advances it one frame at a time and passes
 * touches and keys to the engine's director. Construction builds the engine context and resets the
 * globals, launch() brings up the application, and step() moves virtual time on. Time and frame
 * count belong to the director; the session only keeps the marks it took at the launch and
 * subtracts them.
 */
#include "host/core/session.h"

#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/shell/progress.h"
#include "platform/application.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"

namespace host {

std::filesystem::path source_assets_folder() {
  return std::filesystem::path(VELKRIN_SOURCE_TREE) / "assets";
}

// The error code is never read: a folder that is absent or cannot be looked into counts as having
// no table. An empty path is the answer when neither place has one.
std::filesystem::path find_placeholder_table(const std::filesystem::path& assets) {
  constexpr const char* name = "placeholder_sizes.txt";
  std::error_code ec;
  if (!assets.empty() && std::filesystem::is_regular_file(assets / name, ec)) return assets / name;
  if (std::filesystem::is_regular_file(source_assets_folder() / name, ec)) {
    return source_assets_folder() / name;
  }
  return {};
}

namespace {

engine::device_setup device_of(const session_config& config) {
  engine::device_setup d;
  d.frame = config.frame;
  if (!config.assets.empty()) d.asset_folders = {config.assets};
  d.placeholder_table = config.placeholder_table;
  d.data_folder = config.data;
  d.seed = config.seed;
  d.quiet = config.quiet;
  return d;
}

}  // namespace

// The engine context is built in the initialiser list, so it already stands when the body touches
// the globals and the texture cache.
session::session(const session_config& config) : config_(config), device_(device_of(config)) {
  reset_progress_globals();
  // Missing pictures are told as one line at the launch, not one line each.
  engine::texture_cache::instance().set_quiet(true);
}

// A second call does nothing and answers true. A failed one leaves launched_ false, so a later
// call runs the start hook again.
bool session::launch() {
  if (launched_) return true;
  engine::director& d = engine::director::instance();
  // The order of a device: the library loads, the activity asks for its surface,
  // the renderer starts and the app finishes launching.
  platform::start_hook(nullptr);
  platform::application* app = platform::application::instance();
  if (!app) return false;
  app->init_surface_attributes();
  // With the director's clock at 2.0 s here, a later reading of 3.5 s makes t() 1.5. Whatever ran
  // before this point is left out of both counts.
  launch_time_ = d.time();
  launch_frame_ = d.frame_count();
  app->launch();
  launched_ = true;
  if (!config_.quiet) report_missing_pictures();
  return true;
}

// Walks the scenes with a stack of its own instead of recursion. Names go into a set, so a picture
// shared by ten nodes counts once. Either scene may be null.
void session::report_missing_pictures() const {
  engine::director& d = engine::director::instance();
  engine::texture_cache& textures = engine::texture_cache::instance();
  std::set<std::string, std::less<>> missing;
  std::vector<const engine::node*> open;
  for (const engine::node* sc : {static_cast<const engine::node*>(d.running_scene()),
                                 static_cast<const engine::node*>(d.next_scene())})
    if (sc) open.push_back(sc);
  while (!open.empty()) {
    const engine::node* n = open.back();
    open.pop_back();
    for (const auto& c : n->children()) open.push_back(c.get());
    const std::string_view kind = n->kind();
    // The children were pushed before this test, so a sprite below a node of another kind is still
    // found.
    if (kind != "sprite" && kind != "button" && kind != "bar") continue;
    if (!n->picture().empty() && !textures.add(n->picture()).found) missing.emplace(n->picture());
  }
  if (missing.empty()) return;
  std::string where;
  for (const auto& folder : textures.asset_folders())
    where += (where.empty() ? "" : ", ") + folder.string();
  std::cerr << "velkrin: " << missing.size() << " of the first screen's pictures are not in "
            << (where.empty() ? "any asset folder" : where)
            << "; missing pictures show as boxes with their names\n";
}

void session::step() {
  engine::director::instance().step_frame();
  if (observer_) observer_();
}

// A stop asked for during a frame, by the observer for instance, lets that frame finish and
// prevents the next.
void session::run_frames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n && !stopping_; ++i) step();
}

std::uint64_t session::frames_for(double seconds) const {
  // Written as a negation so that NaN also gives 0 and never reaches the cast below.
  if (!(seconds > 0)) return 0;
  const double interval = engine::director::instance().frame_interval();
  // The slack keeps 1 s at 60 frames, not 61, whatever the rounding of 1/60.
  return static_cast<std::uint64_t>(std::ceil(seconds / interval - 1e-6));
}

void session::queue_touch(engine::touch_phase phase, engine::vec2 design, int id) {
  queue_touch_pixels(phase, engine::director::instance().convert_to_view(design), id);
}

void session::queue_touch_pixels(engine::touch_phase phase, engine::vec2 pixels, int id) {
  engine::director::instance().queue_touch(phase, id, pixels);
}

void session::queue_key() { engine::director::instance().queue_key_release(back_key); }

// launched_ is checked besides the pointer because the application exists from the start hook on,
// before its launch is done.
bool session::background() {
  platform::application* app = platform::application::instance();
  if (!launched_ || !app) return false;
  app->enter_background();
  return true;
}

bool session::foreground() {
  platform::application* app = platform::application::instance();
  if (!launched_ || !app) return false;
  app->enter_foreground();
  return true;
}

void session::preset_integer(std::string_view key, int value) {
  platform::settings_store::instance()->set_integer(key, value);
  ++preset_writes_;
}

void session::preset_bool(std::string_view key, bool value) {
  platform::settings_store::instance()->set_bool(key, value);
  ++preset_writes_;
}

// Before the launch the mark is still 0, and the bare difference would be the director's own time.
double session::t() const {
  return launched_ ? engine::director::instance().time() - launch_time_ : 0;
}

std::uint64_t session::frame() const {
  return launched_ ? engine::director::instance().frame_count() - launch_frame_ : 0;
}

}  // namespace host
