// Steps in time and sound that the screens share: a closure run later, an effect
// played, the find sound, and the looping motions of the menus.
//
// Decisions:
// - A delayed step is an action on the node it belongs to, so it ends with the
//   node and waits while the main loop is paused. Even with no delay it runs as a
//   one-step action, that is on the next frame.
// - Effects play once at pitch 1, pan 0 and gain 1.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace shell {

// Runs f on the node's action list after delay seconds (next frame for 0).
void later(engine::node* on, float delay, std::function<void()> f);

// Plays an effect once.
void play(std::string_view effect);

// The find sound of the search, lab and suspect screens: draws n = 1..5 from the
// random source, plays "ho_find.mp3" together with the n-th bonus sound
// ("ho_bonus6.mp3" down to "ho_bonus2.mp3") and answers n.
int play_find_sound();

// Moves to high, then to low, half seconds each way, forever.
void bob_forever(engine::node* n, engine::vec2 low, engine::vec2 high, float half);
// Fades to low and back to 255, half seconds each way, forever.
void blink_forever(engine::node* n, int low, float half);

}  // namespace shell
