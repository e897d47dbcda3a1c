// Fingerprint powder and tape: the clue game of case 3, scene 1.
#include "game/lab/case_1_autopsy.h"

void case_1_autopsy::build_fingerprint() {}
void case_1_autopsy::finger_popup_come(float) {}
void case_1_autopsy::finger_popup_out(float) {}
void case_1_autopsy::fingerprint_taps() {}
void case_1_autopsy::fingerprint_drag() {}
void case_1_autopsy::fingerprint_release() {}
