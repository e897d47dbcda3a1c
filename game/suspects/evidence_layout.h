// Where the suspect screen's nodes stand, the same in every case.
//
// Places are design points. Offsets are raw: added after the conversion, unscaled,
// to park a node off-screen or to start a slide-in from beside its place.
#pragma once

#include "platform/engine/geometry.h"

namespace suspect_layout {

// Evidence slots 1 to 5, along the bar at the bottom; slots 1 to 3 also take the
// key evidence at the verdict.
inline constexpr float slot_y = 78.00f;
inline constexpr float slot_x[5] = {90.14f, 305.58f, 522.82f, 734.65f, 928.45f};
constexpr engine::vec2 slot(int number) { return {slot_x[number - 1], slot_y}; }
// Items and verdict pictures come into a slot from this far to its left.
inline constexpr engine::vec2 slot_lead{-50, 0};

inline constexpr engine::vec2 background{512, 384};
inline constexpr engine::vec2 left_suspect{347.94f, 331.20f};
inline constexpr engine::vec2 right_suspect{750.87f, 403.20f};
// The portraits wait this far off the sides, and a right arrest sends the other one
// back there; the arrested left suspect steps this far to the right.
inline constexpr float suspect_off = 1000;
inline constexpr float arrested_step = 400;

inline constexpr engine::vec2 evidence_bar{512, 98.40f};
inline constexpr engine::vec2 evidence_bar_wait{0, -500};

inline constexpr engine::vec2 briefing_popup{512, 384};
inline constexpr engine::vec2 start_button{585.92f, 346.80f};
inline constexpr engine::vec2 briefing_away{0, 1000};

inline constexpr engine::vec2 left_arrow{356.06f, 664.80f};
inline constexpr engine::vec2 right_arrow{750.87f, 648.00f};
inline constexpr float arrow_bob = 12;

// Cards, arrest buttons and the Guilty stamp wait beside their places: the left
// card to the right, everything else to the left.
inline constexpr engine::vec2 left_card{137.92f, 586.80f};
inline constexpr engine::vec2 right_card{919.44f, 586.80f};
inline constexpr engine::vec2 left_card_wait{70, 0};
inline constexpr engine::vec2 right_card_wait{-70, 0};
inline constexpr engine::vec2 left_arrest{340.73f, 331.20f};
inline constexpr engine::vec2 right_arrest{758.99f, 331.20f};
inline constexpr engine::vec2 guilty{743.66f, 301.20f};
inline constexpr engine::vec2 button_wait{-70, 0};

inline constexpr engine::vec2 hand_rest{113.58f, 164.40f};
inline constexpr int hand_z = 50;

// The closing story's nodes wait this far to the left until the story brings them in.
inline constexpr engine::vec2 story_wait{-2000, 0};
inline constexpr engine::vec2 police{116.28f, 321.60f};
inline constexpr engine::vec2 story_panel{512, 115};
inline constexpr engine::vec2 officer{152.34f, 205.20f};
inline constexpr engine::vec2 officer_in{152.34f, 210.00f};  // a little higher than it waits
inline constexpr engine::vec2 skip_button{97.35f, 42.00f};
inline constexpr engine::vec2 next_button{935.66f, 42.00f};
inline constexpr engine::vec2 story_text{244.28f, 146.40f};
inline constexpr engine::vec2 killer_portrait{845.52f, 625.20f};
inline constexpr engine::vec2 killer_wait{40, 0};

}  // namespace suspect_layout
