// What the menu screens' tests read besides the node tree: the ad calls, the
// audio log and the settings store's counters, each counted from a mark.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace screens_test {

// The ad class's method names called since call number from.
inline std::vector<std::string> ad_methods(std::size_t from = 0) {
  const auto& calls = android::vorbelle_kivra::instance().calls();
  std::vector<std::string> out;
  for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].method);
  return out;
}
inline std::size_t ad_mark() { return android::vorbelle_kivra::instance().calls().size(); }
inline long ad_count(std::string_view method, std::size_t from = 0) {
  const auto m = ad_methods(from);
  return std::count(m.begin(), m.end(), method);
}

// The audio log's entries since entry number from.
inline std::vector<platform::audio_engine::entry> audio_since(std::size_t from) {
  const auto& log = platform::audio_engine::instance().log();
  return {log.begin() + static_cast<long>(std::min(from, log.size())), log.end()};
}
inline std::size_t audio_mark() { return platform::audio_engine::instance().log().size(); }
// How often the effect was played since entry number from.
inline long effect_count(std::string_view file, std::size_t from = 0) {
  long n = 0;
  for (const auto& e : audio_since(from))
    if (e.call == "play_effect" && e.file == file) ++n;
  return n;
}
inline long audio_call_count(std::string_view call, std::size_t from = 0) {
  long n = 0;
  for (const auto& e : audio_since(from))
    if (e.call == call) ++n;
  return n;
}

// Steps whole frames until t seconds of virtual time have passed since the reset.
inline void step_to(double t) { kit::step_seconds(t - engine::director::instance().time()); }

inline const platform::settings_store::counters& store_counts() {
  return platform::settings_store::instance()->counts();
}

// The node drawing the picture, which the test expects to exist.
inline engine::node* must_find(std::string_view picture) {
  engine::node* n = kit::find(picture);
  EXPECT_NE(n, nullptr) << picture;
  return n;
}

// The design point at the middle of the node's box, for tapping it.
inline engine::vec2 centre_of(const engine::node* n) {
  const engine::size2 s = n->content_size();
  return n->convert_to_world_space({s.width / 2, s.height / 2});
}
inline void tap_on(const engine::node* n) {
  const engine::vec2 p = centre_of(n);
  kit::tap(p.x, p.y);
}

}  // namespace screens_test
