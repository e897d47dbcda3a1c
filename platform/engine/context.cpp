/*
 * Builds, resets and tears down the engine's modules, and defines the instance() accessors that
 * lead to them. Construction and reset() both finish in set_up(), which applies the stored setup_
 * to the modules. Contexts form a stack through previous_, with newest_ as its top.
 */
#include "platform/engine/context.h"

#include <cstdio>
#include <cstdlib>

#include "platform/android/jni.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/texture_cache.h"
#include "platform/engine/view.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace engine {

context* context::newest_ = nullptr;

// The director takes references to the scheduler and the view, so both are made before it and
// destroyed after it. The audio clock looks director_ up at each call, as it does not exist yet
// when the clock is handed over; it must not be read before then.
context::context(device_setup setup)
    : setup_(std::move(setup)),
      previous_(newest_),
      log_(std::make_unique<platform::debug_log>()),
      random_(std::make_unique<engine::random_source>()),
      view_(std::make_unique<engine::view>()),
      textures_(std::make_unique<engine::texture_cache>()),
      java_(std::make_unique<android::java_vm>()),
      ads_(std::make_unique<android::vorbelle_kivra>()),
      store_(std::make_unique<platform::settings_store>()),
      audio_(std::make_unique<platform::audio_engine>([this] { return director_->time(); })),
      scheduler_(std::make_unique<engine::scheduler>()),
      director_(std::make_unique<engine::director>(*scheduler_, *view_)) {
  // Current before it is set up: registering the ad class goes through it.
  newest_ = this;
  set_up();
}

context::~context() {
  // Done while this context is still current, so an instance() call made by a node on its way out
  // still lands here.
  director_->reset();
  newest_ = previous_;
}

void context::no_context() {
  // Written to stderr directly, as the debug log is itself reached through a context.
  std::fputs("velkrin: the engine was used with no context made\n", stderr);
  std::abort();
}

void context::reset() {
  director_->reset();
  textures_->reset();
  audio_->reset();
  store_->reset();
  ads_->reset();
  *java_ = {};
  *random_ = {};
  *log_ = {};
  set_up();
}

void context::set_up() {
  // Set first, so that it already holds while the placeholder table loads.
  textures_->set_quiet(setup_.quiet);
  if (!setup_.asset_folders.empty()) textures_->set_asset_folders(setup_.asset_folders);
  if (!setup_.placeholder_table.empty())
    textures_->load_placeholder_table(setup_.placeholder_table);
  if (!setup_.data_folder.empty()) store_->open(setup_.data_folder);
  // Seeding here as well as after a reset makes both runs start from the same seed.
  random_->seed(setup_.seed);
  if (setup_.ad_class) ads_->install();
  director_->set_frame_size(setup_.frame);
  if (setup_.design_resolution) director_->set_design_resolution(*setup_.design_resolution);
}

// --- the instance() of every module, as ways to reach the current context ---

director& director::instance() { return context::current().director(); }
view& view::instance() { return context::current().view(); }
texture_cache& texture_cache::instance() { return context::current().textures(); }
random_source& random_source::instance() { return context::current().random(); }

}  // namespace engine

platform::audio_engine& platform::audio_engine::instance() {
  return engine::context::current().audio();
}
// Returns a pointer, but never null: with no context alive, current() aborts first.
platform::settings_store* platform::settings_store::instance() {
  return &engine::context::current().store();
}
platform::debug_log& platform::debug_log::instance() { return engine::context::current().log(); }
android::vorbelle_kivra& android::vorbelle_kivra::instance() {
  return engine::context::current().ads();
}
android::java_vm& android::java_vm::instance() { return engine::context::current().java(); }
