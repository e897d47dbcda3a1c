// The lab scene that follows every won search: one class for all 24 crime scenes.
//
// The build makes every node of every phase at once, hidden, transparent or parked
// away, from the current case's and scene's rows (lab_content.h). The touch-began
// handler is the phase driver: a tap that matches the current phase plays a sound,
// moves the phase's counters, sets touch_lock and schedules the next phase method
// a moment later; the phase method lays out its nodes and ends by scheduling
// touch_manage, which clears the lock. Phase methods never start the next phase
// themselves; taps, drags and the ends of some games do.
//
// Decisions:
// - One pending run per timer method: asking again restarts it with the newer
//   delay, and callbacks due in one frame run in the order they were started.
// - Several sprites carry a step code in their opacity, compared exactly; the page
//   and game counters are plain ints. Both are named below, by topic.
// - A node is put out of reach by parking it, not by hiding it: hit tests use
//   bounding boxes, which do not depend on visibility.
// - Topics that live in classes of their own (wallet_game, evidence_hand_over,
//   story_labels, lab_content_nodes, story_pages) are members of the screen,
//   built and dispatched by it, and reach it only through lab_frame
//   (lab_frame.h). The rest is still spread over one file per topic
//   (process_popups, autopsy_bench, assistant, and one file per clue game), with
//   public members that every topic's file and the tests reach.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/lab/evidence_hand_over.h"
#include "game/lab/lab_content.h"
#include "game/lab/lab_content_nodes.h"
#include "game/lab/lab_frame.h"
#include "game/lab/story_labels.h"
#include "game/lab/story_pages.h"
#include "game/lab/wallet_game.h"
#include "game/shell/progress.h"
#include "game/shell/screen_kit.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"

class case_1_autopsy : public shell::screen<case_1_autopsy> {
 public:
  // ===================== the frame and phase driver =====================
  static constexpr int layer_tag = 200;
  // The codes every topic shares (lab_frame.h).
  static constexpr float next_frame = lab_frame::next_frame;
  static constexpr int state_dormant = lab_frame::state_dormant;
  static constexpr int game_armed = lab_frame::game_armed;

  // The build fails only when the engine's layer does. Without a selector naming a
  // scene it makes the frame alone (top bar, pause, more, Back) and answers no tap
  // but the top bar's.
  bool init() override;

  // The tap dispatch: every section in turn, each testing its own condition.
  bool onTouchBegan(const engine::touch& t);
  // Keep touch_point and run the games' drags and releases. A cancelled touch
  // ends as a release.
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);
  // Any key acts as Back.
  void onKeyReleased(int key_code);

  // --- timer methods; the interval is ignored ---
  void touch_manage(float);                      // clears touch_lock
  void bg_selection_part(float);                 // leaves for the scene selection
  void criminal_find(float);                     // leaves for the suspect screen
  void random_find_object_sound(float);          // the shared find sound
  void menuCloseCallback(engine::node* sender);  // ends the engine; nothing calls it

  // A topic's phase after delay, by name; the pending run dropped; whether one is
  // pending.
  void ask(lab_phase p, float delay);
  void cancel(lab_phase p);
  bool asked(lab_phase p) const;

  // The topics in classes of their own, for what the tests read.
  const wallet_game& wallet() const { return wallet_; }
  const evidence_hand_over& evidence() const { return evidence_; }
  const lab_content_nodes& content() const { return content_; }
  const story_labels& labels() const { return labels_; }
  const story_pages& pages() const { return pages_; }

  // The case and scene whose lab this is, read from the selectors by the build.
  scene_choice shown() const { return current; }
  const lab_scene_row& scene_row() const {
    return lab_scene(current.current_case, current.current_scene);
  }
  const lab_case_row& case_row() const { return lab_case(current.current_case); }
  int case_no() const { return current.current_case; }
  int scene_no() const { return current.current_scene; }

  // Helpers every phase and game uses.
  bool hits(const engine::node* n) const;            // n's box contains touch_point
  void later(float delay, std::function<void()> f);  // on the layer's action list
  void put_away(engine::node* n);                    // hidden and parked at (2000, 2000)
  // The unlock of scene S of the current case: NEXT_HINT_BLINK, the stored key, and
  // the scene selection after `delay`. touch_lock stays as it is.
  void store_unlock(int scene, float delay);

  scene_choice current;
  engine::vec2 touch_point;
  int touch_lock = 0;
  engine::sprite* pause_button = nullptr;
  engine::sprite* more_button = nullptr;
  engine::label* coin_label = nullptr;
  // The hand every phase moves and animates, through the cues of lab_tools.h.
  engine::sprite* hint_pointer_sprite = nullptr;
  int find_sound_number = 0;  // the bonus sound random_find_object_sound drew last

  // Mini-game states: state_dormant until a phase arms them.
  int blood_test_state = state_dormant;
  int puzzle_state = state_dormant;
  int fingerprint_state = state_dormant;
  int phone_state = state_dormant;
  int receipt_state = state_dormant;

  // Build steps of the frame, in the order the build runs them.
  void build_top_bar();
  void build_hand_pointer();
  void listen();

  // Dispatch sections of the frame.
  void pause_tap();
  void more_tap();

  // ===================== codes of the pages and the clue games =====================
  // The page counters' shared codes (lab_frame.h; the pages' own in story_pages.h).
  static constexpr int pages_open = lab_frame::pages_open;
  static constexpr int pages_skipped = lab_frame::pages_skipped;
  // The clue games' states at which the pages answer.
  static constexpr int blood_result_page = 9;
  static constexpr int print_result_page = 8;
  static constexpr int puzzle_solved = 3;
  static constexpr int phone_police_pages = 4;
  static constexpr int phone_done = 5;
  static constexpr int receipt_police_page = 4;
  static constexpr int receipt_done = 5;

  // ===================== process popups =====================
  // start_button's opacity.
  static constexpr int start_ready = 255;
  static constexpr int start_pressed = 254;
  static constexpr int start_game_opened = 253;

  engine::sprite* process_panel = nullptr;
  engine::sprite* process_title = nullptr;
  engine::sprite* clue_test_title = nullptr;
  engine::sprite* title_backing = nullptr;
  engine::sprite* start_button = nullptr;

  void autopsy_popup_come(float);
  void build_process_popups();
  void scene_4_popup();  // which popup of scene 4 comes, by what is over
  // The plate and Start move in again under a new title.
  void retitle(const char* title, engine::vec2 start_at);
  void bring_clue_test_popup();
  void start_ready_tap();           // Start at 255
  void start_pressed_tap();         // Start at 254
  bool start_pressed_open() const;  // the gate of the step-254 section
  // The popup glides back to (-1024, -512) as its process starts...
  void popup_leaves();
  // ...or, for the blood-group test, the fingerprint game and the wallet, is put
  // away at once.
  void popup_put_away();

  // ===================== autopsy bench and fast-forward =====================
  // start_icon's and finish_button's opacity.
  static constexpr int icon_ready = 255;
  static constexpr int icon_started = 254;
  static constexpr int finish_ready = 255;
  static constexpr int finish_pressed = 254;
  // fast_used.
  static constexpr int fast_on_sale = 0;
  static constexpr int fast_bought = 1;
  static constexpr int fast_price = 100;

  engine::sprite* bench_screen = nullptr;
  engine::sprite* progress_sign = nullptr;
  engine::sprite* progress_back = nullptr;
  engine::sprite* fast_button = nullptr;
  engine::sprite* lab_panel = nullptr;
  engine::sprite* autopsy_icon = nullptr;
  engine::sprite* start_icon = nullptr;
  engine::sprite* please_wait_sign = nullptr;
  engine::sprite* finish_button = nullptr;
  engine::progress_timer* progress_bar = nullptr;
  engine::sprite* fly_star = nullptr;
  engine::particle_system* fly_trail = nullptr;
  engine::particle_system* coin_trail = nullptr;
  int fast_used = state_dormant;

  void autopsy_progress(float);
  void autopsy_fast_manage(float);  // puts the fast-forward on sale
  void build_bench_screen();        // the screen, sign, bar back and fast button
  void build_bench();               // the lab panel, icons, sign, Finish and bar
  void start_icon_tap();
  void fast_tap();
  void finish_tap();
  bool start_icon_answers() const;
  bool fast_answers() const;
  bool finish_answers() const;
  // The bar is filling: started, and the Finish not yet shown.
  bool autopsy_running() const;
  // The end of the wait: the sign goes, the Finish comes.
  void autopsy_done();

  // ===================== assistant's findings =====================
  engine::sprite* lab_girl = nullptr;
  engine::sprite* name_tag = nullptr;

  void girl_story_come(float);
  void autopsy_popup_come_after_girl_story(float);
  void build_assistant();

  // ===================== blood-group test (blood_test.cpp) =====================
  void blood_popup_come(float);
  void blood_result(float);
  void build_blood_test();
  void blood_test_taps();
  void blood_test_drag();
  void blood_test_release();
  // Members of the blood-group test:
  // blood_test_state in the game (blood_result_page, 9, once the third well is
  // stirred). The busy values keep drags and releases out while a tool works.
  static constexpr int blood_wait_dropper = 1;
  static constexpr int blood_dropper_held = 2;
  static constexpr int blood_drop_busy = 3;
  static constexpr int blood_wait_stick = 4;
  static constexpr int blood_stick_held = 5;
  static constexpr int blood_wait_mixer = 6;  // also busy for 2.4 s after a reagent
  static constexpr int blood_mixer_held = 7;
  static constexpr int blood_stir_busy = 8;
  // A reagent stick's opacity at rest.
  static constexpr int stick_unused = 255;
  static constexpr int stick_used = 253;
  // drops_done, sticks_done and mixes_done once their stage is over, so that no
  // later move can end it twice.
  static constexpr int stage_over = 4;
  static constexpr int dropper = 4;  // tool_thumbs and held_tools index; 1..3 the sticks

  // Arrays indexed from 1: wells 1..3, tools 1..4.
  engine::sprite* blood_board = nullptr;
  engine::sprite* blood_group_blank = nullptr;
  engine::sprite* tool_thumbs[5] = {};
  engine::sprite* blood_drops[4] = {};
  engine::sprite* reagent_drops[4] = {};
  engine::sprite* held_tools[5] = {};
  engine::sprite* well_pointers[4] = {};
  engine::sprite* tool_hit_area = nullptr;  // the probe under a dragged tool (also the print's)
  engine::sprite* dropper_pick_area = nullptr;
  engine::sprite* stick_pick_areas[4] = {};
  engine::sprite* reaction_sprites[4] = {};
  engine::sprite* mix_areas[4] = {};
  engine::sprite* mixing_stick = nullptr;
  engine::sprite* well_marks[4] = {};
  engine::sprite* blood_group_card = nullptr;
  int drops_done = 0;
  int chosen_stick = 0;
  int sticks_done = 0;
  int mixes_done = 0;

  void blood_drop_given(int well);
  void reagent_given();
  void well_stirred(int well);
  void blood_test_over();
  // The three hands over the wells, placed at a stage's points; one dips.
  void place_well_pointers(const std::array<engine::vec2, 3>& design_points);
  void dip_well_pointer(int well, float amount);
  void stop_well_pointers();
  // A tool that did its work goes home: after 1.9 s it glides to its thumb and
  // hides, and the thumb shows at 2.4 s.
  void send_tool_home(int tool);

  // ===================== fingerprint powder and tape (fingerprint.cpp) =====================
  void finger_popup_come(float);
  void finger_popup_out(float);
  void build_fingerprint();
  void fingerprint_taps();
  void fingerprint_drag();
  void fingerprint_release();
  // Members of the fingerprint game:
  // fingerprint_state in the game (print_result_page, 8, once the strip is placed).
  static constexpr int print_wait_brush = 1;
  static constexpr int print_brush_held = 2;
  static constexpr int print_wait_tape = 3;
  static constexpr int print_tape_held = 4;
  static constexpr int print_tape_stuck = 5;
  static constexpr int print_wait_strip = 6;
  static constexpr int print_strip_held = 7;
  // knife_print's opacity is the brushing progress: one a move over it.
  static constexpr int print_found_at = 245;

  engine::sprite* fingerprint_board = nullptr;
  engine::sprite* blank_print_card = nullptr;
  engine::sprite* powder_box = nullptr;  // a tap on it takes the brush too
  engine::sprite* brush_thumb = nullptr;
  engine::sprite* tape_thumb = nullptr;
  engine::sprite* big_knife = nullptr;
  engine::sprite* knife_print = nullptr;
  engine::sprite* tape = nullptr;
  engine::sprite* brush_tool = nullptr;
  engine::sprite* print_tape = nullptr;  // placed by its lower-left corner
  engine::sprite* print_card = nullptr;
  unsigned brush_sound_id = 0;  // the looping brush sound while the brush is in the hand

  void print_found();
  void tape_lifted();
  // The hand's sweeps: brush to knife, tape to print, strip to card.
  void brush_sweep(float delay);
  void tape_sweep(float delay);
  void strip_sweep(float delay);

  // ===================== attach-the-pieces puzzles (puzzles.cpp) =====================
  void batch_puzzel(float);
  void build_puzzles();
  void puzzle_taps();
  void puzzle_drag();
  void puzzle_release();
  // Members of the puzzles:
  // puzzle_state, beside puzzle_solved (3) and state_dormant.
  static constexpr int piece_waiting = 0;
  static constexpr int piece_held = 1;
  static constexpr int piece_snapping = 2;  // a piece glides onto its place
  static constexpr int tshirt_held = 4;     // the T-shirt on its way to the box
  static constexpr int tshirt_boxed = 5;
  // A thumbnail's opacity: it can be picked only once faded in, and never again
  // once held or placed.
  static constexpr int piece_ready = 255;
  static constexpr int piece_picked = 254;
  // placed_count once the third piece is in.
  static constexpr int puzzle_finished = 4;
  // The held piece rises by this much per move, up to just below the popups.
  static constexpr int held_piece_rise = 5;
  static constexpr int held_piece_top = 99;

  // The puzzle of this scene (puzzles.cpp), or null where none is played.
  struct puzzle_layout;
  const puzzle_layout* puzzle = nullptr;

  engine::sprite* puzzle_board = nullptr;
  engine::sprite* thumbs_box = nullptr;
  engine::sprite* evidence_box = nullptr;
  engine::sprite* puzzle_outline = nullptr;
  engine::sprite* piece_thumbs[4] = {};   // 1..3
  engine::sprite* piece_targets[4] = {};  // 1..3, each piece in its place
  engine::sprite* tshirt_piece = nullptr;
  int held_piece = 0;
  int placed_count = 0;
  engine::vec2 held_home;  // where the held thumbnail was picked

  void lay_out_puzzle();
  bool tshirt_puzzle() const;  // the T-shirt's sections run in its scene only
  void pick_piece(int index);
  void drag_piece();
  void snap_piece(engine::sprite* thumb, engine::sprite* target);
  void puzzle_done();
  void board_leaves(float after);
  void return_piece();
  void pick_tshirt();
  void drag_tshirt();
  void return_tshirt();

  // ===================== phone unlock (phone.cpp) =====================
  void unlock_the_phone(float);
  void mobile_police_story(float);
  void build_phone();
  void phone_taps();
  void phone_drag();
  void phone_release();
  // Members of the phone game:
  // phone_state, with phone_police_pages and phone_done above.
  static constexpr int phone_ready = 0;  // the phone shown, the can at rest
  static constexpr int spraying = 1;
  static constexpr int smudges_shown = 2;  // waiting for dot 1
  static constexpr int drawing_pattern = 3;
  static constexpr int pattern_dot_count = 7;

  engine::sprite* phone_popup = nullptr;
  engine::sprite* phone_body = nullptr;          // the spray's target
  engine::sprite* phone_lock_picture = nullptr;  // "phone_unlock.png" once drawn
  engine::sprite* dot_grid = nullptr;
  engine::sprite* spray_pattern = nullptr;  // its opacity is the spray's progress
  engine::sprite* pattern_caption = nullptr;
  engine::sprite* spray_can = nullptr;
  engine::particle_system* spray_particle = nullptr;        // shown while a spray mists the phone
  engine::sprite* pattern_probe = nullptr;                  // never shown; follows the finger
  engine::sprite* pattern_dot[pattern_dot_count + 1] = {};  // 1..7, in the pattern's order
  engine::draw_node* pattern_lines = nullptr;               // between the dots reached
  engine::draw_node* pattern_trail = nullptr;  // from the last dot reached to the finger
  engine::sprite* chat_screen = nullptr;
  engine::sprite* chat_circle = nullptr;
  unsigned spray_sound = 0;  // the looping spray's effect id
  int pattern_progress = 0;  // the last dot reached; 0 while none is held

  void spray_pick();
  void spray_move();
  void spray_finished();
  void spray_release();
  void dot_pulse(engine::sprite* dot);  // between 0.9 and 1.1 of its size, forever
  void first_dot_tap();
  void pattern_move();
  void dot_reached(int n);
  void pattern_release();

  // ===================== receipt reveal (receipt.cpp) =====================
  void check_the_bill(float);
  void receipt_police_story(float);
  void build_receipt();
  void receipt_taps();
  void receipt_drag();
  void receipt_release();
  // Members of the receipt game:
  // receipt_state, with receipt_police_page and receipt_done above.
  static constexpr int receipt_ready = 0;  // the receipt shown, the dropper at rest
  static constexpr int dropper_in_hand = 1;
  static constexpr int liquid_poured = 2;  // the tab at rest
  static constexpr int tab_in_hand = 3;

  engine::sprite* receipt_popup = nullptr;
  engine::sprite* receipt_paper = nullptr;  // the tab's target
  engine::sprite* damaged_text = nullptr;
  engine::sprite* full_text = nullptr;  // faded in by the tab
  engine::sprite* wet_area = nullptr;   // the dropper's target, faded in by the liquid
  engine::sprite* liquid_drop = nullptr;
  engine::sprite* liquid_thumb = nullptr;    // the dropper at rest
  engine::sprite* liquid_dropper = nullptr;  // the dropper in the hand
  engine::sprite* tab_thumb = nullptr;       // the tab at rest
  engine::sprite* tab_tool = nullptr;        // the tab in the hand

  void dropper_pick();
  void dropper_move();
  void dropper_release();
  void tab_pick();
  void tab_move();
  void tab_release();

 private:
  friend class lab_frame;

  template <class F>
  void with_phase(lab_phase p, F&& f) const;

  // Declared before the topics that hold it.
  lab_frame frame_{*this};
  wallet_game wallet_{frame_};
  evidence_hand_over evidence_{frame_};
  lab_content_nodes content_{frame_};
  story_labels labels_{frame_};
  story_pages pages_{frame_};
};
