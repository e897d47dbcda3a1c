// The phone unlock of case 6, scene 4, and its police pages.
#include "game/lab/case_1_autopsy.h"

void case_1_autopsy::build_phone() {}
void case_1_autopsy::unlock_the_phone(float) {}
void case_1_autopsy::mobile_police_story(float) {}
void case_1_autopsy::phone_taps() {}
void case_1_autopsy::phone_drag() {}
void case_1_autopsy::phone_release() {}
