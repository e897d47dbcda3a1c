// Typed story labels: one sound per character, one more tick at the end, which end
// ticks silence every effect, and how typing stops, starts over and goes on.
#include <string>

#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

class StoryLabels : public lab_test {
 protected:
  // Steps until the label's typewriter has ended (at most `limit` seconds).
  void type_out(const typed_label& l, double limit = 10) {
    for (int i = 0; i < limit * frames_per_second && the_lab()->is_scheduled(l.typing->tick); ++i)
      kit::step_frames(1);
    ASSERT_FALSE(the_lab()->is_scheduled(l.typing->tick));
  }
};

TEST_F(StoryLabels, EveryCharacterSoundsASpaceIncludedAndRevealsItsLetter) {
  start(2, 3);  // "Got a hair band from the lobby."
  const typed_label& l = the_lab()->story_label_1;
  const std::string text = l->text();
  ASSERT_EQ(text, "Got a hair band from the lobby.");
  // Watch every tick: the letters shown follow the characters sounded, spaces none.
  int sounded = 0;
  while (sounded < static_cast<int>(text.size())) {
    kit::step_frames(1);
    sounded = played("cse_dialog1.mp3");
    int expected = 0;
    for (int i = 0; i < sounded && i < static_cast<int>(text.size()); ++i)
      expected += text[i] != ' ';
    ASSERT_EQ(typed(l.text), expected) << "after " << sounded << " sounds";
  }
  type_out(l);
  EXPECT_EQ(played("cse_dialog1.mp3"), static_cast<int>(text.size()));
  EXPECT_EQ(typed(l.text), letters(l.text));
  EXPECT_EQ(l.letter_index, 0);
  EXPECT_EQ(l->opacity(), 0) << "only the letters become opaque";
}

// n characters take n + 1 ticks; the end tick of every label but the first
// silences what plays at that moment.
TEST_F(StoryLabels, EndTicksSilenceEveryEffectButTheFirstLabels) {
  struct Case {
    typed_label lab::*label;
    int case_no, scene;
    const char* sound;
    float interval;
    bool silences;
  };
  const Case cases[] = {
      {&lab::story_label_1, 1, 2, "cse_dialog1.mp3", 0.03f, false},
      {&lab::story_label_2, 1, 1, "cse_dialog2.mp3", 0.03f, true},
      {&lab::story_label_3, 1, 1, "cse_dialog1.mp3", 0.03f, true},
      {&lab::story_label_4, 2, 1, "cse_dialog2.mp3", 0.02f, true},
      {&lab::story_label_5, 3, 1, "cse_dialog1.mp3", 0.03f, true},
      {&lab::story_label_9, 1, 4, "cse_dialog1.mp3", 0.03f, true},
      {&lab::story_label_10, 1, 4, "cse_dialog2.mp3", 0.03f, true},
      {&lab::story_label_11, 2, 4, "cse_dialog1.mp3", 0.03f, true},
      {&lab::story_label_12, 6, 4, "cse_dialog2.mp3", 0.03f, true},
      {&lab::story_label_13, 6, 4, "cse_dialog2.mp3", 0.03f, true},
      {&lab::story_label_14, 6, 4, "cse_dialog2.mp3", 0.03f, true},
  };
  for (const Case& c : cases) {
    reset();
    start(c.case_no, c.scene);
    typed_label& l = the_lab()->*c.label;
    SCOPED_TRACE(l->text());
    // Let the build's first label end, then type this one alone.
    type_out(the_lab()->story_label_1);
    if (&l != &the_lab()->story_label_1) the_lab()->start_typing(l);
    const auto mark = audio_mark();
    const double began = now();
    type_out(l);
    const int n = l->letter_count();
    EXPECT_EQ(played(c.sound, mark), &l == &the_lab()->story_label_1 ? 0 : n);
    EXPECT_EQ(calls("stop_all_effects", mark), c.silences ? 1 : 0);
    if (&l != &the_lab()->story_label_1) {
      EXPECT_NEAR(now() - began, (n + 1) * c.interval, 2.0 / frames_per_second);
      const std::vector<double> sounds = played_at(c.sound, mark);
      ASSERT_FALSE(sounds.empty());
      EXPECT_LT(sounds.back(), now()) << "the end is a tick of its own";
    }
  }
}

TEST_F(StoryLabels, TwoLabelsTypeApartAndOnesEndCutsTheOthersSound) {
  start(1, 4);
  type_out(the_lab()->story_label_1);
  lab& l = *the_lab();
  l.start_typing(l.story_label_11);  // 37 characters
  l.start_typing(l.story_label_10);  // 57 characters
  const auto mark = audio_mark();
  type_out(l.story_label_11);
  EXPECT_EQ(calls("stop_all_effects", mark), 1);
  EXPECT_TRUE(l.is_scheduled(&lab::print_label_10));
  type_out(l.story_label_10);
  EXPECT_EQ(typed(l.story_label_10.text), letters(l.story_label_10.text));
  EXPECT_EQ(typed(l.story_label_11.text), letters(l.story_label_11.text));
}

TEST_F(StoryLabels, StoppedTypingGoesOnWhereItStoppedAndAnEndedOneStartsOver) {
  start(3, 2);
  lab& l = *the_lab();
  type_out(l.story_label_1);
  l.start_typing(l.story_label_9);
  kit::step_seconds(0.5);
  l.stop_typing(l.story_label_9);
  const int shown = typed(l.story_label_9.text);
  const int index = l.story_label_9.letter_index;
  ASSERT_GT(index, 0);
  kit::step_seconds(0.5);
  EXPECT_EQ(typed(l.story_label_9.text), shown) << "letters stay as they were";
  auto mark = audio_mark();
  l.start_typing(l.story_label_9);
  type_out(l.story_label_9);
  const int n = l.story_label_9->letter_count();
  EXPECT_EQ(played("cse_dialog1.mp3", mark), n - index);

  mark = audio_mark();
  l.start_typing(l.story_label_9);
  type_out(l.story_label_9);
  EXPECT_EQ(played("cse_dialog1.mp3", mark), n) << "from the first letter again";
  EXPECT_EQ(typed(l.story_label_9.text), letters(l.story_label_9.text));
}

TEST_F(StoryLabels, LabelsAreBlackTransparentUnscaledAndAboveTheStoryPanel) {
  start(1, 1);
  for (const typed_label* l :
       {&the_lab()->story_label_1, &the_lab()->story_label_2, &the_lab()->story_label_3,
        &the_lab()->story_label_4, &the_lab()->story_label_5, &the_lab()->story_label_9,
        &the_lab()->story_label_14}) {
    SCOPED_TRACE(l->text->text());
    EXPECT_EQ(l->text->colour(), engine::black);
    EXPECT_EQ(l->text->opacity(), 0);
    EXPECT_FLOAT_EQ(l->text->scale(), 1);
    EXPECT_EQ(l->text->local_z(), 1);
    EXPECT_EQ(l->text->font(), "arial.ttf");
  }
  EXPECT_TRUE(near(the_lab()->story_label_1->position(), {513.80f, 130.80f}));
  EXPECT_FLOAT_EQ(the_lab()->story_label_1->font_size(), 23);
}

TEST_F(StoryLabels, WhichLabelsAreMadeAndWithWhichText) {
  struct Case {
    int case_no, scene;
    bool second, result;
    const char* verdict;
    const char* clue;
    const char* first_evidence;
  };
  const char* five = "Five pieces of evidence have been found in this case.";
  const char* arrest = "Officer, let's arrest the killer now!";
  const char* strangled = "The victim's has been strangled to death.";
  const std::string blood_clue = lab_case(1).clue_line.text;
  const Case cases[] = {
      {1, 1, true, true, strangled, blood_clue.c_str(), five},
      {2, 1, true, false, "The victim's has been killed by a pen wound.",
       "The killer is wiith the left hand.", five},
      {3, 1, true, true, "Killed with a knife.",
       "The fingerprints on the knife have to be checked.", five},
      {4, 1, true, false, "The victim was killed by a broken bottle.", blood_clue.c_str(), five},
      {3, 2, false, false, strangled, blood_clue.c_str(), five},
      {3, 4, false, false, strangled, blood_clue.c_str(), arrest},
      {5, 4, true, false, strangled, blood_clue.c_str(), five},
      {6, 4, true, false, strangled, blood_clue.c_str(), five},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    const lab& l = *the_lab();
    EXPECT_EQ(static_cast<bool>(l.story_label_2), c.second);
    EXPECT_EQ(static_cast<bool>(l.story_label_5), c.result);
    EXPECT_EQ(l.story_label_3->text(), c.verdict);
    EXPECT_EQ(l.story_label_4->text(), c.clue);
    EXPECT_EQ(l.story_label_9->text(), c.first_evidence);
    EXPECT_EQ(l.story_label_11->text(), arrest);
  }
}

TEST_F(StoryLabels, TheLongClueWrapsInItsBoxAndTypesTwiceAsFast) {
  start(1, 1);
  const typed_label& clue = the_lab()->story_label_4;
  EXPECT_EQ(clue->dimensions(), (engine::size2{900, 80}));
  EXPECT_EQ(clue->letter_count(), 141);
  EXPECT_GT(clue->line_count(), 1);
  EXPECT_FLOAT_EQ(clue.typing->interval, 0.02f);
  reset();
  start(3, 1);
  EXPECT_EQ(the_lab()->story_label_4->dimensions(), (engine::size2{800, 80}));
}

// A panel waits transparent at its start, then moves for 0.5 s and fades for 1 s,
// its sound starting with the move.
TEST_F(StoryLabels, SlideInMovesFadesAndSoundsTogetherAfterItsDelay) {
  start(4, 3);  // one found item: clue_panel_1 from (885.52, 525.20) to (870, 525.20)
  const engine::node* panel = the_lab()->clue_panel_1;
  EXPECT_TRUE(near(panel->position(), {885.52f, 525.20f}));
  EXPECT_EQ(panel->opacity(), 0);
  step_to(0.15);
  EXPECT_TRUE(near(panel->position(), {885.52f, 525.20f}));
  EXPECT_EQ(played("cse_elements.mp3"), 0);
  step_to(0.25);
  EXPECT_EQ(played("cse_elements.mp3"), 1);
  step_to(0.75);
  EXPECT_TRUE(near(panel->position(), {870, 525.20f}));
  EXPECT_LT(panel->opacity(), 255);
  step_to(1.25);
  EXPECT_EQ(panel->opacity(), 255);
}

}  // namespace
