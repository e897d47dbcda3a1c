// The random source: a 32-bit generator that the host or a test seeds or scripts.
// The game draws from it only through arc4random().
//
// Scripted values come first, in order; then the seeded sequence goes on where it
// was. The generator is splitmix64 (the upper 32 bits of each step), so a seed gives
// the same sequence on every platform. Before any seed it runs as if seeded with 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// One step of the generator on a state of the caller's own: the upper 32 bits.
std::uint32_t splitmix64(std::uint64_t& state);
// Restarts the seeded sequence and forgets scripted values.
void seed_random(std::uint64_t seed);
// The next values arc4random() answers, before it goes back to the seeded sequence.
// Replaces values scripted earlier and not yet drawn.
void script_random(std::vector<std::uint32_t> values);

}  // namespace engine

// Declared as the C library declares it, so that a file which also sees the C
// library's declaration agrees with this one and the program links to ours.
extern "C" std::uint32_t arc4random(void) noexcept;
