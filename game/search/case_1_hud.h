// The search screen's head-up display: one row per node, in the order of adding.
//
// Places are design points. A parked row waits 1500 units above its place (added
// after the conversion, so unscaled) until a step slides it in. Bars fill from
// their left edge and are placed by their top-left corner.
#pragma once

#include "platform/engine/geometry.h"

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
  int parent = 0;  // the row it is a child of; 0 for the layer
};

inline constexpr float parked_lift = 1500;

inline constexpr hud_row hud_table[] = {
    {.number = 1, .picture = "Hint.png", .place = {964.51f, 76.8f}},
    {.number = 2, .picture = "Hint_5.png", .place = {965.41f, 43.2f}},
    {.number = 3, .picture = "SCore_panel.png", .place = {512, 733.2f}},
    {.number = 4, .picture = "coin_total.png", .place = {913.13f, 733.2f}},
    {.number = 5, .picture = "coin_plus.png", .place = {984.34f, 733.2f}},
    {.number = 6, .picture = "level.png", .place = {100.06f, 735.6f}},
    {.number = 7, .picture = "more.png", .place = {200, 735.6f}},
    {.number = 8,
     .picture = "Star_prog_back.png",
     .place = {470.54f, 748.8f},
     .scale = hud_scale::per_axis},
    {.number = 9,
     .kind = hud_kind::bar,
     .picture = "Star_prog_fill.png",
     .place = {0, 36},
     .scale = hud_scale::per_axis,
     .parent = 8},
    {.number = 10,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {403.83f, 730.8f},
     .scale = hud_scale::per_axis,
     .visible = false},
    {.number = 11,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {526.42f, 732},
     .scale = hud_scale::per_axis,
     .visible = false},
    {.number = 12,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {631.89f, 732},
     .scale = hud_scale::per_axis,
     .visible = false},
    {.number = 13,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {403.83f, 730.8f},
     .scale = hud_scale::per_axis,
     .opacity = 150,
     .percentage = 100},
    {.number = 14,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {526.42f, 732},
     .scale = hud_scale::per_axis,
     .opacity = 150,
     .percentage = 100},
    {.number = 15,
     .kind = hud_kind::bar,
     .picture = "Star_.png",
     .place = {631.89f, 732},
     .scale = hud_scale::per_axis,
     .opacity = 150,
     .percentage = 100},
    // The text is the coin count, set by the build.
    {.number = 16,
     .kind = hud_kind::label,
     .picture = "%d",
     .place = {914.93f, 734.4f},
     .scale = hud_scale::none,
     .font_size = 30,
     .colour = {255, 247, 220}},
    {.number = 17, .picture = "New_clue_pop.png", .place = {512, 384}, .parked = true},
    {.number = 18, .picture = "point.png", .place = {20000, 20000}, .visible = false},
    {.number = 19,
     .picture = "CloseNormal.png",
     .place = {964.51f, 56.4f},
     .scale = hud_scale::hint_area,
     .visible = false},
    {.number = 20, .picture = "num_0.png", .place = {517.41f, 123.6f}},
    {.number = 21, .picture = "not_enough_hint.png", .place = {512, 384}, .parked = true},
    {.number = 22, .picture = "coin_price_1.png", .place = {385.8f, 247.2f}, .parked = true},
    {.number = 23, .picture = "coin_price_2.png", .place = {639.1f, 247.2f}, .parked = true},
    {.number = 24, .picture = "close_button.png", .place = {747.27f, 512.4f}, .parked = true},
    {.number = 25,
     .kind = hud_kind::label,
     .picture = "02",
     .place = {53.18f, 19.2f},
     .font_size = 25},
    {.number = 26,
     .kind = hud_kind::label,
     .picture = ":",
     .place = {73.01f, 21.6f},
     .font_size = 20},
    {.number = 27,
     .kind = hud_kind::label,
     .picture = "00",
     .place = {93.75f, 19.2f},
     .font_size = 25},
    {.number = 28,
     .kind = hud_kind::label,
     .picture = "-10",
     .place = {512, 384},
     .visible = false,
     .font_size = 50},
};

inline constexpr int hud_row_count = static_cast<int>(sizeof(hud_table) / sizeof(hud_table[0]));
static_assert(hud_row_count == 28);

// The rows the screen keeps a pointer to.
namespace hud {
inline constexpr int hint_button = 1, hint_badge = 2, back_button = 6, more_button = 7,
                     score_frame = 8, score_bar = 9, first_star_bar = 10, first_star_overlay = 13,
                     coin_label = 16, new_clue_popup = 17, hint_hand = 18, hint_hit_area = 19,
                     found_digit = 20, shop_panel = 21, buy_five_button = 22, buy_ten_button = 23,
                     shop_close_button = 24, minutes_label = 25, seconds_label = 27,
                     penalty_label = 28;
}  // namespace hud

constexpr bool hud_table_in_order() {
  for (int i = 0; i < hud_row_count; ++i)
    if (hud_table[i].number != i + 1) return false;
  return true;
}
static_assert(hud_table_in_order());
