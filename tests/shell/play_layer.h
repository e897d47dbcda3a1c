// A stand-in play screen for the shell's tests: it counts its timer ticks and the
// touches it gets, and opens the exit popup on any key, as the play screens do.
// Beside it, the small readers and doers the shell's tests share.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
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
  // A step of the screen's own, run when it falls due (a timer or an action asks).
  void set_step(std::function<void()> f) { pending_step = std::move(f); }
  void step(float) {
    if (pending_step) pending_step();
  }

  int ticks = 0;
  int touches = 0;
  std::function<void()> pending_step;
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

// Taps where the picture stands, on its top-most node (the newest popup's).
inline void tap_on(std::string_view picture) {
  const std::vector<engine::node*> nodes = kit::find_all(picture);
  ASSERT_FALSE(nodes.empty()) << picture;
  engine::vec2 p = kit::world_position(nodes.back());
  kit::tap(p.x, p.y);
}

struct place {
  const char* picture;
  float x, y;  // design units
};
// Each picture's first node stands at its design point.
inline void expect_places(std::initializer_list<place> places) {
  for (const place& c : places) {
    SCOPED_TRACE(c.picture);
    engine::node* n = kit::find(c.picture);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(kit::world_position(n).x, c.x);
    EXPECT_FLOAT_EQ(kit::world_position(n).y, c.y);
  }
}

// An audio backend that names every sound call to on_call as it happens, so a test
// can note what else holds at that moment (the loop, the banners, the screen).
struct audio_spy : platform::audio_backend {
  std::function<void(const std::string& call)> on_call = [](const std::string&) {};
  void play_music(const std::string&, bool) override { on_call("play_music"); }
  void stop_music() override { on_call("stop_music"); }
  void pause_music() override { on_call("pause_music"); }
  void resume_music() override { on_call("resume_music"); }
  void set_music_volume(float) override { on_call("set_music_volume"); }
  void play_effect(unsigned, const std::string&, bool, float) override { on_call("play_effect"); }
  void stop_effect(unsigned) override { on_call("stop_effect"); }
  void pause_effect(unsigned) override { on_call("pause_effect"); }
  void resume_effect(unsigned) override { on_call("resume_effect"); }
  void set_effects_volume(float) override { on_call("set_effects_volume"); }
};

}  // namespace shell_test
