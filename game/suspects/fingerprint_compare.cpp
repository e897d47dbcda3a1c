// Case 3's fingerprint comparison, played before evidence matching: three print
// panels dragged onto their targets on a popup, then a scan that shows the match.
//
// Not built yet: its nodes are not made, its taps, drags and releases do nothing,
// and its end only hands over to matching.
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_screen.h"

void evidence_screen::build_fingerprint_nodes() {}

void evidence_screen::fingerprint_taps() {}

void evidence_screen::fingerprint_drag() {}

void evidence_screen::fingerprint_release() {}

void evidence_screen::finger_print_go(float) {
  if (!cast) return;
  hand_demo(cast->hand.from, cast->hand.to, 1.0f);
  step = step_code::choose_item;
  schedule_once(&evidence_screen::touch_manage, 1.1f);
}
