// The lab's shared hand cues, the taking and return of a dragged tool, and a
// clue game's way out to its result page.
//
// Every clue game points the player at the next step with the lab's one hand
// pointer, hands over a tool, and gives back a tool let go before its target. The
// cues here take the hand (or the tool) and the points they need, so any game, and
// its tests, can use them on any node.
//
// Points are in the lab layer's own space: convert design points with at()
// first. Offsets (the bob's 15, the dip's 10) are added unscaled.
// Every motion runs forever, until the node's actions are stopped; a cue always
// stops the hand's actions first, so a new cue replaces the old one.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace lab {

// A design point in the lab layer's own space, where the cues below take points.
engine::vec2 at(engine::vec2 design);

// Where the lab's popups, boards and tools wait off the screen (a design point).
inline constexpr engine::vec2 parked{-1024, -512};

// Seconds a tool takes to glide back to its rest point.
inline constexpr float tool_return_time = 0.5f;
inline constexpr float bob_height = 15;

// Starts now, from where the node stands: 0.5 s to `amount` above that point,
// then 0.5 s to `amount` below it, and so on.
void bob(engine::node* n, float amount = bob_height);
// The same, downwards first: 0.5 s to `amount` below, then to `amount` above.
void dip(engine::node* n, float amount);

// Stops the hand's actions and hides it.
void stop_pointer(engine::node* hand);

// Stops the hand, hides it and puts it at `at`; after `delay` shows it and starts
// bob (or dip) from where it then stands.
void pointer_bob(engine::node* hand, engine::vec2 at, float delay, float amount = bob_height);
void pointer_dip(engine::node* hand, engine::vec2 at, float delay, float amount);

// The hand's demonstration of a drag from a to b: stops the hand, hides it and
// puts it at `placed` (a, unless given); after `delay` shows it and loops: 1.0 s
// move to b, 0.5 s wait, hide, 0.1 s move to a, 0.5 s wait, show, 0.5 s wait.
void pointer_demo(engine::node* hand, engine::vec2 a, engine::vec2 b, float delay);
void pointer_demo(engine::node* hand, engine::vec2 placed, engine::vec2 a, engine::vec2 b,
                  float delay);

// A sweep from a to b: stops the hand, hides it and puts it at a; after `delay`
// loops: show, 1.0 s move to b, 0.5 s wait, hide, 0.1 s move to a, 0.5 s wait.
// Unlike pointer_demo it shows first and does not wait after showing.
void sweep_loop(engine::node* hand, engine::vec2 a, engine::vec2 b, float delay);

// A tool taken up from its rest: stops the hand and hides it, plays
// "ui_button.mp3", hides the tool at rest and shows the copy that follows the
// finger, or, for a tool that rests itself, shows it.
void take_tool(engine::node* hand, engine::node* resting, engine::node* held);
void take_tool(engine::node* hand, engine::node* tool);

// A dragged tool let go before its target.
struct tool_return {
  engine::node* tool = nullptr;  // the node that followed the finger
  engine::vec2 rest;             // where it goes back to
  // The tool at rest, when the dragged one is a copy of it: the copy hides once
  // back and this one shows at the same moment. Null when the tool rests itself.
  engine::node* resting = nullptr;
  // Hides once back, also without a resting copy.
  bool hides = false;
  // An ease-back-in-out glide; some games glide straight.
  bool eased = true;
  // The tool's resting picture, for a tool that changes its picture while held;
  // empty keeps the picture (only a sprite can take one).
  std::string_view picture = {};
};

// Plays "return_tool.mp3", stops the tool's actions, gives it its resting picture
// and glides it back in tool_return_time. The game itself steps its state back,
// restarts its hand cue and schedules the release of its touch lock.
void return_tool(const tool_return& r);
// The same glide without the sound: a tool sent home after it did its work.
void glide_back(const tool_return& r);

// A card popping in where it lands: over 0.5 s it grows to `scale` while jumping
// once to `land` (50 high), squashes to (1, 0.7) in 0.2 s, then over 0.5 s grows
// back to `scale` while jumping once in place (20 high). Starts after `delay`.
void pop_in(engine::node* card, float scale, engine::vec2 land, float delay = 0);

// Whether a dragged tool (or the probe under it) lies on its target: their boxes
// meet.
bool overlaps(const engine::node* probe, const engine::node* target);

// A clue game's board and tools leaving for its result page: "ui_popup.mp3" after
// 0.5 s on `layer`'s action list, and each node waits 0.5 s, then moves in 0.5 s to
// the design point (-1024, -512).
void leave_for_result_page(engine::node* layer, const std::vector<engine::node*>& leaving);

}  // namespace lab
