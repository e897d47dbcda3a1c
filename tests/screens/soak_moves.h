// What the soak's player aims at in the lab and on the suspect screen: the
// gestures that move the current phase on, read from where the screen's nodes
// stand now and from the state the screen shows, so that random play still gets
// through the clue games, the comparisons and the arrest. Every gesture is one
// finger: a press at the first point, a move to each later one, and a lift at the
// last; a path of one point is a tap. Points are in design space.
//
// A gesture that matches no phase does nothing in the game; the player mixes
// these with taps anywhere, keys and waits, so the guide only has to offer what
// could help, not to know the exact step.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "tests/support/dice.h"

class case_1_autopsy;
class evidence_screen;

namespace soak {

struct gesture {
  std::vector<engine::vec2> path;
  int weight = 1;
  std::string what;
};

// The lab's buttons, bench, clue games and pages, by what is shown.
std::vector<gesture> lab_gestures(const case_1_autopsy& lab, kit::dice& d);
// The suspect screen's briefing, profiles, comparisons, evidence, arrest and story.
std::vector<gesture> suspect_gestures(const evidence_screen& screen, kit::dice& d);

}  // namespace soak
