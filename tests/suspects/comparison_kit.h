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

// --- the fingerprint comparison's popup (design units) ---
// Panel j's place on the popup, its own target and where the hand bobs meanwhile.
struct panel_row {
  engine::vec2 place, target, hand;
};
inline constexpr panel_row panel_rows[3] = {
    {{219.94f, 536.40f}, {557.97f, 272.40f}, {560.68f, 302.40f}},
    {{219.94f, 375.60f}, {682.37f, 272.40f}, {681.46f, 302.40f}},
    {{219.94f, 208.80f}, {814.87f, 272.40f}, {807.66f, 302.40f}},
};
inline constexpr engine::vec2 scan_start_place{682.37f, 402.00f};

// --- the footprint comparison's popups (design units) ---
inline constexpr engine::vec2 start_button_place{676.96f, 547.20f};
inline constexpr engine::vec2 thumb_places[3] = {{}, {211.83f, 470.40f}, {211.83f, 235.20f}};
inline constexpr engine::vec2 reference_place{670.65f, 375.60f};

}  // namespace comparison_test
