// Story pages: which button answers under which counters on every run of pages
// but the evidence story's (evidence_hand_over.h), what the tap puts away, types
// and schedules, and the scene unlocks they lead to.
//
// The runs: the opening pages (two intro pages, or one note page), the
// assistant's verdict and clue pages and the result page of scene 1, and the
// officer's pages after the phone and the receipt of case 6, scene 4. Within one
// run a tap turns at most one page. Every way out of scenes 1 to 3 stores one
// unlock; scene 4 goes on to its popup or the evidence story. The police pages'
// taps leave the lock alone.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class story_pages {
 public:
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
  // phone_story_next after the phone's pages, beside lab_frame::pages_open and
  // pages_skipped.
  static constexpr int phone_pages_over = 2;
  static constexpr int phone_pages_used = 3;  // by the receipt popup

  explicit story_pages(lab_frame& frame) : frame_(frame) {}

  // Build steps, at their places in the screen's build list.
  void build_fingerprint_icon();  // case 3, scene 1
  void build_story_pictures();    // the police pages' pictures

  // The sections of the screen's touch-began handler.
  void opening_page_taps();  // intro pages or the note page
  // Whether the assistant's verdict or clue page is up (and not the result page,
  // which the same buttons serve).
  bool on_assistant_pages() const;
  void assistant_page_taps();  // verdict and clue pages of scene 1
  void result_page_taps();     // after the blood-group or the fingerprint result
  void phone_story_taps();
  void receipt_page_taps();

  // --- the runs other topics bring (through the frame) ---
  // The story panel and its two buttons, with the page's name plate, shown 2000 to
  // the left of their places and moving in, 0.5 s each, after `after` s; the plate
  // from `plate_from` to `plate_to` (design points).
  void story_page_comes_in(engine::node* plate, engine::vec2 plate_from, engine::vec2 plate_to,
                           float after);
  // The result page's run (the blood-group and fingerprint games call it): the
  // story panel, buttons and name tag come in after `after` s, the assistant steps
  // in, and label 5 types from `typing_after` s.
  void bring_result_page(float after, float typing_after);
  // The officer's pages after the phone (label 12) and the receipt (label 14), with
  // their counters open.
  void bring_phone_police_page();
  void bring_receipt_police_page();
  // The Finish of the autopsy: next answers on the verdict page.
  void open_verdict_page();
  // The phone's pages were left (next to the end, or skip) and the receipt popup
  // has not yet taken over from them; then it does, putting their pictures and
  // texts away.
  bool phone_pages_ended() const;
  void hand_phone_pages_over();
  // The scene's own skip sections answer no more (the evidence story has its own).
  void end_scene_pages() { story_skip_state = lab_frame::state_dormant; }

  // What the tests read.
  int next_state() const { return story_next_state; }
  int skip_state() const { return story_skip_state; }
  int phone_next() const { return phone_story_next; }
  int phone_skip() const { return phone_story_skip; }
  int receipt_next() const { return receipt_story_next; }
  int receipt_skip() const { return receipt_story_skip; }
  const engine::sprite* mobile_picture() const { return story_mobile_picture; }
  const engine::sprite* receipt_picture() const { return story_receipt_picture; }
  const engine::sprite* receipt_picture_2() const { return story_receipt_picture_2; }

  // The found-print icon, for the frame's story page; null outside case 3, scene 1.
  engine::sprite* print_icon() const { return fingerprint_icon; }

 private:
  void intro_page_taps();
  void note_page_taps();
  void note_page_left();  // the unlock, the scene-4 popup or the evidence story
  // The police page's run: the story panel, buttons, officer and name plate come
  // in, the picture slides in after 1.3 s and the text types from 1.5 s.
  void bring_police_page(engine::sprite* picture, story_label text);

  lab_frame& frame_;
  int story_next_state = first_page;
  int story_skip_state = skip_unused;
  int phone_story_next = lab_frame::state_dormant;
  int phone_story_skip = lab_frame::state_dormant;
  int receipt_story_next = lab_frame::state_dormant;
  int receipt_story_skip = lab_frame::state_dormant;
  // Pictures of the police pages after the phone and the receipt (case 6, scene 4),
  // and the found-print icon of case 3's result page.
  engine::sprite* story_mobile_picture = nullptr;
  engine::sprite* story_receipt_picture = nullptr;
  engine::sprite* story_receipt_picture_2 = nullptr;
  engine::sprite* fingerprint_icon = nullptr;
};
