// The head-up display: its layout table and the build step that makes it.
#include <iterator>
#include <memory>
#include <utility>

#include "game/search/case_1.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/steps.h"
#include "platform/engine/format.h"

// Builds the head-up display from a constant table, one row per node. build_hud adds the rows in
// two runs with the clue pictures between them, so the order of adding also sets what draws over
// what. For each row add_hud_rows makes the node, places and scales it, hands it to its parent and
// stores the plain pointer in the screen member the row names. The touch and score code later
// works through those members, so it needs build_hud to have run first.
struct hud_layout {
  // Rows 13 to 15 lie exactly over rows 10 to 12: full stars at opacity 150 above hidden bars that
  // start at 0 percent. star_effect takes a visible overlay to mean that the star is not yet won,
  // so the visible column is starting state as well as looks. The same goes for the opacity of row
  // 19, which the touch code compares with its shop codes.
  static constexpr hud_row rows[] = {
      {.number = 1,
       .picture = "Hint.png",
       .place = {964.51f, 76.8f},
       .sprite = &case_1::hint_button},
      {.number = 2,
       .picture = "Hint_5.png",
       .place = {965.41f, 43.2f},
       .sprite = &case_1::hint_badge},
      {.number = 3, .picture = "SCore_panel.png", .place = {512, 733.2f}},
      {.number = 4, .picture = "coin_total.png", .place = {913.13f, 733.2f}},
      {.number = 5, .picture = "coin_plus.png", .place = {984.34f, 733.2f}},
      {.number = 6,
       .picture = "level.png",
       .place = {100.06f, 735.6f},
       .sprite = &case_1::back_button},
      {.number = 7, .picture = "more.png", .place = {200, 735.6f}, .sprite = &case_1::more_button},
      {.number = 8,
       .picture = "Star_prog_back.png",
       .place = {470.54f, 748.8f},
       .scale = hud_scale::per_axis,
       .sprite = &case_1::score_frame},
      {.number = 9,
       .kind = hud_kind::bar,
       .picture = "Star_prog_fill.png",
       .place = {0, 36},
       .scale = hud_scale::per_axis,
       .bar = &case_1::score_bar,
       .parent = &case_1::score_frame},
      {.number = 10,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {403.83f, 730.8f},
       .scale = hud_scale::per_axis,
       .visible = false,
       .bars = &case_1::star_bars,
       .slot = 0},
      {.number = 11,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {526.42f, 732},
       .scale = hud_scale::per_axis,
       .visible = false,
       .bars = &case_1::star_bars,
       .slot = 1},
      {.number = 12,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {631.89f, 732},
       .scale = hud_scale::per_axis,
       .visible = false,
       .bars = &case_1::star_bars,
       .slot = 2},
      {.number = 13,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {403.83f, 730.8f},
       .scale = hud_scale::per_axis,
       .opacity = 150,
       .percentage = 100,
       .bars = &case_1::star_overlays,
       .slot = 0},
      {.number = 14,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {526.42f, 732},
       .scale = hud_scale::per_axis,
       .opacity = 150,
       .percentage = 100,
       .bars = &case_1::star_overlays,
       .slot = 1},
      {.number = 15,
       .kind = hud_kind::bar,
       .picture = "Star_.png",
       .place = {631.89f, 732},
       .scale = hud_scale::per_axis,
       .opacity = 150,
       .percentage = 100,
       .bars = &case_1::star_overlays,
       .slot = 2},
      // The text is the coin count, set by the build.
      {.number = 16,
       .kind = hud_kind::label,
       .picture = "%d",
       .place = {914.93f, 734.4f},
       .scale = hud_scale::none,
       .font_size = 30,
       .colour = {255, 247, 220},
       .label = &case_1::coin_label},
      {.number = 17,
       .picture = "New_clue_pop.png",
       .place = {512, 384},
       .parked = true,
       .sprite = &case_1::new_clue_popup},
      {.number = 18,
       .picture = "point.png",
       .place = {20000, 20000},
       .visible = false,
       .sprite = &case_1::hint_hand},
      {.number = 19,
       .picture = "CloseNormal.png",
       .place = {964.51f, 56.4f},
       .scale = hud_scale::hint_area,
       .visible = false,
       .sprite = &case_1::hint_hit_area},
      {.number = 20,
       .picture = "num_0.png",
       .place = {517.41f, 123.6f},
       .sprite = &case_1::found_digit},
      {.number = 21,
       .picture = "not_enough_hint.png",
       .place = {512, 384},
       .parked = true,
       .sprite = &case_1::shop_panel},
      {.number = 22,
       .picture = "coin_price_1.png",
       .place = {385.8f, 247.2f},
       .parked = true,
       .sprite = &case_1::buy_five_button},
      {.number = 23,
       .picture = "coin_price_2.png",
       .place = {639.1f, 247.2f},
       .parked = true,
       .sprite = &case_1::buy_ten_button},
      {.number = 24,
       .picture = "close_button.png",
       .place = {747.27f, 512.4f},
       .parked = true,
       .sprite = &case_1::shop_close_button},
      {.number = 25,
       .kind = hud_kind::label,
       .picture = "02",
       .place = {53.18f, 19.2f},
       .font_size = 25,
       .label = &case_1::minutes_label},
      {.number = 26,
       .kind = hud_kind::label,
       .picture = ":",
       .place = {73.01f, 21.6f},
       .font_size = 20},
      {.number = 27,
       .kind = hud_kind::label,
       .picture = "00",
       .place = {93.75f, 19.2f},
       .font_size = 25,
       .label = &case_1::seconds_label},
      {.number = 28,
       .kind = hud_kind::label,
       .picture = "-10",
       .place = {512, 384},
       .visible = false,
       .font_size = 50,
       .label = &case_1::penalty_label},
  };
  static constexpr int count = static_cast<int>(std::size(rows));

  // The last row before the clue pictures, which draw above the new-clue popup and
  // below the hint hand.
  static constexpr int below_clues = 17;

  // Rows are looked up by number, so row 9 must sit at index 8. A gap, a duplicate or a swapped
  // pair makes this false.
  static constexpr bool in_order() {
    for (int i = 0; i < count; ++i)
      if (rows[i].number != i + 1) return false;
    return true;
  }
};

// A row added or taken out stops the build here. below_clues and the later numbers may then need
// to move too.
static_assert(hud_layout::count == 28);
// Stands outside the struct because a constexpr member function cannot be used in a constant
// expression until its class is complete.
static_assert(hud_layout::in_order());

// Each call adds a full set of nodes and points the members at the new ones, so it is meant to run
// once per screen.
void case_1::build_hud() {
  // The search re-reads both counts the store holds.
  reread_hints();
  reread_coins();
  // Must come before the badge and coin lines below: hint_badge is set by row 2 and coin_label by
  // row 16.
  add_hud_rows(1, hud_layout::below_clues);
  // The badge shows "Hint_5.png" until the first frame.
  show_hint_badge();
  // Until this line the label shows the row's literal "%d", since the table's text is used
  // unformatted.
  coin_label->set_text(engine::format("%d", coin_store));
  add_clue_pictures();
  add_hud_rows(hud_layout::below_clues + 1, hud_layout::count);
}

// Both ends are 1-based and included, so 18 to 28 adds eleven nodes. The range is not checked
// against the table, and first above last adds nothing.
void case_1::add_hud_rows(int first, int last) {
  const engine::vec2 factors = design_factors();
  const float s = design_scale();
  for (int number = first; number <= last; ++number) {
    const hud_row& row = hud_layout::rows[number - 1];
    std::unique_ptr<engine::node> made;
    switch (row.kind) {
      case hud_kind::sprite:
        made = engine::sprite::create(row.picture);
        break;
      case hud_kind::bar: {
        std::unique_ptr<engine::progress_timer> bar =
            engine::progress_timer::create(engine::sprite::create(row.picture));
        // Midpoint x 0 with a change rate of x 1, y 0 makes the bar grow rightwards at full
        // height: at 40 percent its left two fifths show.
        bar->set_midpoint({0, 1});
        bar->set_bar_change_rate({1, 0});
        bar->set_anchor({0, 1});
        bar->set_percentage(row.percentage);
        made = std::move(bar);
        break;
      }
      case hud_kind::label: {
        std::unique_ptr<engine::label> text =
            engine::label::create(row.picture, "arial.ttf", row.font_size);
        text->set_colour(row.colour);
        made = std::move(text);
        break;
      }
    }
    shell::place_at(made.get(), row.place, {0, row.parked ? parked_lift : 0});
    switch (row.scale) {
      case hud_scale::design:
        made->set_scale(s);
        break;
      case hud_scale::per_axis:
        made->set_scale(factors.x, factors.y);
        break;
      case hud_scale::hint_area:
        // The node is hidden, but the touch code still tests its bounding box, so this factor sets
        // how large the tappable area is.
        made->set_scale(s * 1.8f);
        break;
      case hud_scale::none:
        break;
    }
    made->set_visible(row.visible);
    made->set_opacity(row.opacity);
    // The parent's member is read now, so its row must come earlier, as score_frame in row 8 does
    // for the bar in row 9. The cast gives both branches one type.
    engine::node* parent = row.parent ? static_cast<engine::node*>(this->*row.parent) : this;
    // Ownership passes to the parent here; the members below keep only the returned pointer.
    engine::node* added = parent->add_child(std::move(made));
    // These downcasts are unchecked, so a row must name a member that fits its kind. Row 26, the
    // colon, names none.
    if (row.sprite) this->*row.sprite = static_cast<engine::sprite*>(added);
    if (row.bar) this->*row.bar = static_cast<engine::progress_timer*>(added);
    if (row.bars) (this->*row.bars)[row.slot] = static_cast<engine::progress_timer*>(added);
    if (row.label) this->*row.label = static_cast<engine::label*>(added);
  }
}

// Index i is the same in clues and clue_pictures; new_clue_popup_show relies on that to slide in
// the right picture. With no clues nothing is added.
void case_1::add_clue_pictures() {
  for (int i = 0; i < entry->clues.size(); ++i) {
    std::unique_ptr<engine::sprite> clue = engine::sprite::create(entry->clues[i].picture);
    shell::place_at(clue.get(), clue_wait_position, {0, clue_wait_lift});
    clue->set_scale(design_scale());
    clue->set_visible(true);
    clue_pictures[i] = add_child(std::move(clue));
  }
}

void case_1::show_hint_badge() {
  // hint_store is read when the callback runs, so a change made before then is shown: a count of 3
  // picks "Hint_3.png".
  shell::later(this, 0,
               [this] { hint_badge->set_picture(engine::format("Hint_%d.png", hint_store)); });
}
