// The random source: a 32-bit generator that the host or a test seeds or scripts.
// The game draws from it only through arc4random().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// Restarts the seeded sequence and forgets scripted values.
void seed_random(std::uint64_t seed);
// The next values arc4random() answers, before it goes back to the seeded sequence.
void script_random(std::vector<std::uint32_t> values);

}  // namespace engine

std::uint32_t arc4random();
