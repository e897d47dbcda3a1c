// The blood-group test of case 1, scene 1.
#include "game/lab/case_1_autopsy.h"

// Gives case_1_autopsy its blood-test build, phases and touch handlers as empty bodies that change
// nothing when called.
void case_1_autopsy::build_blood_test() {}
void case_1_autopsy::blood_popup_come(float) {}
void case_1_autopsy::blood_result(float) {}
void case_1_autopsy::blood_test_taps() {}
void case_1_autopsy::blood_test_drag() {}
void case_1_autopsy::blood_test_release() {}
