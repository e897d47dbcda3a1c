// Ten minutes of play, run headless through the scenario runner as `velkrin
// --headless --script` runs it, reported as a multiple of real time
// ("x_real_time"; the goal is at least 1000).
#include <benchmark/benchmark.h>

#ifdef VELKRIN_HOST_CORE

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/painter.h"
#include "host/core/scenario.h"
#include "host/core/session.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"

namespace {

constexpr double scenario_seconds = 600;
// Counted in frames: the clock stands still while a popup pauses the loop.
constexpr auto scenario_frames = static_cast<std::uint64_t>(scenario_seconds * 60);

// Through the menus into the first crime scene.
const std::vector<std::string> way_in = {
    "launch",
    "wait 10",
    "tap 501.183105 99.600189",  // the loading screen's play button
    "wait 3",
    "tap 512 97.2",  // the title's play button
    "wait 2",
    "tap 150 430",  // case 1 on the board
    "wait 2",
    "tap 265.01 505.2",  // its first scene
    "wait 3",
};

// The hidden objects of the first crime scene that are still to be found, as
// tap lines at their places.
std::vector<std::string> taps_on_hidden_objects() {
  std::vector<std::string> taps;
  const engine::scene* sc = engine::director::instance().running_scene();
  if (!sc) return taps;
  std::vector<const engine::node*> open{sc};
  while (!open.empty()) {
    const engine::node* n = open.back();
    open.pop_back();
    for (const auto& c : n->children()) open.push_back(c.get());
    if (n->picture().starts_with("c1_b1_ob") && n->visible() && n->opacity() >= 254) {
      const engine::vec2 at = n->convert_to_world_space(
          {n->anchor().x * n->content_size().width, n->anchor().y * n->content_size().height});
      taps.push_back("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
  }
  return taps;
}

void TenMinutesOfPlayHeadless(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("velkrin-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    host::session_config config;
    config.assets = host::source_assets_folder();
    config.placeholder_table = host::find_placeholder_table(config.assets);
    config.data = data;
    config.quiet = true;
    state.ResumeTiming();

    host::session s(config);
    host::painter painter;
    std::ostringstream dumps, errors;
    host::scenario sc(s, dumps, painter);
    bool ok = host::run_script(sc, way_in, "bench", errors) == 0;
    // Then a tap every two seconds on an object still hidden (a miss costs time
    // as a wrong tap does), elsewhere when none is left, and a dump a minute.
    const char* elsewhere = "tap 120 200";
    for (int i = 0; ok && s.frame() < scenario_frames; ++i) {
      const auto taps = taps_on_hidden_objects();
      const std::string tap =
          taps.empty() ? elsewhere : taps[static_cast<std::size_t>(i) % taps.size()];
      ok = !sc.run_line(tap) && !sc.run_line("wait 2") && (i % 30 != 29 || !sc.run_line("dump"));
    }
    if (!ok) {
      state.SkipWithError("the scenario stopped");
      break;
    }
    benchmark::DoNotOptimize(dumps.str().size());
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  state.counters["x_real_time"] =
      benchmark::Counter(scenario_seconds, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

#else

namespace {

void TenMinutesOfPlayHeadless(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("the desktop host is not built (VELKRIN_HOST=OFF)");
}

}  // namespace

#endif

BENCHMARK(TenMinutesOfPlayHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
