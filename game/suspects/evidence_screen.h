// The suspect screen: it closes the case whose selector holds 4.
//
// The player reads both suspects' profiles, plays the comparison game of case 3 or
// 5, drags the five evidence items onto their owners and arrests one suspect. A
// right arrest stores the next case's unlock at once and leads to the verdict and
// the closing story, after which the case board returns; a wrong one opens the
// level-failed popup, whose button builds this screen anew.
//
// Decisions:
// - What differs between cases is one row of the cast table (evidence_cast.h),
//   looked up once by the build. With no selector at 4 there is no case to close:
//   the screen shows its background and takes Back, and nothing else.
// - The build makes every node of every step at once; later ones wait hidden,
//   transparent or parked off-screen, and none is made or removed afterwards.
// - One integer, step, says where the screen stands; touch_lock keeps game taps
//   out while a step plays. Each tap test reads the current step, so a tap that
//   moves the machine on is tested against the next step's targets too, which are
//   never live at that moment.
// - What can be picked up (an evidence item, a print panel, a footprint) carries
//   its state in its opacity, compared exactly.
// - Delayed changes of step run as actions on the layer, so two that fall due in
//   one frame run in the order they were started and the later one wins.
#pragma once

#include "game/shell/screen_kit.h"
#include "game/suspects/evidence_cast.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"

class evidence_screen : public shell::screen<evidence_screen> {
 public:
  static constexpr int layer_tag = 400;

  // The values of step.
  struct step_code {
    static constexpr int briefing = 0;         // waiting for Start
    static constexpr int profiles = 1;         // waiting for a suspect whose arrow shows
    static constexpr int profile_opening = 2;  // a profile card slides in
    static constexpr int choose_item = 3;
    static constexpr int item_held = 4;
    static constexpr int item_placed = 5;  // back to choose_item 0.5 s later
    static constexpr int all_placed = 6;   // Start shown again
    static constexpr int arrest_choice = 7;
    static constexpr int verdict = 8;        // waiting for Guilty
    static constexpr int closing_story = 9;  // waiting for skip or next
    static constexpr int leaving = 10;       // the case board replaces the screen
    static constexpr int comparing = 50;     // a comparison game runs (cases 3 and 5)
  };
  // The opacity of what can be picked up.
  struct pick_code {
    static constexpr int free = 255;
    static constexpr int held = 254;
    static constexpr int placed = 253;  // for good
  };
  // Arrest and Guilty answer only once their fade-in is complete.
  static constexpr int faded_in = 255;

  // --- fingerprint comparison: the values of finger_state ---
  struct finger_code {
    static constexpr int armed = 0;  // a tap on evidence item 5 opens the comparison
    static constexpr int choose_panel = 1;
    static constexpr int panel_held = 2;
    static constexpr int panel_placed = 3;   // back to choose_panel 0.5 s later
    static constexpr int ready_to_scan = 4;  // all three placed; the scan's Start shows
    static constexpr int scanned = 5;        // scanning, then over for good
    static constexpr int idle = 50;          // not running
  };
  // --- footprint comparison: the values of foot_state ---
  struct foot_code {
    static constexpr int armed = 0;  // a tap on evidence item 1 opens the comparison
    static constexpr int intro = 1;  // the intro popup waits for its Start
    // Also the value at build, where the thumbnails are parked out of reach.
    static constexpr int choose_thumbnail = 2;
    static constexpr int footprint_held = 3;
    static constexpr int dropped = 4;   // on the reference; the tablet comes in
    static constexpr int scanning = 5;  // a mismatch goes back to choose_thumbnail; a match stays
  };

  ~evidence_screen() override = default;

  // Answers false only when the engine's layer fails to initialise.
  bool init() override;

  bool onTouchBegan(const engine::touch& t);
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);
  // Any key acts as Back: the exit popup, whatever the step.
  void onKeyReleased(int key_code);

  // --- timer and step methods; the interval is ignored ---
  void print_label(float);            // one tick of the closing story's typing
  void police_good_job_story(float);  // the closing story
  void random_find_object_sound(float);
  void glow_object(float);  // the verdict blink and the Guilty stamp
  void level_fail(float);   // after a wrong arrest
  // The comparison games' steps (fingerprint_compare.cpp, footprint_compare.cpp).
  void finger_print_go(float);  // the fingerprint comparison closes; matching opens
  void foot_print_come(float);
  void tab_go(float);
  void foot_print_go(float);  // the footprint comparison closes; matching opens
  void tab_come(float);

  // Ends the engine; nothing in the game calls it.
  void menuCloseCallback(engine::node* sender);

  // --- read-outs for tests ---
  int step_now() const { return step; }
  int finger_state_now() const { return finger_state; }
  int foot_state_now() const { return foot_state; }
  // The case being closed, or null when no selector holds 4.
  const case_cast* closing() const { return cast; }

 private:
  // --- build steps, in the order of init ---
  void start_frame();  // the banner, evidence_fail and the music
  void build_suspects();
  void build_evidence_bar();
  void build_briefing();      // the popup, its Start and the arrows over the portraits
  void build_cards();         // the profile cards, the hand and the second cards
  void build_evidence_row();  // the items and their drop targets
  void build_arrest_buttons();
  void build_verdict_pictures();  // and the Guilty stamp
  void build_closing_story();     // its nodes, the typed sentence, the killer's picture
  void build_fingerprint_nodes();
  void build_footprint_nodes();

  // The briefing popup and its Start: down to their places after the wait, or
  // straight back up off the screen.
  void briefing_comes_in(float wait);
  void briefing_leaves();

  // --- taps of onTouchBegan, in the order it tests them ---
  void briefing_test();
  void profile_test(engine::sprite* suspect, int arrow, engine::sprite* card, engine::vec2 place);
  void start_matching();
  void pick_test();
  void second_start_test();
  void arrest_test(int button);
  void guilty_test();
  void closing_test();
  void fingerprint_taps();  // open, pick, scan: each tests finger_state
  void footprint_taps();    // open, Start, pick, tablet: each tests foot_state

  // --- drags and releases, each guarded by its own state ---
  void drag_item();
  void release_item();
  void fingerprint_drag();
  void fingerprint_release();
  void footprint_drag();
  void footprint_release();

  // --- steps of the arrest and matching ---
  void arrest(suspect_side side);
  void restore_key_evidence();
  void place_item(engine::sprite* item, int i);
  void all_items_placed();

  // --- the demonstration hand, in design points ---
  // Put at from, shown after delay, then moving to to and back forever.
  void hand_demo(engine::vec2 from, engine::vec2 to, float delay);
  // Put at at, shown after show_after (at once for 0), bobbing units up and down.
  void hand_bob(engine::vec2 at, float units, float show_after);
  void hand_away();  // stopped and hidden

  // step := value after delay, as an action on the layer.
  void step_later(float delay, int value);

  engine::vec2 held_start;
  engine::vec2 print_held_start;
  engine::vec2 foot_held_start;
  engine::sprite* background = nullptr;
  engine::sprite* evidence_panel = nullptr;
  engine::sprite* left_suspect = nullptr;
  engine::sprite* right_suspect = nullptr;
  engine::sprite* evidence_item[6] = {};  // indexed by item number 1..5
  engine::sprite* drop_target[6] = {};    // indexed likewise
  engine::sprite* briefing_popup = nullptr;
  engine::sprite* start_button = nullptr;
  engine::sprite* verdict_glow = nullptr;
  engine::sprite* suspect_arrow[3] = {};  // 1 left, 2 right
  engine::sprite* left_card = nullptr;
  engine::sprite* right_card = nullptr;
  engine::sprite* hand = nullptr;
  engine::sprite* left_match_card = nullptr;
  engine::sprite* right_match_card = nullptr;
  engine::sprite* arrest_button[3] = {};  // 1 left, 2 right
  engine::sprite* glow[4] = {};           // indexed from 1
  engine::sprite* glow_thumb[4] = {};     // indexed from 1
  engine::sprite* guilty_button = nullptr;

  // --- fingerprint comparison (case 3; fingerprint_compare.cpp) ---
  void print_open();
  void print_pick();
  void print_scan();
  // The looping scan sound of both comparisons, stopped after seconds.
  void scan_sound_for(float seconds);
  // Where the comparisons' nodes wait, off the screen (a design point).
  static constexpr engine::vec2 comparison_park{-1024, -512};

  engine::sprite* print_popup = nullptr;
  engine::sprite* print_panel[4] = {};   // indexed 1..3
  engine::sprite* print_target[4] = {};  // indexed likewise; invisible hit boxes
  engine::sprite* print_ready_text = nullptr;
  engine::sprite* print_start = nullptr;
  engine::sprite* scan_spinner = nullptr;
  engine::sprite* print_result = nullptr;
  int finger_state = finger_code::idle;
  int print_held_index = 0;
  int prints_placed = 0;  // 4 once the third placement has been handled
  unsigned scan_sound = 0;
  // --- end of the fingerprint comparison ---

  int step = step_code::briefing;
  int profiles_seen = 0;
  int held_index = 0;
  int matched_count = 0;
  engine::sprite* police = nullptr;
  engine::sprite* officer = nullptr;
  engine::sprite* story_panel = nullptr;
  engine::sprite* skip_button = nullptr;
  engine::sprite* next_button = nullptr;
  engine::sprite* killer_portrait = nullptr;
  engine::label* story_label = nullptr;
  engine::node* last_letter = nullptr;
  int letter_index = 0;

  // --- footprint comparison (case 5; footprint_compare.cpp) ---
  void foot_open();
  void foot_start_tap();
  void foot_pick();
  void tablet_tap();

  engine::sprite* foot_intro_popup = nullptr;
  engine::sprite* foot_weapon = nullptr;
  engine::sprite* foot_back_text = nullptr;
  engine::sprite* foot_title = nullptr;
  engine::sprite* foot_start = nullptr;
  engine::sprite* foot_popup = nullptr;
  engine::sprite* foot_reference_back = nullptr;
  engine::sprite* foot_reference = nullptr;
  engine::sprite* foot_thumb_back[3] = {};  // indexed 1..2
  engine::sprite* foot_thumb[3] = {};       // indexed likewise
  engine::sprite* foot_drag[3] = {};        // the footprint under the finger, per thumbnail
  engine::sprite* scan_tablet = nullptr;
  engine::sprite* scan_lines = nullptr;
  engine::sprite* scan_result = nullptr;
  int foot_state = foot_code::choose_thumbnail;
  int foot_held_index = 0;
  int foot_placed = 0;  // footprints dropped on the reference, never lowered
  // --- end of the footprint comparison ---

  int find_sound_number = 0;

  // The case being closed, looked up once by the build; null when none is.
  const case_cast* cast = nullptr;
};
