// The suspect screen's cast: what makes closing one case differ from another.
//
// One constant row per case, in case order, so a row is found by its number alone:
// the two suspects with their cards, the five evidence items and where each one's
// owner takes it, the killer and the evidence that proves it, the verdict pictures,
// the hand's demonstration and the comparison game that comes first in cases 3 and 5.
// Places are design points; the screen converts them when it builds.
#pragma once

#include "platform/engine/geometry.h"

enum class suspect_side { left, right };

// The game that must be played before matching: case 3 compares fingerprints,
// case 5 footprints.
enum class comparison_game { none, fingerprint, footprint };

struct suspect_pictures {
  const char* portrait = nullptr;
  const char* profile_card = nullptr;
  const char* match_card = nullptr;  // shown once all evidence is placed
};

struct drop_target_entry {
  engine::vec2 place{};
  suspect_side owner = suspect_side::left;
};

// Where the hand shows the first drag, A over an item in the bar and B over its
// target, and how long it waits before showing after a release with nothing placed.
// The wait at the start of matching is 1 s where matching opens the demonstration;
// in cases 3 and 5 the comparison's end opens it with a wait of its own.
struct hand_demo_entry {
  engine::vec2 from{};
  engine::vec2 to{};
  float release_delay = 0.5f;
};

// The verdict pictures made at build, all hidden until the verdict shows them.
// Either one picture (verdict_glow) or three (glow 1..3 from a format); case 1 also
// has three thumbnails over evidence slots 1 to 3.
struct verdict_entry {
  const char* single_picture = nullptr;  // verdict_glow
  engine::vec2 single_place{};
  const char* glow_format = nullptr;  // glow[1..3], numbered 1..3
  engine::vec2 glow_places[3]{};
  const char* thumb_format = nullptr;  // glow_thumb[1..3], over slots 1..3
  // Case 6: the three glows take evidence slots 1 to 3 at the arrest instead of the
  // key items, and one copy of the third stands beside the suspect at the verdict.
  bool glows_take_slots = false;
  engine::vec2 lone_glow_place{};
  const char* lone_glow_picture = nullptr;
};

struct case_cast {
  int case_number = 0;
  suspect_pictures left{};
  suspect_pictures right{};
  // Cases 5 and 6 stand the right suspect 50 units lower.
  float right_portrait_drop = 0;
  const char* item_format = nullptr;  // evidence item 1..5
  drop_target_entry targets[5]{};
  suspect_side killer = suspect_side::left;
  // The items that return to evidence slots 1, 2 and 3 after the arrest; none in case 6.
  int key_items[3] = {};
  // Case 1 brings the key items back hidden, for the verdict blink to show them.
  bool key_items_shown = true;
  const char* killer_picture = nullptr;
  // The case whose unlock the right arrest stores; 0 after the last case.
  int unlocks_case = 0;
  verdict_entry verdict{};
  hand_demo_entry hand{};
  comparison_game comparison = comparison_game::none;
  int comparison_item = 0;     // the evidence item that opens the comparison
  engine::vec2 hand_bob_at{};  // where the hand bobs over it
};

inline constexpr int case_count = 6;

inline constexpr case_cast suspect_cast[case_count] = {
    {.case_number = 1,
     .left = {"Ashlan1.png", "ashlan_corriwell_details2.png", "ashlan_corriwell_details1.png"},
     .right = {"Tobiah.png", "Tobiah_detail1.png", "Tobiah_detail2.png"},
     .item_format = "evidence%d.png",
     .targets = {{{810.37f, 391.20f}, suspect_side::right},
                 {{279.44f, 361.20f}, suspect_side::left},
                 {{388.51f, 378.00f}, suspect_side::left},
                 {{738.25f, 525.60f}, suspect_side::right},
                 {{359.66f, 268.80f}, suspect_side::left}},
     .killer = suspect_side::left,
     .key_items = {3, 2, 5},
     .key_items_shown = false,
     .killer_picture = "killer.png",
     .unlocks_case = 2,
     .verdict = {.glow_format = "glow_evidence_%d.png",
                 .glow_places = {{801.35f, 364.80f}, {685.97f, 362.40f}, {754.48f, 274.80f}},
                 .thumb_format = "glow_evidence_%d_thumb.png"},
     .hand = {{113.58f, 164.40f}, {810.37f, 433.20f}, 0.5f}},
    {.case_number = 2,
     .left = {"Rosamel_big.png", "rosamelle_details.png", "rosamelle_details2.png"},
     .right = {"Mirabeth.png", "Mirabeth_info1.png", "Mirabeth_info2.png"},
     .item_format = "ev%d.png",
     .targets = {{{342.54f, 330.00f}, suspect_side::left},
                 {{289.35f, 428.40f}, suspect_side::left},
                 {{340.73f, 534.00f}, suspect_side::left},
                 {{755.38f, 520.80f}, suspect_side::right},
                 {{748.17f, 577.20f}, suspect_side::right}},
     .killer = suspect_side::left,
     .key_items = {1, 2, 3},
     .killer_picture = "killer_case_2.png",
     .unlocks_case = 3,
     .verdict = {.single_picture = "case_1_glow_evidence_1.png",
                 .single_place = {742.76f, 405.60f}},
     .hand = {{306.48f, 126.00f}, {291.15f, 477.60f}, 0.5f}},
    {.case_number = 3,
     .left = {"Jatto_fennick.png", "Jatto_fennick_details.png", "Jatto_fennick_Evi.png"},
     .right = {"brask_dunmore.png", "Brask_dunmore_details.png", "Brask_dunmore_evi.png"},
     .item_format = "case_3_ev_%d.png",
     .targets = {{{743.66f, 548.40f}, suspect_side::right},
                 {{416.45f, 325.20f}, suspect_side::left},
                 {{343.44f, 393.60f}, suspect_side::left},
                 {{707.61f, 298.80f}, suspect_side::right},
                 {{774.31f, 254.40f}, suspect_side::right}},
     .killer = suspect_side::right,
     .key_items = {1, 4, 5},
     .killer_picture = "case_3_killer.png",
     .unlocks_case = 4,
     .verdict = {.single_picture = "case_3_glow_evidence.png", .single_place = {740.96f, 499.20f}},
     .hand = {{940.17f, 132.00f}, {763.49f, 300.00f}, 0.5f},
     .comparison = comparison_game::fingerprint,
     .comparison_item = 5,
     .hand_bob_at = {935.66f, 132.00f}},
    {.case_number = 4,
     .left = {"case_4_left_char.png", "wendric_oblasko_detail.png", "wendric_oblasko_match.png"},
     .right = {"big_Falken_tillbury.png", "Falken_tillbury_details.png",
               "Falken_tillbury_matched.png"},
     .item_format = "case_4_evidence_%d.png",
     .targets = {{{710.31f, 264.00f}, suspect_side::right},
                 {{347.94f, 306.00f}, suspect_side::left},
                 {{345.24f, 436.80f}, suspect_side::left},
                 {{815.77f, 304.80f}, suspect_side::right},
                 {{818.48f, 346.80f}, suspect_side::right}},
     .killer = suspect_side::right,
     .key_items = {1, 4, 5},
     .killer_picture = "case_4_killer.png",
     .unlocks_case = 5,
     .verdict = {.single_picture = "case_4_glow_all_evidence.png",
                 .single_place = {822.08f, 308.40f}},
     .hand = {{87.44f, 139.20f}, {715.72f, 290.40f}, 1.0f}},
    {.case_number = 5,
     .left = {"Dravin_sorrent.png", "Dravin_sorrent_detail.png", "big_Dravin_matched.png"},
     .right = {"Ostran_wellick.png", "Ostran_wellick_detail.png", "Ostran_wellick_matched.png"},
     .right_portrait_drop = 50,
     .item_format = "case_5_evi%d.png",
     .targets = {{{306.48f, 247.20f}, suspect_side::left},
                 {{738.25f, 279.60f}, suspect_side::right},
                 {{401.13f, 277.20f}, suspect_side::left},
                 {{346.14f, 297.60f}, suspect_side::left},
                 {{828.39f, 240.00f}, suspect_side::right}},
     .killer = suspect_side::left,
     .key_items = {1, 3, 4},
     .killer_picture = "case_5_killer.png",
     .unlocks_case = 6,
     .verdict = {.glow_format = "case_5_Glow%d_evi.png",
                 .glow_places = {{678.54f, 255.60f}, {750, 273.60f}, {800.23f, 277.20f}}},
     .hand = {{91.04f, 140.40f}, {294.76f, 288.00f}, 7.0f},
     .comparison = comparison_game::footprint,
     .comparison_item = 1,
     .hand_bob_at = {91.04f, 162.00f}},
    {.case_number = 6,
     .left = {"tamsel.png", "Tamsel_pellard_Detail.png", "Tamsel_pellard_matched.png"},
     .right = {"kestan.png", "Kestan_mornholt_detail.png", "Kestan_mornholt_matched.png"},
     .right_portrait_drop = 50,
     .item_format = "case_6_evi%d.png",
     .targets = {{{305.58f, 243.60f}, suspect_side::left},
                 {{346.14f, 297.60f}, suspect_side::left},
                 {{341.63f, 471.60f}, suspect_side::left},
                 {{748.17f, 338.40f}, suspect_side::right},
                 {{747.27f, 444.00f}, suspect_side::right}},
     .killer = suspect_side::left,
     .killer_picture = "case_6_killer.png",
     .unlocks_case = 0,
     .verdict = {.glow_format = "case_6_Glow%d_evi.png",
                 .glows_take_slots = true,
                 .lone_glow_place = {745.46f, 466.80f},
                 .lone_glow_picture = "case_6_Glow3_evi.png"},
     .hand = {{93.75f, 124.80f}, {306.48f, 278.40f}, 0.5f}},
};

// The row of case 1..6, or null.
constexpr const case_cast* cast_of_case(int case_number) {
  return case_number >= 1 && case_number <= case_count ? &suspect_cast[case_number - 1] : nullptr;
}

namespace cast_checks {

constexpr bool in_case_order() {
  for (int i = 0; i < case_count; ++i)
    if (suspect_cast[i].case_number != i + 1) return false;
  return true;
}

// The items whose targets lie on the killer's side are the key evidence, and the
// killer's side is the one the right arrest takes. Case 6 shows its glows instead.
constexpr bool key_items_belong_to_the_killer() {
  for (const case_cast& c : suspect_cast) {
    if (c.verdict.glows_take_slots) continue;
    for (int item = 1; item <= 5; ++item) {
      bool key = false;
      for (int k : c.key_items) key = key || k == item;
      if (key != (c.targets[item - 1].owner == c.killer)) return false;
    }
  }
  return true;
}

// Every case but the last unlocks the next one; a comparison names the item it opens.
constexpr bool unlocks_and_comparisons_fit() {
  for (const case_cast& c : suspect_cast) {
    const int next = c.case_number < case_count ? c.case_number + 1 : 0;
    if (c.unlocks_case != next) return false;
    if ((c.comparison == comparison_game::none) != (c.comparison_item == 0)) return false;
  }
  return true;
}

}  // namespace cast_checks

static_assert(cast_checks::in_case_order());
static_assert(cast_checks::key_items_belong_to_the_killer());
static_assert(cast_checks::unlocks_and_comparisons_fit());
