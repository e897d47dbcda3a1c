// The evidence story that closes scene 4, and the hand-over to the suspect screen.
//
// The lab turns into the police office, the officer comes in, the case's five
// pieces of evidence slide in as panels, and typed texts sum them up, one page per
// tap of its own next button. Skip, or next on the last page, parks it all and
// asks for the suspect-step popup, whose Start hands over to the suspect screen.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class evidence_hand_over {
 public:
  // evidence_next_state counts the pages turned with next (from pages_open);
  // evidence_skip_state is pages_skipped once skipped. Both start state_dormant and
  // move past every test once the suspect screen is asked for.
  static constexpr int evidence_next_asked = 4;
  static constexpr int evidence_skip_asked = 2;

  explicit evidence_hand_over(lab_frame& frame) : frame_(frame) {}

  // The five panels, transparent and 40 to the right of their places, with the
  // case's pictures in scene 4 and case 1's elsewhere.
  void build();
  // The story's entry: the end of the scene's clue game or its note page asks for it.
  void evidence_story(float);

  // The evidence pages' section of the touch-began handler.
  void page_taps();
  // Read or skipped: the suspect-step popup may hand over.
  bool story_over() const;
  // The suspect-step section: the popup's Start, once the story is over.
  void hand_over_tap();

  // What the tests read.
  const engine::sprite* panel(int i) const { return evidence_panels[i]; }  // 1..5
  int next_state() const { return evidence_next_state; }
  int skip_state() const { return evidence_skip_state; }

 private:
  // The text of page `page` (0-based).
  story_label page_text(int page) const;
  void panels_away();

  lab_frame& frame_;
  engine::sprite* evidence_panels[6] = {};  // 1..5
  int evidence_next_state = lab_frame::state_dormant;
  int evidence_skip_state = lab_frame::state_dormant;
};
