// What makes one lab scene differ from another: pictures, story texts and the
// clue game, by case and scene.
//
// One constant row per crime scene (case 1..6, scene 1..4, in that order) and one
// per case, so a row is found by its index alone. The build reads the current rows
// once; nothing in them changes while the lab runs. A node that a scene never shows
// still carries a picture or text: case 1's, as the rows below spell out. Points are
// design points.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/geometry.h"

// A typed story text: the label's text, font size and design point, and the box it
// wraps in (0 x 0: the text's own size).
struct story_text {
  const char* text = nullptr;
  float size = 0;
  engine::vec2 point;
  engine::size2 box;

  constexpr story_text() = default;
  constexpr story_text(const char* t, float s, engine::vec2 p, engine::size2 b = {})
      : text(t), size(s), point(p), box(b) {}
};

// The clue game that follows the assistant's findings in scene 1.
enum class clue_game { none, blood_test, necklace, fingerprint, wallet };

struct lab_scene_row {
  int case_no = 0;
  int scene = 0;
  const char* background = nullptr;  // the crime scene, blurred
  // The items found: clue_panel_1 and, in two-item scenes, clue_panel_2.
  const char* found[2] = {};
  story_text first_text;  // story_label_1: the victim's name, or the found-evidence note
  // story_label_2: the second intro page; none on the scenes that open on a note page.
  story_text second_text;
  const char* process_board = nullptr;  // the process popups' board
  // The attach-the-pieces puzzle's thumbnails and pieces; "%d" takes 1..3.
  const char* puzzle_thumbs = nullptr;
  const char* puzzle_pieces = nullptr;
  // A scene 4 with no game: its note page leads straight to the evidence story.
  bool straight_to_evidence_story = false;
};

struct lab_case_row {
  int case_no = 0;
  // victims_panel and weapon_panel in scene 1; other scenes carry case 1's.
  const char* victims = nullptr;
  const char* weapon = nullptr;
  // Scene 1's assistant pages and result page; other scenes carry case 1's and never
  // type them.
  story_text verdict;         // story_label_3
  story_text clue_line;       // story_label_4
  story_text result;          // story_label_5, made only in scene 1 of cases 1 and 3
  story_text first_evidence;  // story_label_9 in scene 4
  clue_game scene_1_game = clue_game::none;
  // Whether the assistant's clue line gets a page of its own after the verdict.
  bool clue_page = false;
  // The picture weapon_panel takes when the verdict page is left with next.
  const char* clue_picture = nullptr;
  const char* clue_test_title = nullptr;  // title of the clue-test popup
  const char* scene_4_title = nullptr;    // title of scene 4's first popup
  engine::vec2 scene_4_start;             // where its Start button stands
  int evidence_pages = 0;                 // pages of the evidence story
  // Whether the evidence pages answer only once the puzzle is solved.
  bool evidence_waits_for_puzzle = false;
  const char* evidence[5] = {};  // evidence_panels 1..5 in scene 4
};

// Where a popup's Start button stands: on the autopsy and clue-test popups and the
// scene-4 popups of cases 1 and 3, and on every other popup.
inline constexpr engine::vec2 start_place_high{692.28f, 555.60f};
inline constexpr engine::vec2 start_place_low{676.96f, 547.20f};

// Every typed text, as the story labels show them.
namespace story_texts {
inline constexpr story_text case_1_verdict{
    "The victim's has been strangled to death.", 23, {256.00f, 132.00f}};
inline constexpr story_text case_1_clue_line{
    "The blood on the knife does not match the victim So maybe this is the blood of the "
    "killer So you have to check the blood group on this knife.",
    23,
    {502.08f, 104.40f},
    {900, 80}};
inline constexpr story_text five_pieces{
    "Five pieces of evidence have been found in this case.", 25, {352.45f, 130.80f}};
inline constexpr story_text from_the_postman{
    "The evidence is from the postman and the security guard.", 25, {374.08f, 128.40f}};
inline constexpr story_text arrest_now{
    "Officer, let's arrest the killer now!", 25, {237.07f, 130.80f}};
inline constexpr story_text tamsil_message{
    "ohh...it's a Victim's mobile and Tamsil message him to meet.", 25, {400.23f, 133.20f}};
inline constexpr story_text check_the_receipt{
    "Now Let's check the Receipt", 25, {213.63f, 130.80f}};
inline constexpr story_text payment_receipt{
    "It's a Tamsel's payment receipt", 25, {240.68f, 146.40f}};
}  // namespace story_texts

// The weapon of case 6; no other file names it.
inline constexpr const char* case_6_weapon = "rope_weapon_panel.png";

// The board of a process popup in the scenes that show none (2 and 3): case 1's.
inline constexpr const char* default_board = "prosess_start_pop.png";
// The puzzle's pictures in the scenes without a puzzle: the blank hit-area picture.
inline constexpr const char* no_puzzle = "CloseNormal.png";

inline constexpr std::array<lab_scene_row, 24> lab_scenes{{
    {.case_no = 1,
     .scene = 1,
     .background = "case_1_bg_blur.png",
     .found = {"knife_clue_case1_panel.png", "medal_case1_panel.png"},
     .first_text = {"The Victim's Name Was Torvel Marquist. We Must Send His Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found in the bedroom, a knife and a rank.",
                     23,
                     {414.65f, 130.80f}},
     .process_board = "prosess_start_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 1,
     .scene = 2,
     .background = "Case1_bg2_blur.png",
     .found = {"lens_clue_panel.png"},
     .first_text = {"Contact lens found in the living room.", 25, {261.41f, 148.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 1,
     .scene = 3,
     .background = "Case1_bg3_blur.png",
     .found = {"batch_panel.png"},
     .first_text = {"A batch has been found in the garden.", 25, {261.41f, 148.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 1,
     .scene = 4,
     .background = "bg_4_blur.png",
     .found = {"bg4_clue_panel.png"},
     .first_text = {"Found the name plate in the kitchen.", 25, {261.41f, 148.80f}},
     .second_text = {},
     .process_board = "prosess_start_pop.png",
     .puzzle_thumbs = "p%d_thumb.png",
     .puzzle_pieces = "p%d_use.png"},

    {.case_no = 2,
     .scene = 1,
     .background = "Case2_bg1_blur.png",
     .found = {"hat_mini_panel.png", "necklace_mini_panel.png"},
     .first_text = {"The Victim's Name Was kolvar brettlund. We Must Send Her Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found in the classroom, a neckless and a "
                     "hat.",
                     23,
                     {438.08f, 130.80f}},
     .process_board = "prosess_pop.png",
     .puzzle_thumbs = "p1_thumb%d.png",
     .puzzle_pieces = "p%d_use_necklace.png"},
    {.case_no = 2,
     .scene = 2,
     .background = "Case2_bg2_blur.png",
     .found = {"earring_mini_panel.png", "pen_mini_panel.png"},
     .first_text = {"Earrning And A murder pen was found in the library.", 23, {299.27f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 2,
     .scene = 3,
     .background = "Case2_bg3_blur.png",
     .found = {"hair_band_mini_panel.png"},
     .first_text = {"Got a hair band from the lobby.", 23, {200.11f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 2,
     .scene = 4,
     .background = "case_2_bg_4_blur.png",
     .found = {"Goggles_mini_panel.png"},
     .first_text = {"Got a Glasses from the hallway.", 25, {227.15f, 148.80f}},
     .second_text = {},
     .process_board = "prosess_start_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle,
     .straight_to_evidence_story = true},

    {.case_no = 3,
     .scene = 1,
     .background = "Case3_bg1_blur.png",
     .found = {"knife.png", "Ribbon.png"},
     .first_text = {"The Victim's Name Was Quenby quimbly. We Must Send His Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found in living room, a knife and a ribbon.",
                     23,
                     {417.35f, 130.80f}},
     .process_board = "prosess_pop_case3.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 3,
     .scene = 2,
     .background = "Case3_bg2_blur.png",
     .found = {"Button_mini_panel.png"},
     .first_text = {"A button has been found in the hotel's dining hall.", 25, {322.70f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 3,
     .scene = 3,
     .background = "Case3_bg3_blur.png",
     .found = {"pocket_towel_mini_panel.png"},
     .first_text = {"A pocket towel has been found in the hotel lobby.", 25, {316.39f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 3,
     .scene = 4,
     .background = "Case3_bg3_blur.png",  // the scene-3 picture again
     .found = {"Torn_hat_mini_panel.png"},
     .first_text = {"A torn hat has been found in the hotel room.", 25, {290.25f, 130.80f}},
     .second_text = {},
     .process_board = "prosess_pop_case3.png",
     .puzzle_thumbs = "hat_thume_pis_%d.png",
     .puzzle_pieces = "hat_pis_%d.png"},

    {.case_no = 4,
     .scene = 1,
     .background = "Case4_bg1_blur.png",
     .found = {"walleet.png", "bottle.png"},
     .first_text = {"The Victim's Name Was Deluan vesk. We Must Send His Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found, a bottle and a wallet.",
                     23,
                     {351.55f, 130.80f}},
     .process_board = "case_4_prosess_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 4,
     .scene = 2,
     .background = "Case4_bg2_blur.png",
     .found = {"locket1.png"},
     .first_text = {"Found the locket from the bedroom.", 25, {250.59f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 4,
     .scene = 3,
     .background = "Case4_bg3_blur.png",
     .found = {"glasses.png"},
     .first_text = {"Glasses have been found in the bathroom.", 25, {284.84f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 4,
     .scene = 4,
     .background = "case_4_bg_4_blur.png",
     .found = {"shirt.png"},
     .first_text = {"A torn T-shirt have been found at the gate of the house.",
                    25,
                    {352.45f, 130.80f}},
     .second_text = {},
     .process_board = "prosess_start_pop.png",
     .puzzle_thumbs = "panel_torn_tshirt_%d.png",
     .puzzle_pieces = "torn_tshirt_%d.png"},

    {.case_no = 5,
     .scene = 1,
     .background = "Case5_bg1_blur.png",
     .found = {"Gun.png", "Foot.png"},
     .first_text = {"The Victim's Name Was Ferrow brindel. We Must Send His Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found, a Footprint and a Gun.",
                     23,
                     {357.86f, 130.80f}},
     .process_board = "case_5_prosess_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 5,
     .scene = 2,
     .background = "case5_bg2_blur.png",
     .found = {"tie_evi.png"},
     .first_text = {"The tie has been found here.", 25, {209.13f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 5,
     .scene = 3,
     .background = "Case5_bg3_blur.png",
     .found = {"pocket_watch_evi.png"},
     .first_text = {"Found a pocket watch here.", 25, {202.82f, 130.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 5,
     .scene = 4,
     .background = "Case5_bg4_blur.png",
     .found = {"locket_evi.png", "button_evi.png"},
     .first_text = {"Buttom and locket found here.", 23, {193.80f, 130.80f}},
     .second_text = {"Inside the locket is a torn photo.", 23, {201.01f, 130.80f}},
     .process_board = "case_5_prosess_pop.png",
     .puzzle_thumbs = "case_5_panel_photo_Piece_%d.png",
     .puzzle_pieces = "case_5_photo_Piece_%d.png"},

    {.case_no = 6,
     .scene = 1,
     .background = "case6_bg1_blur.png",
     .found = {"Rope_evi.png", "Cap_evi.png"},
     .first_text = {"The Victim's Name Was Ostran wellick. We Must Send His Body To The Lab For "
                    "Autopsy.",
                    23,
                    {513.80f, 130.80f}},
     .second_text = {"Two items of evidence have been found, a Bloody Rope and a Cap.",
                     23,
                     {380.39f, 130.80f}},
     .process_board = "case_6_prosess_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 6,
     .scene = 2,
     .background = "Case6_bg2_blur.png",
     .found = {"Headphn_evi.png"},
     .first_text = {"A Headphone has been found here.", 25, {261.41f, 148.80f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 6,
     .scene = 3,
     .background = "case6_bg3_blur.png",
     .found = {"case_6_bg_3_Glasses.png"},
     .first_text = {"A Glasses has been found here.", 25, {223.55f, 141.60f}},
     .second_text = {},
     .process_board = default_board,
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
    {.case_no = 6,
     .scene = 4,
     .background = "Case6_bg4_blur.png",
     .found = {"Mobile_evi.png", "receipt_evi.png"},
     .first_text = {"A Mobile and Receipt has been found here.", 23, {259.61f, 130.80f}},
     .second_text = {"Let's Check a mobile and receipt.", 23, {210.03f, 130.80f}},
     .process_board = "case_6_prosess_pop.png",
     .puzzle_thumbs = no_puzzle,
     .puzzle_pieces = no_puzzle},
}};

inline constexpr std::array<lab_case_row, 6> lab_cases{{
    {.case_no = 1,
     .victims = "Victims_case1_panel.png",
     .weapon = "killing_style.png",
     .verdict = story_texts::case_1_verdict,
     .clue_line = story_texts::case_1_clue_line,
     .result = {"The killer's bloodgroup is B+.", 25, {216.34f, 130.80f}},
     .first_evidence = story_texts::five_pieces,
     .scene_1_game = clue_game::blood_test,
     .clue_page = true,
     .clue_picture = nullptr,
     .clue_test_title = "2_knife_blood_prosses.png",
     .scene_4_title = "3_Attach_the_batch.png",
     .scene_4_start = start_place_high,
     .evidence_pages = 3,
     .evidence_waits_for_puzzle = true,
     .evidence = {"knife_clue_case1_panel.png", "medal_case1_panel.png", "bg4_clue_panel.png",
                  "batch_panel.png", "lens_clue_panel.png"}},
    {.case_no = 2,
     .victims = "Victims_case1_panel.png",  // case 1's panel
     .weapon = "Hitting_pen.png",
     .verdict = {"The victim's has been killed by a pen wound.", 23, {259.61f, 130.80f}},
     .clue_line = {"The killer is wiith the left hand.", 23, {440.79f, 103.20f}, {800, 80}},
     .result = {},
     .first_evidence = story_texts::five_pieces,
     .scene_1_game = clue_game::necklace,
     .clue_page = true,
     .clue_picture = "left_hand_panel.png",
     .clue_test_title = "Attach_necklace.png",
     .scene_4_title = "3_Attach_the_batch.png",  // never shown: the evidence story comes first
     .scene_4_start = start_place_high,
     .evidence_pages = 2,
     .evidence_waits_for_puzzle = false,
     .evidence = {"Goggles_mini_panel.png", "hat_mini_panel.png", "necklace_mini_panel.png",
                  "hair_band_mini_panel.png", "earring_mini_panel.png"}},
    {.case_no = 3,
     .victims = "Victoms_bt.png",
     .weapon = "knief_mini.png",
     .verdict = {"Killed with a knife.", 23, {135.21f, 132.00f}},
     .clue_line =
         {"The fingerprints on the knife have to be checked.", 23, {445.30f, 104.40f}, {800, 80}},
     .result = {"You did a good job of finding the fingerprint from the knife.",
                25,
                {365.07f, 133.20f}},
     .first_evidence = {"Officer, let's arrest the killer now!", 25, {229.86f, 132.00f}},
     .scene_1_game = clue_game::fingerprint,
     .clue_page = true,
     .clue_picture = nullptr,
     .clue_test_title = "Chek_fingerprints.png",
     .scene_4_title = "Attach_hat.png",
     .scene_4_start = start_place_high,
     .evidence_pages = 1,
     .evidence_waits_for_puzzle = true,
     .evidence = {"Button_mini_panel.png", "pocket_towel_mini_panel.png", "Torn_hat_mini_panel.png",
                  "knife.png", "Ribbon.png"}},
    {.case_no = 4,
     .victims = "victims.png",
     .weapon = "bottle.png",
     .verdict = {"The victim was killed by a broken bottle.", 23, {250.59f, 130.80f}},
     .clue_line = story_texts::case_1_clue_line,
     .result = {},
     .first_evidence = story_texts::five_pieces,
     .scene_1_game = clue_game::wallet,
     .clue_page = false,
     .clue_picture = nullptr,
     .clue_test_title = "Check_wallet.png",
     .scene_4_title = "Attach_t_shirt.png",
     .scene_4_start = start_place_low,
     .evidence_pages = 2,
     .evidence_waits_for_puzzle = false,
     .evidence = {"locket1.png", "glasses.png", "pen.png", "shirt.png", "licence.png"}},
    {.case_no = 5,
     .victims = "case_5_victims.png",
     .weapon = "gun_panel.png",
     .verdict = {"The victim has been Shoot and Killed.", 23, {257.80f, 130.80f}},
     .clue_line = story_texts::case_1_clue_line,
     .result = {},
     .first_evidence = story_texts::five_pieces,
     .scene_1_game = clue_game::none,
     .clue_page = false,
     .clue_picture = nullptr,
     .clue_test_title = "2_knife_blood_prosses.png",
     .scene_4_title = "Attach_The_Locket.png",
     .scene_4_start = start_place_low,
     .evidence_pages = 2,
     .evidence_waits_for_puzzle = false,
     .evidence = {"Foot.png", "tie_evi.png", "pocket_watch_evi.png", "locket_evi.png",
                  "button_evi.png"}},
    {.case_no = 6,
     .victims = "case_6_victims.png",
     .weapon = case_6_weapon,
     .verdict = {"The victim was strangled to death with a rope.", 23, {289.35f, 130.80f}},
     .clue_line = story_texts::case_1_clue_line,
     .result = {},
     .first_evidence = story_texts::five_pieces,
     .scene_1_game = clue_game::none,
     .clue_page = false,
     .clue_picture = nullptr,
     .clue_test_title = "2_knife_blood_prosses.png",
     .scene_4_title = "Check_The_Mobile_Phone.png",
     .scene_4_start = start_place_low,
     .evidence_pages = 2,
     .evidence_waits_for_puzzle = false,
     .evidence = {"Cap_evi.png", "Headphn_evi.png", "case_6_bg_3_Glasses.png", "receipt_evi.png",
                  "Mobile_evi.png"}},
}};

static_assert([] {
  for (int i = 0; i < 24; ++i)
    if (lab_scenes[i].case_no != i / 4 + 1 || lab_scenes[i].scene != i % 4 + 1) return false;
  for (int c = 0; c < 6; ++c)
    if (lab_cases[c].case_no != c + 1) return false;
  return true;
}());

// The rows of case 1..6, scene 1..4; case 1, scene 1 for anything else.
constexpr const lab_scene_row& lab_scene(int case_no, int scene) {
  if (case_no < 1 || case_no > 6 || scene < 1 || scene > 4) return lab_scenes[0];
  return lab_scenes[(case_no - 1) * 4 + scene - 1];
}
constexpr const lab_case_row& lab_case(int case_no) {
  if (case_no < 1 || case_no > 6) return lab_cases[0];
  return lab_cases[case_no - 1];
}

// The scenes that open on two intro pages rather than one note page.
constexpr bool opens_on_intro(const lab_scene_row& row) { return row.second_text.text != nullptr; }
// The scenes that show two items found.
constexpr bool shows_two_items(const lab_scene_row& row) { return row.found[1] != nullptr; }
// The scenes with an attach-the-pieces puzzle.
constexpr bool has_puzzle(const lab_scene_row& row) {
  return std::string_view(row.puzzle_pieces) != no_puzzle;
}
