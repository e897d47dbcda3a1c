// The assistant's findings after the autopsy: the bench leaves, she reports the
// cause of death on the story panel, and her page gives way to the clue-test popup.
//
// Her page answers nothing for its first 3.5 s, until the verdict starts typing.
// Leaving it arms the case's clue game for the popup's Start. In case 4 the
// verdict's next leaves at once, so its own quick release of the lock is called
// off and only the popup's, a second later, frees the touch.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class assistant {
 public:
  explicit assistant(lab_frame& frame) : frame_(frame) {}

  // The assistant off to the left, her name tag hidden.
  void build();
  // Her page: the Finish of the bench asks for it.
  void girl_story_come(float);
  // Her page left: the story pages ask for it, and it brings the clue-test popup.
  void autopsy_popup_come_after_girl_story(float);

  // The assistant and her name tag, which the bench and the result page bring in
  // too; the tests read them through the const pair.
  engine::sprite* girl() { return lab_girl; }
  engine::sprite* name_plate() { return name_tag; }
  const engine::sprite* girl() const { return lab_girl; }
  const engine::sprite* name_plate() const { return name_tag; }

 private:
  lab_frame& frame_;
  engine::sprite* lab_girl = nullptr;
  engine::sprite* name_tag = nullptr;
};
