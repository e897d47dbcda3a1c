// The attach-the-pieces puzzles: the badge, necklace, hat, T-shirt and locket photo.
#include "game/lab/case_1_autopsy.h"

void case_1_autopsy::build_puzzles() {}
void case_1_autopsy::batch_puzzel(float) {}
void case_1_autopsy::puzzle_taps() {}
void case_1_autopsy::puzzle_drag() {}
void case_1_autopsy::puzzle_release() {}
