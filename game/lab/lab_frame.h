// What a topic of the lab may use of the screen it belongs to.
//
// The lab is one screen, case_1_autopsy, made of topics: the wallet, the evidence
// story, each clue game and page run. A topic that lives in a class of its own
// keeps its nodes, counters and state codes private and reaches the screen only
// through this frame: the layer it builds on, the touch point and the lock,
// delayed steps, the hand pointer, the story page and its typed labels, the
// phases and states of other topics it must know, and the exits.
//
// Decisions:
// - A topic's timers are keyed by the topic object and its member method and run
//   on the layer's clock, in the one list that holds the layer's own timers and
//   actions: one pending run per method, a new request restarting it, and
//   callbacks due in one frame running in start order, as for the layer's methods.
// - A topic starts another topic's phase by naming it (lab_phase) and asks what it
//   must know of another topic's state by a question (puzzle_solved, armed); it
//   never holds another topic.
// - The frame is a plain object the screen owns; each call forwards to the screen
//   or to the topic that owns what is asked.
#pragma once

#include <functional>

#include "game/lab/lab_content.h"
#include "platform/engine/geometry.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"

class case_1_autopsy;

// The phases one topic starts in another, each a one-shot timer of its owner.
enum class lab_phase {
  autopsy_popup_come,                   // process popups: every popup but the clue test's
  autopsy_progress,                     // autopsy bench
  girl_story_come,                      // assistant
  autopsy_popup_come_after_girl_story,  // assistant: the clue-test popup
  blood_popup_come,                     // blood-group test
  batch_puzzel,                         // attach-the-pieces puzzles
  finger_popup_come,                    // fingerprint
  wallet_come,                          // wallet and licence
  unlock_the_phone,                     // phone
  check_the_bill,                       // receipt
  evidence_story,                       // evidence story
};

// The clue games whose state the assistant or a popup arms, and Start tests.
enum class lab_game { blood_test, puzzle, fingerprint, wallet, receipt };

// The story labels by number (story_label_1 ... story_label_14; there is no 6 to 8).
enum class story_label {
  label_1 = 1,
  label_2,
  label_3,
  label_4,
  label_5,
  label_9 = 9,
  label_10,
  label_11,
  label_12,
  label_13,
  label_14,
};

// The nodes of the story page that several runs of pages show, move and park.
struct story_page {
  engine::sprite* blur_background = nullptr;
  engine::sprite* police_sprite = nullptr;
  engine::sprite* police_name_tag = nullptr;
  engine::sprite* story_panel = nullptr;
  engine::sprite* skip_button = nullptr;
  engine::sprite* next_button = nullptr;
  engine::sprite* evidence_skip_button = nullptr;
  engine::sprite* evidence_next_button = nullptr;
  // The opening page's panels and the assistant's weapon panel.
  engine::sprite* victims_panel = nullptr;
  engine::sprite* autopsy_panel = nullptr;
  engine::sprite* clue_panel_1 = nullptr;
  engine::sprite* clue_panel_2 = nullptr;
  engine::sprite* weapon_panel = nullptr;
  // The found print beside case 3's result page; null elsewhere.
  engine::sprite* fingerprint_icon = nullptr;
};

class lab_frame {
 public:
  // A phase asked for "at once" runs on the next frame.
  static constexpr float next_frame = 0.0001f;
  // Every game state and the later runs of pages start here: not open.
  static constexpr int state_dormant = 50;
  // A clue game's state once its popup waits for Start.
  static constexpr int game_armed = 0;
  // A run of pages' counters once it is open, and its skip counter once skipped.
  static constexpr int pages_open = 0;
  static constexpr int pages_skipped = 1;

  explicit lab_frame(case_1_autopsy& lab) : lab_(lab) {}
  lab_frame(const lab_frame&) = delete;
  lab_frame& operator=(const lab_frame&) = delete;

  // --- the screen ---
  // Where a topic adds its nodes, in the screen's build order.
  engine::node& layer() const;
  int case_no() const;
  int scene_no() const;
  const lab_scene_row& scene_row() const;
  const lab_case_row& case_row() const;

  // --- the touch ---
  engine::vec2 touch_point() const;
  bool hits(const engine::node* n) const;  // n's box contains the touch point
  // No tap but the top bar's answers until the lock is cleared.
  void lock_touch();
  // Clears the lock after delay; asking again restarts it with the newer delay.
  void clear_lock_after(float delay);
  // The lock set, and a pending clear dropped: only a later clear_lock_after ends it.
  void hold_lock();

  // --- delayed steps of a topic, keyed by the topic and its method ---
  template <class P>
  void schedule_once(P* topic, void (P::*m)(float), float delay) {
    layer().schedule_once(topic, m, delay);
  }
  template <class P>
  void schedule(P* topic, void (P::*m)(float), float interval,
                unsigned repeat = engine::repeat_forever, float delay = 0) {
    layer().schedule(topic, m, interval, repeat, delay);
  }
  template <class P>
  void unschedule(P* topic, void (P::*m)(float)) {
    layer().unschedule(topic, m);
  }
  template <class P>
  bool is_scheduled(const P* topic, void (P::*m)(float)) const {
    return layer().is_scheduled(topic, m);
  }
  // A closure after delay, on the layer's action list.
  void later(float delay, std::function<void()> f);
  // Another topic's phase after delay (one pending run, as for any timer), or its
  // pending run dropped.
  void ask(lab_phase p, float delay);
  void cancel(lab_phase p);
  // The shared find sound after delay.
  void find_sound_after(float delay);

  // --- the hand pointer, for the cues of lab_tools.h ---
  engine::sprite* hand() const;

  // --- the top bar ---
  // The coin count shows coin_store.
  void show_coins();

  // --- the story page and its typed labels ---
  story_page page() const;
  void start_typing(story_label l, float delay = 0);
  void stop_typing(story_label l);
  // Typing stopped, then the label hidden and parked.
  void put_away(story_label l);
  // The label's text node (its z-order is the caller's), or null where the scene
  // does not make it.
  engine::label* label_text(story_label l) const;
  // After delay, a 0.5 s eased move to the design point `to`, a 1.0 s fade to 255
  // and "cse_elements.mp3", all starting together.
  void slide_in(engine::node* panel, float delay, engine::vec2 to);
  // The scene's own skip sections answer no more (the evidence story has its own).
  void end_scene_pages();

  // --- asked of the story pages (each told in story_pages.h) ---
  void story_page_comes_in(engine::node* plate, engine::vec2 plate_from, engine::vec2 plate_to,
                           float after);
  void bring_result_page(float after, float typing_after);
  void bring_phone_police_page();
  void bring_receipt_police_page();
  void open_verdict_page();
  bool phone_pages_ended() const;
  void hand_phone_pages_over();

  // --- what other topics tell ---
  void arm(lab_game g);  // its state := game_armed
  bool armed(lab_game g) const;
  bool puzzle_solved() const;
  bool evidence_story_over() const;
  // The clue-test popup put away at once, as its game opens.
  void put_away_popup();

  // --- asked of the phone and the receipt ---
  // The phone's officer pages are over: the popup brings the receipt next.
  bool phone_done() const;
  // The pages tell the phone its officer pages are over.
  void set_phone_done();
  // The receipt has opened: the phone answers no more.
  void close_phone();
  // The receipt's officer page is over.
  void set_receipt_done();

  // --- asked of the process popups ---
  // The popup glides back off screen as its process starts.
  void popup_leaves();
  // The clue-test title glides back off screen too (scene 1's puzzle opens from it).
  void clue_test_title_leaves();
  // The clue-test popup comes in, as the assistant's page goes.
  void bring_clue_test_popup();

  // --- asked of the autopsy bench ---
  // The bench goes as the assistant comes.
  void bench_leaves();

  // --- asked of the assistant ---
  // She and her name tag come with the result page and the bench too.
  engine::sprite* girl() const;
  engine::sprite* name_tag() const;

  // --- asked of the blood-group test ---
  // The popup's Start tapped: a game that opens in that tap takes its first wait.
  void open_game(lab_game g);
  // The probe under a dragged tool (the blood test makes it; the brush uses it too).
  engine::sprite* tool_probe() const;

  // --- the exits ---
  // The unlock of scene S of the current case, then the scene selection after delay.
  void store_unlock(int scene, float delay);
  void leave_for_suspects(float delay);

 private:
  case_1_autopsy& lab_;
};
