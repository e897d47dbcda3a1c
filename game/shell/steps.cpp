/*
 * Builds the shared delays and looping motions from engine actions run by the given node, and
 * sends sounds to the audio engine.
 */
#include "game/shell/steps.h"

#include <utility>

#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"

namespace shell {

namespace act = engine::act;

void later(engine::node* on, float delay, std::function<void()> f) {
  // A negative delay counts as zero.
  if (delay > 0) {
    on->run_action(act::sequence(act::delay(delay), act::call(std::move(f))));
  } else {
    on->run_action(act::call(std::move(f)));
  }
}

void play(std::string_view effect) {
  platform::audio_engine::instance().play_effect(effect, false, 1, 0, 1);
}

int play_find_sound() {
  static constexpr const char* bonus[5] = {"ho_bonus6.mp3", "ho_bonus5.mp3", "ho_bonus4.mp3",
                                           "ho_bonus3.mp3", "ho_bonus2.mp3"};
  // The remainder 0 to 4 becomes n = 1 to 5: n = 2 plays bonus[1], "ho_bonus5.mp3", so the file's
  // number is 7 - n.
  const int n = static_cast<int>(arc4random() % 5) + 1;
  play("ho_find.mp3");
  play(bonus[n - 1]);
  return n;
}

void bob_forever(engine::node* n, engine::vec2 low, engine::vec2 high, float half) {
  // The first move starts wherever the node stands, so place it at low for an even first leg.
  n->run_action(
      act::repeat_forever(act::sequence(act::move_to(half, high), act::move_to(half, low))));
}

void blink_forever(engine::node* n, int low, float half) {
  n->run_action(
      act::repeat_forever(act::sequence(act::fade_to(half, low), act::fade_to(half, 255))));
}

}  // namespace shell
