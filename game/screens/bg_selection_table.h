// The scene selection's data: what differs from case to case, and where each of
// the four scenes of a case stands. Rows follow case and scene numbers.
#pragma once

#include <array>

#include "platform/engine/geometry.h"

struct selection_case {
  const char* thumbnail_format = nullptr;  // "%d" takes the scene number
};

inline constexpr std::array<selection_case, 6> selection_cases{{
    {"bg%d.png"},
    {"bg%d_c2.png"},
    {"Case3_sub_bg%d.png"},
    {"Case4_sub_bg%d.png"},
    {"Case5_sub_bg%d.png"},
    {"Case6_sub_bg%d.png"},
}};

struct selection_scene {
  engine::vec2 thumbnail;  // also the place of its shade and its lock
  engine::vec2 stars[3];
  engine::vec2 hand_rest;
  engine::vec2 hand_raised;
};

inline constexpr std::array<selection_scene, 4> selection_scenes{{
    {{265.01f, 505.2f},
     {{190, 434}, {260, 434}, {330, 434}},
     {272.37f, 556.03f},
     {272.37f, 566.03f}},
    {{764.39f, 505.2f},
     {{690, 434}, {760, 434}, {830, 434}},
     {769.17f, 556.03f},
     {769.17f, 566.03f}},
    {{265.01f, 152.4f}, {{190, 75}, {260, 75}, {330, 75}}, {272.37f, 185.05f}, {272.37f, 195.05f}},
    {{764.39f, 152.4f}, {{690, 75}, {760, 75}, {830, 75}}, {769.17f, 185.05f}, {769.17f, 195.05f}},
}};
