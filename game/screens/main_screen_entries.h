// The title screen's seven pictures: where each stands, where it starts and how it
// enters. One row per picture, in drawing order; the whole entry takes 2.5 s.
#pragma once

#include <array>

#include "platform/engine/geometry.h"

enum class title_entry {
  none,
  slide_eased,      // wait, then move to its place in 0.5 s with ease-back-in-out
  slide_fading,     // wait, then move to its place and fade in, together in 0.3 s
  grow_then_pulse,  // wait, grow to full scale in 0.5 s (eased), then pulse forever
};

struct title_picture {
  const char* picture = nullptr;
  engine::vec2 place;      // design point
  engine::vec2 start_off;  // raw offset of the start from the place
  int start_opacity = 255;
  float start_scale = 1;  // a factor on design_scale()
  title_entry entry = title_entry::none;
  float wait = 0;  // seconds before the entry moves
};

inline constexpr std::array<title_picture, 7> title_pictures{{
    {"Main_screen_bg.png", {512, 384}, {0, 0}, 255, 1, title_entry::none, 0},
    {"police_main_screen.png",
     {824.79f, 243.60f},
     {1500, 0},
     255,
     1,
     title_entry::slide_eased,
     0.5f},
    {"Doctor_main_screen.png",
     {161.35f, 214.80f},
     {-1500, 0},
     255,
     1,
     title_entry::slide_eased,
     0.8f},
    {"main_velkrin.png", {492.17f, 614.40f}, {-40, 0}, 0, 1, title_entry::slide_fading, 1.5f},
    {"main_case.png", {490.37f, 427.20f}, {40, 0}, 0, 1, title_entry::slide_fading, 1.5f},
    {"titel_line.png", {502.08f, 519.60f}, {0, 0}, 255, 0, title_entry::grow_then_pulse, 1.7f},
    {"main_play.png", {512, 97.20f}, {-50, 0}, 0, 1, title_entry::slide_fading, 2.2f},
}};
