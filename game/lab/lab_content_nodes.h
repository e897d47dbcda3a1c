// The per-case content of the lab: the blurred crime scene, the opening page's
// panels, the officer and the story panel with its buttons.
//
// Every node takes its picture from the current case's and scene's rows
// (lab_content.h). The background is made first of all, under every other node;
// the story page after the top bar, with the opening page's panels starting to
// slide in. The other topics show, move and park these nodes through the frame's
// page(); none is made again.
#pragma once

#include "game/lab/lab_frame.h"
#include "platform/engine/node.h"

class lab_content_nodes {
 public:
  explicit lab_content_nodes(lab_frame& frame) : frame_(frame) {}

  // Build steps, at their places in the screen's build list.
  void build_background();
  void build_story_page();  // the panels, the officer, the story panel and buttons

  // The story page's nodes, for the frame and the tests; the found-print icon is
  // the story pages' own and stays null here.
  story_page page() const;

 private:
  lab_frame& frame_;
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
};
