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
// - Topics that live in classes of their own (process_popups, autopsy_bench,
//   assistant, blood_test_game, fingerprint_game, puzzle_game, wallet_game,
//   phone_game, receipt_game, evidence_hand_over) are members of the screen, built
//   and dispatched by it, and reach it only through lab_frame (lab_frame.h). The
//   rest is still spread over one file per topic (story_labels, lab_content,
//   story_pages), with public members that every topic's file and the tests reach.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/lab/assistant.h"
#include "game/lab/autopsy_bench.h"
#include "game/lab/blood_test_game.h"
#include "game/lab/evidence_hand_over.h"
#include "game/lab/fingerprint_game.h"
#include "game/lab/lab_content.h"
#include "game/lab/lab_frame.h"
#include "game/lab/phone_game.h"
#include "game/lab/process_popups.h"
#include "game/lab/puzzle_game.h"
#include "game/lab/receipt_game.h"
#include "game/lab/wallet_game.h"
#include "game/shell/progress.h"
#include "game/shell/screen_kit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"

class case_1_autopsy;

// A typing tick method of the lab (print_label, print_label_2, ...).
using typing_tick = void (case_1_autopsy::*)(float);

// What stays fixed about one story label's typing: its tick method, interval and
// sound, and whether its end tick silences every effect.
struct story_typing {
  int number = 0;
  typing_tick tick = nullptr;
  float interval = 0.03f;
  const char* sound = nullptr;
  bool silences_at_end = true;
};

// A story label and its typewriter's companions.
struct typed_label {
  engine::label* text = nullptr;
  int letter_index = 0;                 // the next letter to reveal
  engine::node* last_letter = nullptr;  // the letter revealed last
  const story_typing* typing = nullptr;
  engine::label* operator->() const { return text; }
  explicit operator bool() const { return text != nullptr; }
};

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
  // The games' drags and releases. A cancelled touch ends as a release.
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);
  // Any key acts as Back.
  void onKeyReleased(int key_code);

  // --- timer methods; the interval is ignored ---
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
  const process_popups& popups() const { return popups_; }
  const autopsy_bench& bench() const { return bench_; }
  // ::assistant is the class, assistant() this accessor.
  const ::assistant& assistant() const { return assistant_; }
  const puzzle_game& puzzle() const { return puzzle_; }
  const phone_game& phone() const { return phone_; }
  const receipt_game& receipt() const { return receipt_; }
  const wallet_game& wallet() const { return wallet_; }
  const evidence_hand_over& evidence() const { return evidence_; }
  const blood_test_game& blood_test() const { return blood_test_; }
  const fingerprint_game& fingerprint() const { return fingerprint_; }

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
  engine::sprite* pause_button = nullptr;
  engine::sprite* more_button = nullptr;
  engine::label* coin_label = nullptr;
  // The hand every phase moves and animates, through the cues of lab_tools.h.
  engine::sprite* hint_pointer_sprite = nullptr;
  int find_sound_number = 0;  // the bonus sound random_find_object_sound drew last

  // Mini-game states: state_dormant until a phase arms them.

  // Build steps of the frame, in the order the build runs them.
  void build_top_bar();
  void build_hand_pointer();
  void listen();

  // Dispatch sections of the frame.
  void pause_tap();
  void more_tap();

  // ===================== typed story labels =====================
  // Labels 6 to 8 do not exist. Label 2 is made only on the scenes that open on
  // intro pages, label 5 only in scene 1 of cases 1 and 3.
  typed_label story_label_1, story_label_2, story_label_3, story_label_4, story_label_5;
  typed_label story_label_9, story_label_10, story_label_11, story_label_12, story_label_13,
      story_label_14;

  void print_label(float);  // its end tick leaves sounds playing
  void print_label_2(float);
  void print_label_3(float);
  void print_label_4(float);  // every 0.02 s
  void print_label_5(float);
  void print_label_9(float);
  void print_label_10(float);
  void print_label_11(float);
  void print_label_12(float);
  void print_label_13(float);
  void print_label_14(float);

  // One tick of a label's typewriter: a sound per character, a space included,
  // and one more tick at the end.
  void type_letter(typed_label& l);
  // Schedules the label's tick every interval, the first after `delay` (or one
  // interval). A label not made in this scene is left alone.
  void start_typing(typed_label& l, float delay = 0);
  void stop_typing(typed_label& l);
  // Typing stopped, then the label hidden and parked.
  void put_away(typed_label& l);
  // After delay, a 0.5 s eased move to the design point `to`, a 1.0 s fade to 255
  // and "cse_elements.mp3", all starting together.
  void slide_in(engine::node* panel, float delay, engine::vec2 to);

  void build_first_labels();  // story_label_1 and 2, and the first typing
  void build_story_labels();  // every other label

  // ===================== per-case content =====================
  engine::sprite* blur_background = nullptr;
  engine::sprite* victims_panel = nullptr;
  engine::sprite* autopsy_panel = nullptr;
  engine::sprite* clue_panel_1 = nullptr;
  engine::sprite* clue_panel_2 = nullptr;
  engine::sprite* weapon_panel = nullptr;
  engine::sprite* police_sprite = nullptr;
  engine::sprite* story_panel = nullptr;
  engine::sprite* skip_button = nullptr;
  engine::sprite* next_button = nullptr;
  engine::sprite* evidence_skip_button = nullptr;
  engine::sprite* evidence_next_button = nullptr;
  engine::sprite* police_name_tag = nullptr;

  void build_background();
  void build_story_page();  // the panels, the officer, the story panel and buttons

  // ===================== story pages and scene unlocks =====================
  // next_button's opacity on the scene-1 pages (and 255 / 254 on a note page).
  static constexpr int next_on_first_page = 255;
  static constexpr int next_on_second_page = 254;
  static constexpr int next_on_verdict = 253;
  static constexpr int next_on_clue = 252;
  static constexpr int next_on_result = 251;
  static constexpr int next_after_result = 250;
  // story_next_state.
  static constexpr int first_page = 0;
  static constexpr int second_page = 1;  // also: the note page left
  static constexpr int intro_over = 2;
  static constexpr int verdict_page = 3;
  static constexpr int clue_page = 4;
  static constexpr int clue_over = 5;
  static constexpr int result_over = 6;
  // story_skip_state (state_dormant from the evidence story on).
  static constexpr int skip_unused = 0;
  static constexpr int opening_over = 1;
  static constexpr int assistant_pages = 2;
  static constexpr int assistant_skipped = 3;
  static constexpr int result_skipped = 4;
  // The page counters after the phone and the receipt.
  static constexpr int pages_open = lab_frame::pages_open;
  static constexpr int pages_skipped = lab_frame::pages_skipped;
  static constexpr int phone_pages_over = 2;
  static constexpr int phone_pages_used = 3;  // by the receipt popup
  // The clue games' states at which the pages answer.

  int story_next_state = first_page;
  int story_skip_state = skip_unused;
  int phone_story_next = state_dormant;
  int phone_story_skip = state_dormant;
  int receipt_story_next = state_dormant;
  int receipt_story_skip = state_dormant;
  // Pictures of the police pages after the phone and the receipt (case 6, scene 4),
  // and the found-print icon of case 3's result page.
  engine::sprite* story_mobile_picture = nullptr;
  engine::sprite* story_receipt_picture = nullptr;
  engine::sprite* story_receipt_picture_2 = nullptr;
  engine::sprite* fingerprint_icon = nullptr;

  void build_story_pictures();

  void opening_page_taps();  // intro pages or the note page
  void intro_page_taps();
  void note_page_taps();
  void note_page_left();       // the unlock, the scene-4 popup or the evidence story
  void assistant_page_taps();  // verdict and clue pages of scene 1
  void result_page_taps();     // after the blood-group or the fingerprint result
  void phone_story_taps();
  void receipt_page_taps();
  // Whether the assistant's verdict or clue page is up (and not the result page,
  // which the same buttons serve).
  bool on_assistant_pages() const;

  // The story panel and its two buttons, with the page's name plate, shown 2000 to
  // the left of their places and moving in, 0.5 s each, after `after` s; the plate
  // from `plate_from` to `plate_to` (design points).
  void story_page_comes_in(engine::node* plate, engine::vec2 plate_from, engine::vec2 plate_to,
                           float after);
  // The result page's run (the blood-group and fingerprint games call it): the
  // story panel, buttons and name tag come in after `after` s, the assistant steps
  // in, and story_label_5 types from `typing_after` s.
  void bring_result_page(float after, float typing_after);
  // The police page's run after the phone and the receipt games: the story panel,
  // buttons, officer and name plate come in, the picture slides in after 1.3 s and
  // the text types from 1.5 s.
  void bring_police_page(engine::sprite* picture, typed_label& text);


 private:
  friend class lab_frame;

  template <class F>
  void with_phase(lab_phase p, F&& f) const;

  // Declared before the topics that hold it.
  lab_frame frame_{*this};
  process_popups popups_{frame_};
  autopsy_bench bench_{frame_};
  ::assistant assistant_{frame_};
  puzzle_game puzzle_{frame_};
  wallet_game wallet_{frame_};
  phone_game phone_{frame_};
  receipt_game receipt_{frame_};
  evidence_hand_over evidence_{frame_};
  blood_test_game blood_test_{frame_};
  fingerprint_game fingerprint_{frame_};
};
