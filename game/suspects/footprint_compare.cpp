// Case 5's footprint comparison, played before evidence matching: one of two
// footprints dragged onto the reference and scanned; the wrong one is a mismatch
// and the player tries again, the right one a match.
//
// Not built yet: its nodes are not made, its taps, drags, releases and steps do
// nothing, and its end only hands over to matching.
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_screen.h"

void evidence_screen::build_footprint_nodes() {}

void evidence_screen::footprint_taps() {}

void evidence_screen::footprint_drag() {}

void evidence_screen::footprint_release() {}

void evidence_screen::foot_print_come(float) {}

void evidence_screen::tab_come(float) {}

void evidence_screen::tab_go(float) {}

void evidence_screen::foot_print_go(float) {
  if (!cast) return;
  // The match shows the hand's demonstration 0.5 s after this.
  hand_demo(cast->hand.from, cast->hand.to, 0.5f);
  step = step_code::choose_item;
  schedule_once(&evidence_screen::touch_manage, 1.0f);
}
