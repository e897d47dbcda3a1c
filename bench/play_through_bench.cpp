// The whole game played through headless in a release build, by the same player
// and on the same road as the play-through test (tests/screens/road_test.cpp):
// from the launch through the 24 searches, every lab scene and clue game and the
// six suspect screens to the case board after case 6, with its time-out, wrong
// arrest, fast-forward and skipped lab. Reports the wall time of one play-through
// (real time, in ms; the goal is at most 20 s for the debug build's test, this
// is the release figure), the frames it ran ("frames") and the headless frames
// per second of wall time ("frames_per_second").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "game/shell/game_app.h"
#include "platform/engine/context.h"
#include "platform/engine/director.h"
#include "tests/support/player.h"
#include "tests/support/test_kit.h"

namespace {

constexpr engine::size2 device{1920, 1080};

void WholeGamePlayThrough(benchmark::State& state) {
  std::uint64_t frames = 0;
  double wall = 0;
  engine::context engine_context(kit::test_device());
  for (auto _ : state) {
    kit::reset_all();
    const auto start = std::chrono::steady_clock::now();
    play::player p;
    const bool done = p.play_whole_game(device, VELKRIN_SOURCE_DIR "/assets/placeholder_sizes.txt");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError(p.fault().c_str());
      break;
    }
    frames += p.frames();
    game_app_owner.reset();
    engine::director::instance().reset();
  }
  if (state.iterations() == 0 || wall <= 0) return;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = static_cast<double>(frames) / wall;
}
BENCHMARK(WholeGamePlayThrough)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
