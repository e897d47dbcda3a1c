// The case board's wall: the six cases with their shades, pins and lines, one row
// per case. A place is a design point converted to the layer plus a raw offset
// added afterwards, so the wall wider than the screen keeps its spacing.
#pragma once

#include <array>

#include "platform/engine/geometry.h"

struct board_place {
  engine::vec2 design;
  engine::vec2 raw;  // unscaled
};

struct board_case {
  const char* case_picture = nullptr;
  const char* shade_picture = nullptr;
  board_place place;  // of the case button, its shade and its lock
  board_place pin;
  board_place line;
  bool has_line = true;  // the last case has none
};

inline constexpr const char* board_lock_picture = "level_lock.png";
inline constexpr const char* board_pin_format = "level_up_pin_%d.png";
inline constexpr const char* board_line_format = "level_line_%d.png";

// The view is one screen wide; the container behind it holds all six cases.
inline constexpr engine::size2 board_view_size{1024, 768};
inline constexpr engine::size2 board_container_size{2052, 768};

inline constexpr std::array<board_case, 6> board_cases{{
    {"level_Case1.png",
     "level_locked_1.png",
     {{150, 430}, {0, 0}},
     {{150, 550}, {0, 0}},
     {{150, 430}, {160, -200}}},
    {"level_Case2.png",
     "level_locked_2.png",
     {{512, 220}, {0, 0}},
     {{512, 220}, {-20, 120}},
     {{512, 220}, {210, 10}}},
    {"level_Case3.png",
     "level_locked_3.png",
     {{860, 430}, {0, 0}},
     {{860, 430}, {0, 120}},
     {{860, 430}, {150, -200}}},
    {"level_Case4.png",
     "level_locked_4.png",
     {{860, 220}, {360, 0}},
     {{860, 220}, {360, 120}},
     {{860, 220}, {550, 30}}},
    {"level_Case5.png",
     "level_locked_5.png",
     {{860, 430}, {720, 0}},
     {{860, 430}, {720, 120}},
     {{860, 430}, {870, -200}}},
    {"level_Case6.png",
     "level_locked_6.png",
     {{860, 220}, {1080, 0}},
     {{860, 220}, {1080, 120}},
     {},
     false},
}};
