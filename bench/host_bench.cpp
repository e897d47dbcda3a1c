// The desktop host's speed, in a release build:
// - ten minutes of play, run headless through the scenario runner as `velkrin
//   --headless --script` runs it, as a multiple of real time ("x_real_time"; the
//   goal is at least 1000);
// - the paint of the busiest screen (a search with a hint flying, its particles
//   on) at 1920 x 1080 on SDL's software renderer ("ms" at most 6);
//   the hand-written canvas painter it replaced took 24.9 ms there beside its 4.8 ms, in one run;
// - a `shot` of that frame at 1920 x 1080 ("ms" at most 20);
// - the window playing that screen for 10 s under a virtual X server: virtual
//   time over wall time ("virtual_over_wall", within 1 %) and the share of a core
//   the process used ("cpu_share"), at 1024 x 768 and 1920 x 1080.
#include <benchmark/benchmark.h>

#ifdef VELKRIN_HOST_CORE

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/frame_surface.h"
#include "host/core/png_file.h"
#include "host/core/scenario.h"
#include "host/core/session.h"
#include "host/window.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "tests/host/virtual_display.h"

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

// Then the hint button, and a third of a second for the star and its particles
// to be on their way.
const std::vector<std::string> hint_flying = {"tap 964.51 56.4", "frames 20"};

// A data folder of the benchmark's own, gone at the end.
struct scratch_folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("velkrin-bench-" + std::to_string(::getpid()));
  scratch_folder() { renew(); }
  ~scratch_folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void renew() const {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path, ec);
  }
};

host::session_config bench_config(const scratch_folder& data, engine::size2 frame) {
  host::session_config config;
  config.frame = frame;
  config.assets = host::source_assets_folder();
  config.placeholder_table = host::find_placeholder_table(config.assets);
  config.data = data.path;
  config.quiet = true;
  return config;
}

// A session on the search screen with the hint flying, its draw list built.
struct busiest_screen {
  scratch_folder data;
  std::unique_ptr<host::session> session;
  host::frame_surface shots;
  bool ok = false;

  explicit busiest_screen(engine::size2 frame) {
    session = std::make_unique<host::session>(bench_config(data, frame));
    std::ostringstream dumps, errors;
    host::scenario sc(*session, dumps, shots);
    std::vector<std::string> lines = way_in;
    lines.insert(lines.end(), hint_flying.begin(), hint_flying.end());
    ok = host::run_script(sc, lines, "bench", errors) == 0;
    engine::director::instance().build_draw_list();
  }
};

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double cpu_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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
  scratch_folder data;
  for (auto _ : state) {
    state.PauseTiming();
    data.renew();
    const host::session_config config = bench_config(data, {1024, 768});
    state.ResumeTiming();

    host::session s(config);
    host::frame_surface shots;
    std::ostringstream dumps, errors;
    host::scenario sc(s, dumps, shots);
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
  state.counters["x_real_time"] =
      benchmark::Counter(scenario_seconds, benchmark::Counter::kIsIterationInvariantRate);
}

// Each iteration paints the same frame on SDL's software renderer.
void PaintBusiestScreen1080p(benchmark::State& state) {
  busiest_screen screen({1920, 1080});
  if (!screen.ok) {
    state.SkipWithError("the way into the search stopped");
    return;
  }
  std::string why;
  // The first paint makes every texture and glyph.
  if (!screen.shots.paint({1920, 1080}, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  double now_ms = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(screen.shots.paint({1920, 1080}, why));
    const double ms = ms_since(t);
    now_ms += ms;
    state.SetIterationTime(ms / 1000);
  }
  state.counters["ms"] = now_ms / static_cast<double>(state.iterations());
}

void ShotBusiestScreen1080p(benchmark::State& state) {
  busiest_screen screen({1920, 1080});
  if (!screen.ok) {
    state.SkipWithError("the way into the search stopped");
    return;
  }
  const std::filesystem::path file = screen.data.path / "shot.png";
  std::ostringstream dumps;
  host::scenario sc(*screen.session, dumps, screen.shots);
  double ms = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    if (auto e = sc.run_line("shot " + file.string())) {
      state.SkipWithError(e->c_str());
      return;
    }
    ms += ms_since(t);
  }
  state.counters["ms"] = ms / static_cast<double>(state.iterations());
}

void WindowKeepsWallTime(benchmark::State& state) {
  const engine::size2 frame{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
  hosttest::virtual_display display;
  if (!display.ready()) {
    state.SkipWithError("no display, and Xvfb could not be started");
    return;
  }
  busiest_screen screen(frame);
  std::string why;
  auto win = screen.ok ? host::window::open(frame, why) : nullptr;
  if (!win) {
    state.SkipWithError(screen.ok ? ("no window: " + why).c_str() : "the way in stopped");
    return;
  }
  // The renderer's first paint makes every texture (and a GL driver its shaders).
  win->draw();
  for (auto _ : state) {
    const double t0 = screen.session->t(), cpu0 = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    win->play(*screen.session, [&] { return ms_since(start) < 10'000; });
    const double wall = ms_since(start) / 1000;
    state.counters["virtual_over_wall"] = (screen.session->t() - t0) / wall;
    state.counters["cpu_share"] = (cpu_seconds() - cpu0) / wall;
  }
  state.SetLabel(win->renderer_name());
}

}  // namespace

#else

namespace {

void skipped(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("the desktop host is not built (VELKRIN_HOST=OFF)");
}
void TenMinutesOfPlayHeadless(benchmark::State& state) { skipped(state); }
void PaintBusiestScreen1080p(benchmark::State& state) { skipped(state); }
void ShotBusiestScreen1080p(benchmark::State& state) { skipped(state); }
void WindowKeepsWallTime(benchmark::State& state) { skipped(state); }

}  // namespace

#endif

BENCHMARK(TenMinutesOfPlayHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PaintBusiestScreen1080p)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ShotBusiestScreen1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowKeepsWallTime)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
