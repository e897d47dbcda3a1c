// Typed story labels: one sound per character, one more tick at the end, which end
// ticks silence every effect, and how typing stops, starts over and goes on.
#include <string>

#include "tests/lab/lab_kit.h"

namespace {

using namespace lab_kit;

// Runs the typewriter of the lab's story labels frame by frame and compares the sounds logged, the
// letters shown and the letter index. A tick sounds one character and moves the index on; one
// further tick ends the typing and puts the index back to 0. Starting a label goes on from its
// index, which is why a stopped label resumes and an ended one begins again. The first label types
// by itself from the build, so most tests let it end before starting another. A lab must be built
// with start() before labels are read, and reset() comes before building the next one.
class StoryLabels : public lab_test {
 protected:
  const story_labels& labels() const { return the_lab()->labels(); }
  // The label is looked up in the current lab on every call, so a pointer kept from before reset()
  // must not be used afterwards. The result is null for a label the scene does not make.
  const engine::label* text(story_label l) const { return labels().text(l); }
  // As another topic asks it, through the lab's frame.
  void start_typing(story_label l) { lab_frame(*the_lab()).start_typing(l); }
  // The frame is a temporary that is gone after the call, so the typing it starts or stops has to
  // live in the lab.
  void stop_typing(story_label l) { lab_frame(*the_lab()).stop_typing(l); }
  // Steps until the label's typewriter has ended (at most `limit` seconds).
  void type_out(story_label l, double limit = 10) {
    // The frame limit turns a typewriter that never ends into a failure instead of a hang.
    // Stopping at the first idle frame also keeps now() close to the end tick, which the timing
    // checks rely on.
    for (int i = 0; i < limit * frames_per_second && labels().typing(l); ++i) kit::step_frames(1);
    ASSERT_FALSE(labels().typing(l));
  }
};

TEST_F(StoryLabels, EveryCharacterSoundsASpaceIncludedAndRevealsItsLetter) {
  start(2, 3);  // "Got a hair band from the lobby."
  const engine::label* l = text(story_label::label_1);
  // This local string hides the text() method for the rest of the test, so the label pointer is
  // fetched first.
  const std::string text = l->text();
  ASSERT_EQ(text, "Got a hair band from the lobby.");
  // Watch every tick: the letters shown follow the characters sounded, spaces none.
  int sounded = 0;
  while (sounded < static_cast<int>(text.size())) {
    kit::step_frames(1);
    sounded = played("cse_dialog1.mp3");
    // Spaces sound but show nothing: after 4 sounds, "Got " gives 3 letters, and after 5 sounds
    // the "a" makes 4.
    int expected = 0;
    for (int i = 0; i < sounded && i < static_cast<int>(text.size()); ++i)
      expected += text[i] != ' ';
    ASSERT_EQ(typed(l), expected) << "after " << sounded << " sounds";
  }
  // The loop leaves off at the last character's sound, with the end tick still to come. That tick
  // adds no dialogue sound, so the total stays at 31 for 25 visible letters.
  type_out(story_label::label_1);
  EXPECT_EQ(played("cse_dialog1.mp3"), static_cast<int>(text.size()));
  EXPECT_EQ(typed(l), letters(l));
  EXPECT_EQ(labels().letter_index(story_label::label_1), 0);
  EXPECT_EQ(l->opacity(), 0) << "only the letters become opaque";
}

// n characters take n + 1 ticks; the end tick of every label but the first
// silences what plays at that moment.
TEST_F(StoryLabels, EndTicksSilenceEveryEffectButTheFirstLabels) {
  struct Case {
    story_label label;
    int case_no, scene;
    const char* sound;
    float interval;
    bool silences;
  };
  const Case cases[] = {
      {story_label::label_1, 1, 2, "cse_dialog1.mp3", 0.03f, false},
      {story_label::label_2, 1, 1, "cse_dialog2.mp3", 0.03f, true},
      {story_label::label_3, 1, 1, "cse_dialog1.mp3", 0.03f, true},
      {story_label::label_4, 2, 1, "cse_dialog2.mp3", 0.02f, true},
      {story_label::label_5, 3, 1, "cse_dialog1.mp3", 0.03f, true},
      {story_label::label_9, 1, 4, "cse_dialog1.mp3", 0.03f, true},
      {story_label::label_10, 1, 4, "cse_dialog2.mp3", 0.03f, true},
      {story_label::label_11, 2, 4, "cse_dialog1.mp3", 0.03f, true},
      {story_label::label_12, 6, 4, "cse_dialog2.mp3", 0.03f, true},
      {story_label::label_13, 6, 4, "cse_dialog2.mp3", 0.03f, true},
      {story_label::label_14, 6, 4, "cse_dialog2.mp3", 0.03f, true},
  };
  for (const Case& c : cases) {
    reset();
    start(c.case_no, c.scene);
    // For the first label the typing is over before the mark is taken, so its row expects no
    // sounds and no stop call after it. The other rows are started by hand and measured in full.
    const bool first = c.label == story_label::label_1;
    SCOPED_TRACE(text(c.label)->text());
    // Let the build's first label end, then type this one alone.
    type_out(story_label::label_1);
    if (!first) start_typing(c.label);
    const auto mark = audio_mark();
    const double began = now();
    type_out(c.label);
    const int n = text(c.label)->letter_count();
    EXPECT_EQ(played(c.sound, mark), first ? 0 : n);
    EXPECT_EQ(calls("stop_all_effects", mark), c.silences ? 1 : 0);
    if (!first) {
      // A text of 37 characters takes 38 ticks, 1.14 s at 0.03 s each. Two frames of tolerance
      // cover ticks that fall between frames.
      EXPECT_NEAR(now() - began, (n + 1) * c.interval, 2.0 / frames_per_second);
      const std::vector<double> sounds = played_at(c.sound, mark);
      ASSERT_FALSE(sounds.empty());
      EXPECT_LT(sounds.back(), now()) << "the end is a tick of its own";
    }
  }
}

// Watched from before its last letter, as the game types it: the first label's end
// leaves every effect playing, another label's end stops every one.
TEST_F(StoryLabels, OnlyTheFirstLabelsEndLeavesTheEffectsPlaying) {
  struct Case {
    story_label label;
    int case_no, scene;
    bool after_next;  // typed once next turns the opening page
    const char* sound;
    bool silences;
  };
  const Case cases[] = {
      {story_label::label_1, 2, 3, false, "cse_dialog1.mp3", false},  // from the build
      {story_label::label_2, 1, 1, true, "cse_dialog2.mp3", true},    // the second intro page
      {story_label::label_9, 2, 4, true, "cse_dialog1.mp3", true},    // the evidence story
  };
  // The spy is the audio backend for as long as it lives. Its destructor takes it out again, so
  // the engine is not left with a pointer to a dead local.
  struct spied_effects : effect_spy {
    spied_effects() { platform::audio_engine::instance().set_backend(this); }
    ~spied_effects() { platform::audio_engine::instance().set_backend(nullptr); }
  } effects;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    // Effects recorded for the previous case would otherwise be judged by this case's expectation.
    effects.state.clear();
    start(c.case_no, c.scene);
    if (c.after_next) tap(next_place);
    // The index names the next character to sound, so at letter_count() - 1 exactly one sound and
    // the end tick remain. Stopping there catches the effects that are running when the label
    // ends.
    const int last = text(c.label)->letter_count() - 1;
    for (int i = 0; i < 10 * frames_per_second && labels().letter_index(c.label) < last; ++i)
      kit::step_frames(1);
    ASSERT_EQ(labels().letter_index(c.label), last);
    ASSERT_TRUE(labels().typing(c.label));
    const auto mark = audio_mark();
    type_out(c.label);
    EXPECT_EQ(played(c.sound, mark), 1) << "the last letter";
    EXPECT_EQ(calls("stop_all_effects", mark), c.silences ? 1 : 0);
    // With no effects recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(effects.state.empty());
    for (const auto& [id, state] : effects.state)
      EXPECT_EQ(state, c.silences ? "stopped" : "playing") << "effect " << id;
  }
}

TEST_F(StoryLabels, TwoLabelsTypeApartAndOnesEndCutsTheOthersSound) {
  start(1, 4);
  type_out(story_label::label_1);
  // Label 11 ends after 38 ticks and label 10 after 58. At 0.03 s a tick that is 1.14 s against
  // 1.74 s, so label 10 is still in the middle of its text at the first end.
  start_typing(story_label::label_11);  // 37 characters
  start_typing(story_label::label_10);  // 57 characters
  const auto mark = audio_mark();
  type_out(story_label::label_11);
  EXPECT_EQ(calls("stop_all_effects", mark), 1);
  // The end tick silences the effects but leaves the other typewriter running, so label 10 still
  // shows all its letters.
  EXPECT_TRUE(labels().typing(story_label::label_10));
  type_out(story_label::label_10);
  EXPECT_EQ(typed(text(story_label::label_10)), letters(text(story_label::label_10)));
  EXPECT_EQ(typed(text(story_label::label_11)), letters(text(story_label::label_11)));
}

TEST_F(StoryLabels, StoppedTypingGoesOnWhereItStoppedAndAnEndedOneStartsOver) {
  start(3, 2);
  constexpr story_label l = story_label::label_9;
  type_out(story_label::label_1);
  start_typing(l);
  kit::step_seconds(0.5);
  stop_typing(l);
  const int shown = typed(text(l));
  const int index = labels().letter_index(l);
  // An index above 0 is needed to tell resuming from starting over. With 53 characters and a stop
  // at 16, going on gives 37 sounds and a restart gives 53.
  ASSERT_GT(index, 0);
  kit::step_seconds(0.5);
  EXPECT_EQ(typed(text(l)), shown) << "letters stay as they were";
  auto mark = audio_mark();
  start_typing(l);
  type_out(l);
  const int n = text(l)->letter_count();
  EXPECT_EQ(played("cse_dialog1.mp3", mark), n - index);

  // The last run ended by itself, which put the index back to 0, so this start sounds the whole
  // text.
  mark = audio_mark();
  start_typing(l);
  type_out(l);
  EXPECT_EQ(played("cse_dialog1.mp3", mark), n) << "from the first letter again";
  EXPECT_EQ(typed(text(l)), letters(text(l)));
}

TEST_F(StoryLabels, LabelsAreBlackTransparentUnscaledAndAboveTheStoryPanel) {
  start(1, 1);
  // Scene 1 of case 1 makes both optional labels, 2 and 5. In a scene without them text() would
  // return null and the loop would dereference it.
  for (story_label label :
       {story_label::label_1, story_label::label_2, story_label::label_3, story_label::label_4,
        story_label::label_5, story_label::label_9, story_label::label_14}) {
    const engine::label* l = text(label);
    SCOPED_TRACE(l->text());
    EXPECT_EQ(l->colour(), engine::black);
    EXPECT_EQ(l->opacity(), 0);
    EXPECT_FLOAT_EQ(l->scale(), 1);
    EXPECT_EQ(l->local_z(), 1);
    EXPECT_EQ(l->font(), "arial.ttf");
  }
  EXPECT_TRUE(near(text(story_label::label_1)->position(), {513.80f, 130.80f}));
  EXPECT_FLOAT_EQ(text(story_label::label_1)->font_size(), 23);
}

TEST_F(StoryLabels, WhichLabelsAreMadeAndWithWhichText) {
  // The flags second and result say whether labels 2 and 5 exist at all; the three texts belong to
  // labels 3, 4 and 9, which every row has.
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
  // The string is a local copy because the table keeps c_str() pointers into it, and they must
  // stay valid through every reset() in the loop.
  const std::string blood_clue = lab_case(1).clue_line.text;
  // The wording depends on the scene as well as the case: case 3 has its own verdict and clue in
  // scene 1, but in scenes 2 and 4 it shows the same ones as case 1. Texts are compared character
  // by character, so a change in the lab's data has to be made here too.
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
    EXPECT_EQ(text(story_label::label_2) != nullptr, c.second);
    EXPECT_EQ(text(story_label::label_5) != nullptr, c.result);
    EXPECT_EQ(text(story_label::label_3)->text(), c.verdict);
    EXPECT_EQ(text(story_label::label_4)->text(), c.clue);
    EXPECT_EQ(text(story_label::label_9)->text(), c.first_evidence);
    EXPECT_EQ(text(story_label::label_11)->text(), arrest);
  }
}

TEST_F(StoryLabels, TheLongClueWrapsInItsBoxAndTypesTwiceAsFast) {
  start(1, 1);
  const engine::label* clue = text(story_label::label_4);
  EXPECT_EQ(clue->dimensions(), (engine::size2{900, 80}));
  EXPECT_EQ(clue->letter_count(), 141);
  EXPECT_GT(clue->line_count(), 1);
  // At 0.02 s a tick the 141 characters end after 142 ticks, 2.84 s; at the 0.03 s of other labels
  // they would take 4.26 s.
  EXPECT_FLOAT_EQ(labels().interval(story_label::label_4), 0.02f);
  reset();
  start(3, 1);
  EXPECT_EQ(text(story_label::label_4)->dimensions(), (engine::size2{800, 80}));
}

// A panel waits transparent at its start, then moves for 0.5 s and fades for 1 s,
// its sound starting with the move.
TEST_F(StoryLabels, SlideInMovesFadesAndSoundsTogetherAfterItsDelay) {
  start(4, 3);  // one found item: clue_panel_1 from (885.52, 525.20) to (870, 525.20)
  const engine::node* panel = the_lab()->content().page().clue_panel_1;
  EXPECT_TRUE(near(panel->position(), {885.52f, 525.20f}));
  EXPECT_EQ(panel->opacity(), 0);
  // The checks at 0.15 and 0.25 s enclose the start: nothing has moved or sounded at the first,
  // and the sound has played once by the second.
  step_to(0.15);
  EXPECT_TRUE(near(panel->position(), {885.52f, 525.20f}));
  EXPECT_EQ(played("cse_elements.mp3"), 0);
  step_to(0.25);
  EXPECT_EQ(played("cse_elements.mp3"), 1);
  step_to(0.75);
  EXPECT_TRUE(near(panel->position(), {870, 525.20f}));
  // The move is over by 0.75 s while the fade, twice as long, is only about half done. This shows
  // that the two run side by side with lengths of their own.
  EXPECT_LT(panel->opacity(), 255);
  step_to(1.25);
  EXPECT_EQ(panel->opacity(), 255);
}

}  // namespace
