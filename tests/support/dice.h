// A test player's own dice: seeded, repeatable, and apart from the game's random
// source, so that scripted game draws and the player's choices never mix.
#pragma once

#include <cstdint>

#include "platform/engine/random.h"

namespace kit {

class dice {
 public:
  // salt keeps two soaks with the same seeds from playing the same moves.
  dice(std::uint64_t seed, std::uint64_t salt) : state_(seed * 0x2545f4914f6cdd1du + salt) {}
  std::uint32_t next() { return engine::splitmix64(state_); }
  // 0 .. n - 1; 0 when n is not positive.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  float between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(below(10001)) / 10000;
  }

 private:
  std::uint64_t state_;
};

}  // namespace kit
