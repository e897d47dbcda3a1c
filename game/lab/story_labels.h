// Typed story labels: the eleven texts the lab reveals letter by letter, their
// typewriters, and the slide-in of the picture panels.
//
// Every label is made by the build, black and transparent one step above the story
// panel, and shows nothing until its typewriter ticks. A tick sounds once per
// character, a space included, and reveals the character's letter; one more tick
// ends the typing. Labels 6 to 8 do not exist. Label 2 is made only on the scenes
// that open on intro pages, label 5 only in scene 1 of cases 1 and 3; a label not
// made in a scene is left alone by every call below.
//
// Decisions:
// - The end tick of every label but the first silences every effect playing.
// - A typing stopped early keeps its letters and goes on from where it stopped; one
//   that ended starts over at the first letter.
#pragma once

#include "game/lab/lab_content.h"
#include "game/lab/lab_frame.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"

class story_labels {
 public:
  explicit story_labels(lab_frame& frame) : frame_(frame) {}

  // Build steps, at their places in the screen's build list.
  void build_first_labels();      // labels 1 and 2, and the typing of label 1
  void build_assistant_labels();  // labels 3, 4 and 5
  void build_evidence_labels();   // labels 9 to 14

  // The typewriters' ticks, every interval while a label types; the interval
  // argument is ignored.
  void print_label(float);  // label 1: its end tick leaves sounds playing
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

  // The label's tick every interval, the first after `delay` (or one interval).
  void start_typing(story_label l, float delay = 0);
  void stop_typing(story_label l);
  // Typing stopped, then the label hidden and parked.
  void put_away(story_label l);
  // The label's text node, or null where the scene does not make it.
  engine::label* text(story_label l);

  // After delay, a 0.5 s eased move to the design point `to`, a 1.0 s fade to 255
  // and "cse_elements.mp3", all starting together.
  static void slide_in(engine::node* panel, float delay, engine::vec2 to);

  // What the tests read.
  const engine::label* text(story_label l) const;
  bool typing(story_label l) const;  // its tick is scheduled
  int letter_index(story_label l) const;
  float interval(story_label l) const;

 private:
  struct label_typing;
  // A story label and its typewriter's companions.
  struct typed_label {
    engine::label* text = nullptr;
    int letter_index = 0;                 // the next letter to reveal
    engine::node* last_letter = nullptr;  // the letter revealed last
    const label_typing* typing = nullptr;
  };
  // What stays fixed about one label: its member, its tick method, interval and
  // sound, and whether its end tick silences every effect.
  struct label_typing {
    story_label label;
    typed_label story_labels::*member;
    void (story_labels::*tick)(float);
    float interval;
    const char* sound;
    bool silences_at_end;
  };
  static const label_typing typings[11];
  static const label_typing& typing_of(story_label l);

  void make_label(story_label l, const story_text& t);
  void type_letter(typed_label& l);
  typed_label& label(story_label l);
  const typed_label& label(story_label l) const;

  lab_frame& frame_;
  typed_label story_label_1, story_label_2, story_label_3, story_label_4, story_label_5;
  typed_label story_label_9, story_label_10, story_label_11, story_label_12, story_label_13,
      story_label_14;
};
