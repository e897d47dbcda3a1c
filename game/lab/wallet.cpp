// The wallet and licence of case 4, scene 1.
#include "game/lab/case_1_autopsy.h"

void case_1_autopsy::build_wallet() {}
void case_1_autopsy::wallet_come(float) {}
void case_1_autopsy::wallet_taps() {}
void case_1_autopsy::wallet_drag() {}
void case_1_autopsy::wallet_release() {}
