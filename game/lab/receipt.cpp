// The receipt reveal of case 6, scene 4, and its police page.
#include "game/lab/case_1_autopsy.h"

void case_1_autopsy::build_receipt() {}
void case_1_autopsy::check_the_bill(float) {}
void case_1_autopsy::receipt_police_story(float) {}
void case_1_autopsy::receipt_taps() {}
void case_1_autopsy::receipt_drag() {}
void case_1_autopsy::receipt_release() {}
