// The search screen's head-up display: the kinds of row its layout table holds.
// The table itself (hud_layout, in case_1_hud.cpp) has one row per node in the order
// of adding, and each row names the member of the screen that keeps its node.
//
// Places are design points. A parked row waits parked_lift units above its place
// (added after the conversion, so unscaled) until a step slides it in. Bars fill
// from their left edge and are placed by their top-left corner.
#pragma once

#include "platform/engine/geometry.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"

class case_1;

enum class hud_kind { sprite, bar, label };

enum class hud_scale {
  design,     // design_scale()
  per_axis,   // the two factors of the design conversion, x and y apart
  hint_area,  // design_scale() x 1.8
  none,       // left at 1
};

struct hud_row {
  int number = 0;
  hud_kind kind = hud_kind::sprite;
  const char* picture = nullptr;  // the picture, or a label's text
  engine::vec2 place;
  hud_scale scale = hud_scale::design;
  bool visible = true;
  bool parked = false;
  int opacity = 255;
  float percentage = 0;  // bars
  float font_size = 0;   // labels, in "arial.ttf"
  engine::rgb colour = engine::white;
  // The member that keeps the node, the one of the row's kind; none when the screen
  // keeps no pointer. A star bar names its array and its slot in it.
  engine::sprite* case_1::*sprite = nullptr;
  engine::progress_timer* case_1::*bar = nullptr;
  engine::progress_timer* (case_1::*bars)[3] = nullptr;
  int slot = 0;
  engine::label* case_1::*label = nullptr;
  // The member whose node it is a child of; the layer when none.
  engine::sprite* case_1::*parent = nullptr;
};

inline constexpr float parked_lift = 1500;
