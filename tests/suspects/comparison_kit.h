// What the two comparison games' tests share: how a finger leaves the glass, the
// scan sound as the audio log has it, and reading a node's place and state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace comparison_test {

// A touch ends with the finger lifted, or is cancelled by the platform (a call, a
// system gesture); the screen takes both as a release.
enum class lift { release, cancel };

inline const char* name(lift l) { return l == lift::release ? "release" : "cancel"; }

inline void end_touch(lift l, engine::vec2 at) {
  if (l == lift::release) {
    kit::release(at.x, at.y);
    return;
  }
  engine::director& d = engine::director::instance();
  d.queue_touch(engine::touch_phase::cancelled, 0, d.convert_to_view(at));
  kit::step_frames(1);
}

// The audio log's calls naming the file since the log held `from` entries.
struct sound_call {
  std::string call;
  bool loop = false;
  unsigned id = 0;
  double t = 0;
};
inline std::vector<sound_call> calls_for(const std::string& file, std::size_t from) {
  std::vector<sound_call> out;
  const auto& log = platform::audio_engine::instance().log();
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].file == file) out.push_back({log[i].call, log[i].loop, log[i].id, log[i].t});
  }
  return out;
}

inline void expect_at(const engine::node* n, engine::vec2 design, float tolerance = 0.01f) {
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(kit::world_position(n).x, design.x, tolerance);
  EXPECT_NEAR(kit::world_position(n).y, design.y, tolerance);
}

// Pictures take the sizes the host gives missing ones, so hit boxes are shaped as
// the player meets them without the art.
inline void use_placeholder_sizes() {
  engine::texture_cache::instance().load_placeholder_table(VELKRIN_SOURCE_DIR
                                                           "/assets/placeholder_sizes.txt");
  engine::texture_cache::instance().set_quiet(true);
}

// Where the comparisons' nodes wait, off the screen.
inline constexpr engine::vec2 park{-1024, -512};

}  // namespace comparison_test
