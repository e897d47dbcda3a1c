// Frame cost of the engine core: 500 animated sprites and 50 repeating timers.
//
// Every sprite runs a forever sequence of a move and a fade or a scale; the timers
// run at intervals from one frame to half a second. One iteration is one frame,
// input to draw list, so the reported time is the time per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/engine/action.h"
#include "platform/engine/context.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/engine/texture_cache.h"

namespace {
// Heap allocations so far, to show that a steady frame makes none.
long allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The pair above and below is matched; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int sprite_count = 500;
constexpr int timer_count = 50;

class ticker : public engine::node {
 public:
  explicit ticker(long* ticks) : ticks_(ticks) {}
  void tick(float) { ++*ticks_; }

 private:
  long* ticks_;
};

std::unique_ptr<engine::scene> busy_scene(long* ticks) {
  engine::texture_cache::instance().set_size("bench_sprite.png", {64, 64});
  auto s = engine::scene::create();
  auto* screen = s->add_child(std::make_unique<engine::layer>());
  for (int i = 0; i < sprite_count; ++i) {
    auto* sp = screen->add_child(engine::sprite::create("bench_sprite.png"), i % 3);
    sp->set_position(static_cast<float>(i % 32) * 32, static_cast<float>(i / 32) * 48);
    const float d = 0.25f + static_cast<float>(i % 7) * 0.1f;
    engine::action_ptr second = (i % 2 == 0) ? engine::act::fade_to(d, (i * 37) % 256)
                                             : engine::act::scale_to(d, 0.5f + (i % 5) * 0.2f);
    sp->run_action(engine::act::repeat_forever(
        engine::act::sequence(engine::act::move_by(d, {10, -5}), std::move(second))));
  }
  for (int i = 0; i < timer_count; ++i) {
    auto* t = screen->add_child(std::make_unique<ticker>(ticks));
    t->schedule(&ticker::tick, static_cast<float>(i % 31) / 60.0f);
  }
  return s;
}

void BM_EngineFrame(benchmark::State& state) {
  engine::device_setup device;
  device.design_resolution = engine::size2{1024, 768};
  engine::context engine_context(device);
  auto& d = engine::director::instance();
  long ticks = 0;
  d.run_with_scene(busy_scene(&ticks));
  // Warm up: every action and timer started and every buffer at its size.
  for (int i = 0; i < 120; ++i) d.step_frame();
  const long ticks_before = ticks;
  const long allocations_before = allocations;
  for (auto _ : state) {
    d.step_frame();
    benchmark::DoNotOptimize(d.draw_list().records().data());
  }
  state.counters["draw_records"] = static_cast<double>(d.draw_list().size());
  state.counters["timer_runs_per_frame"] = benchmark::Counter(
      static_cast<double>(ticks - ticks_before), benchmark::Counter::kAvgIterations);
  state.counters["allocations_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations - allocations_before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
