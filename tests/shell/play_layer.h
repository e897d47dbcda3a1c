// A stand-in play screen for the shell's tests: it counts its timer ticks and the
// touches it gets, and opens the exit popup on any key, as the play screens do.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/shell/exit_popup.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/node.h"
#include "tests/support/test_kit.h"

namespace shell_test {

class play_layer : public engine::layer {
 public:
  static constexpr float tick_interval = 0.5f;

  // Runs a new scene holding a new play layer and answers the layer.
  static play_layer* run() {
    auto s = engine::scene::create();
    std::unique_ptr<play_layer> l(new (std::nothrow) play_layer());
    if (!l || !l->init()) return nullptr;
    play_layer* raw = s->add_child(std::move(l));
    kit::run(std::move(s));
    return raw;
  }

  bool init() override {
    if (!engine::layer::init()) return false;
    schedule(&play_layer::tick, tick_interval);
    engine::touch_listener listener;
    listener.began = [this](const engine::touch&) {
      ++touches;
      return true;
    };
    listener.swallow = true;
    add_touch_listener(listener);
    add_key_listener({.released = [this](int) { open_exit_popup(this); }});
    return true;
  }

  void tick(float) { ++ticks; }

  int ticks = 0;
  int touches = 0;
};

// The children of the layer that are of type T.
template <class T>
std::vector<T*> children_of(const engine::node* n) {
  std::vector<T*> out;
  for (const auto& c : n->children())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// The ad class's method names called since call number `from`.
inline std::vector<std::string> ad_methods(std::size_t from = 0) {
  const auto& calls = android::vorbelle_kivra::instance().calls();
  std::vector<std::string> out;
  for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].method);
  return out;
}

// The audio engine's calls since entry number `from`.
inline std::vector<std::string> audio_calls(std::size_t from = 0) {
  const auto& log = platform::audio_engine::instance().log();
  std::vector<std::string> out;
  for (std::size_t i = from; i < log.size(); ++i) out.push_back(log[i].call);
  return out;
}

}  // namespace shell_test
