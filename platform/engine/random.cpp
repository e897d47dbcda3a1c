#include "platform/engine/random.h"

#include <cstddef>
#include <utility>

namespace {

struct source {
  std::uint64_t state = 0;
  std::vector<std::uint32_t> scripted;
  std::size_t next = 0;  // the first scripted value not yet drawn
};

source& random_source() {
  static source s;
  return s;
}

}  // namespace

namespace engine {

std::uint32_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

void seed_random(std::uint64_t seed) {
  source& s = random_source();
  s.state = seed;
  s.scripted.clear();
  s.next = 0;
}

void script_random(std::vector<std::uint32_t> values) {
  source& s = random_source();
  s.scripted = std::move(values);
  s.next = 0;
}

}  // namespace engine

extern "C" std::uint32_t arc4random(void) noexcept {
  source& s = random_source();
  if (s.next < s.scripted.size()) return s.scripted[s.next++];
  return engine::splitmix64(s.state);
}
