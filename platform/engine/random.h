// The random source: a 32-bit generator that the host or a test seeds or scripts.
// The game draws from it only through arc4random().
//
// Scripted values come first, in order; then the seeded sequence goes on where it
// was. The generator is splitmix64 (the upper 32 bits of each step), so a seed gives
// the same sequence on every platform. Before any seed it runs as if seeded with 0.
// The engine's context (context.h) owns the source in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// One step of the generator on a state of the caller's own: the upper 32 bits.
std::uint32_t splitmix64(std::uint64_t& state);

class random_source {
 public:
  static random_source& instance();  // the current context's

  // Restarts the seeded sequence and forgets scripted values.
  void seed(std::uint64_t seed);
  // The next values drawn, before the seeded sequence goes on. Replaces values
  // scripted earlier and not yet drawn.
  void script(std::vector<std::uint32_t> values);
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
  std::vector<std::uint32_t> scripted_;
  std::size_t next_scripted_ = 0;  // the first scripted value not yet drawn
};

// The current source's seed() and script().
void seed_random(std::uint64_t seed);
void script_random(std::vector<std::uint32_t> values);

}  // namespace engine

// Declared as the C library declares it, so that a file which also sees the C
// library's declaration agrees with this one and the program links to ours.
extern "C" std::uint32_t arc4random(void) noexcept;
