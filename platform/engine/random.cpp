/*
 * seed_random(), script_random() and arc4random() all act on the current context's random_source,
 * whose next() walks a scripted list by index and steps the 64-bit state only once that list is
 * used up.
 */
#include "platform/engine/random.h"

#include <utility>

namespace engine {

std::uint32_t splitmix64(std::uint64_t& state) {
  // Only this addition changes the state; the mixing below works on a copy.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

void random_source::seed(std::uint64_t seed) {
  state_ = seed;
  scripted_.clear();
  next_scripted_ = 0;
}

void random_source::script(std::vector<std::uint32_t> values) {
  scripted_ = std::move(values);
  next_scripted_ = 0;
}

std::uint32_t random_source::next() {
  if (next_scripted_ < scripted_.size()) return scripted_[next_scripted_++];
  return splitmix64(state_);
}

void seed_random(std::uint64_t seed) { random_source::instance().seed(seed); }

void script_random(std::vector<std::uint32_t> values) {
  random_source::instance().script(std::move(values));
}

}  // namespace engine

extern "C" std::uint32_t arc4random(void) noexcept {
  return engine::random_source::instance().next();
}
