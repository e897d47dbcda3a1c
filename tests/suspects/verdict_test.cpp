// After the right arrest: the key evidence back in the slots, the verdict blink of
// each case, the Guilty stamp, and the closing story with its typed sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine/label.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using strings = std::vector<std::string>;

using verdict_test = suspect_test;

constexpr engine::vec2 guilty_place{743.66f, 301.20f};

struct verdict_case {
  int case_no;
  strings pictures;      // the verdict pictures, which blink shown first
  int key_items[3];      // in slots 1, 2, 3; none in case 6
  bool items_back_seen;  // the key items show before the blink
};
const verdict_case verdict_cases[] = {
    {1,
     {"glow_evidence_1.png", "glow_evidence_2.png", "glow_evidence_3.png",
      "glow_evidence_1_thumb.png", "glow_evidence_2_thumb.png", "glow_evidence_3_thumb.png"},
     {3, 2, 5},
     false},
    {2, {"case_1_glow_evidence_1.png"}, {1, 2, 3}, true},
    {3, {"case_3_glow_evidence.png"}, {1, 4, 5}, true},
    {4, {"case_4_glow_all_evidence.png"}, {1, 4, 5}, true},
    {5, {"case_5_Glow1_evi.png", "case_5_Glow2_evi.png", "case_5_Glow3_evi.png"}, {1, 3, 4}, true},
};

TEST_F(verdict_test, TheKeyEvidenceComesBackToTheFirstThreeSlotsAndBlinks) {
  for (const verdict_case& c : verdict_cases) {
    SCOPED_TRACE(c.case_no);
    kit::reset_all();
    build(c.case_no);
    to_arrest();
    arrest(cast().killer);
    kit::step_seconds(3.55);  // moved in at 3.0 s, faded in at 3.5 s
    for (int k = 0; k < 3; ++k) {
      engine::node* key = item(c.key_items[k]);
      EXPECT_FLOAT_EQ(kit::world_position(key).x, slot_x[k]);
      EXPECT_FLOAT_EQ(kit::world_position(key).y, slot_y);
      EXPECT_FLOAT_EQ(key->scale(), 1);
      EXPECT_EQ(key->opacity(), 255);
      EXPECT_EQ(kit::shown(key), c.items_back_seen);
    }
    for (const std::string& p : c.pictures) EXPECT_FALSE(kit::shown(kit::find(p))) << p;

    // The verdict starts 3.6 s after the arrest: pictures on, key items off, in turn.
    kit::step_seconds(0.3);
    for (const std::string& p : c.pictures) EXPECT_TRUE(kit::shown(kit::find(p))) << p;
    for (int i : c.key_items) EXPECT_FALSE(kit::shown(item(i)));
    kit::step_seconds(0.5);
    for (const std::string& p : c.pictures) EXPECT_FALSE(kit::shown(kit::find(p))) << p;
    for (int i : c.key_items) EXPECT_TRUE(kit::shown(item(i)));
    // The third round, 2.3 s in, turns them once more.
    kit::step_seconds(1.55);
    for (const std::string& p : c.pictures) EXPECT_TRUE(kit::shown(kit::find(p))) << p;
    for (int i : c.key_items) EXPECT_FALSE(kit::shown(item(i)));
    // After three rounds the pictures are gone and the items stay.
    kit::step_seconds(0.75);
    for (const std::string& p : c.pictures) EXPECT_FALSE(kit::shown(kit::find(p))) << p;
    for (int i : c.key_items) EXPECT_TRUE(kit::shown(item(i)));
    // The stamp is in at 4 s and answers from 4.1 s.
    kit::step_seconds(1.0);
    engine::node* guilty = kit::find("Guilty.png");
    EXPECT_EQ(guilty->opacity(), 255);
    EXPECT_FLOAT_EQ(kit::world_position(guilty).x, guilty_place.x);
    EXPECT_FLOAT_EQ(kit::world_position(guilty).y, guilty_place.y);
    EXPECT_TRUE(screen()->locked());
    kit::step_seconds(0.1);
    EXPECT_FALSE(screen()->locked());
  }
}

TEST_F(verdict_test, CaseSixShowsItsGlowsInTheSlotsAndEndsWithOneBesideTheSuspect) {
  build(6);
  to_arrest();
  arrest(suspect_side::left);
  kit::step_seconds(3.55);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(kit::shown(item(i)));
  for (int k = 1; k <= 3; ++k) {
    const std::vector<engine::node*> glows =
        kit::find_all(engine::format("case_6_Glow%d_evi.png", k));
    ASSERT_FALSE(glows.empty());
    engine::node* g = glows.back();  // the item made first takes the third's picture later
    EXPECT_TRUE(kit::shown(g));
    EXPECT_FLOAT_EQ(kit::world_position(g).x, slot_x[k - 1]);
    EXPECT_FLOAT_EQ(kit::world_position(g).y, slot_y);
  }

  kit::step_seconds(4.1);  // the verdict has run its 3 s and the stamp is in
  std::vector<engine::node*> shown_glows;
  for (int k = 1; k <= 3; ++k)
    for (engine::node* g : kit::find_all(engine::format("case_6_Glow%d_evi.png", k)))
      if (kit::shown(g)) shown_glows.push_back(g);
  ASSERT_EQ(shown_glows.size(), 1u);
  EXPECT_EQ(shown_glows[0]->picture(), "case_6_Glow3_evi.png");
  EXPECT_FLOAT_EQ(kit::world_position(shown_glows[0]).x, 745.46f);
  EXPECT_FLOAT_EQ(kit::world_position(shown_glows[0]).y, 466.80f);
  for (int i : {1, 2, 4, 5}) EXPECT_FALSE(kit::shown(item(i)));
  EXPECT_TRUE(kit::shown(kit::find("Guilty.png")));
  EXPECT_EQ(kit::find("Guilty.png")->opacity(), 255);
}

TEST_F(verdict_test, TheClosingStoryTellsItsSentenceInThePoliceOffice) {
  build(3);
  to_arrest();
  arrest(suspect_side::right);
  kit::step_seconds(7.8);
  platform::audio_engine& audio = platform::audio_engine::instance();
  const auto from = audio_mark();
  tap_node(kit::find("Guilty.png"));
  kit::step_frames(1);  // the story starts 0.01 s after the tap
  EXPECT_FALSE(audio.is_background_music_playing());
  EXPECT_EQ(effects_since(from), (strings{"ui_button.mp3", "cse_guilty.mp3"}));
  for (const char* gone : {"match_evidence_panel.png", "Jatto_fennick.png", "brask_dunmore.png",
                           "case_3_ev_1.png", "case_3_ev_4.png", "case_3_glow_evidence.png"})
    EXPECT_FALSE(kit::shown(kit::find(gone))) << gone;
  EXPECT_EQ(kit::find("killer.png"), nullptr);
  ASSERT_NE(kit::find("case_3_killer.png"), nullptr);
  EXPECT_EQ(kit::find("police_bg.png"), nullptr);

  kit::step_seconds(0.5);
  EXPECT_NE(kit::find("police_bg.png"), nullptr);
  kit::step_seconds(0.5);  // 1 s
  shell_test::expect_places({{"Panel_text.png", 512, 115},
                             {"tavin.png", 152.34f, 210.00f},
                             {"skip_button.png", 97.35f, 42.00f},
                             {"next_button.png", 935.66f, 42.00f}});
  // Skip and next stand there, but answer only once the story has cleared the lock.
  tap_node(kit::find("skip_button.png"));
  EXPECT_EQ(screen()->step_now(), step_code::closing_story);
  kit::step_seconds(1.0);  // 2 s
  shell_test::expect_places(
      {{"police.png", 116.28f, 321.60f}, {"case_3_killer.png", 845.52f, 625.20f}});
  kit::step_seconds(0.5);
  EXPECT_EQ(kit::find("case_3_killer.png")->opacity(), 255);

  // The typing: one sound a character, spaces too, then one tick that silences
  // every effect, before "md_goodjob.mp3".
  kit::step_seconds(1.1);  // 3.6 s
  const auto& log = audio.log();
  int dialog_sounds = 0;
  double last_dialog = 0, silenced = 0, good_job = 0;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].file == "cse_dialog1.mp3") {
      ++dialog_sounds;
      last_dialog = log[i].t;
    }
    if (log[i].call == "stop_all_effects") silenced = log[i].t;
    if (log[i].file == "md_goodjob.mp3") good_job = log[i].t;
  }
  const std::string sentence = "You did a good job catching the killer.";
  EXPECT_EQ(dialog_sounds, static_cast<int>(sentence.size()));
  EXPECT_GT(silenced, last_dialog);
  EXPECT_LT(silenced, good_job);
  EXPECT_GT(good_job, 0);
  auto* label = static_cast<engine::label*>(kit::find_kind("label")[0]);
  EXPECT_EQ(label->text(), sentence);
  for (int i = 0; i < label->letter_count(); ++i) {
    if (engine::node* letter = label->letter(i)) {
      EXPECT_EQ(letter->opacity(), 255) << i;
    }
  }
  EXPECT_EQ(label->opacity(), 0);

  // The music the story stopped comes back as the menu's.
  EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_FALSE(screen()->locked());
}

TEST_F(verdict_test, TheSentenceTypesInAboutOnePointTwoSeconds) {
  build(1);
  to_arrest();
  arrest(suspect_side::left);
  kit::step_seconds(7.8);
  tap_node(kit::find("Guilty.png"));
  kit::step_seconds(1.5);
  auto* label = static_cast<engine::label*>(kit::find_kind("label")[0]);
  EXPECT_EQ(label->letter(0)->opacity(), 0);
  kit::step_seconds(0.1);
  EXPECT_EQ(label->letter(0)->opacity(), 255);
  EXPECT_EQ(label->letter(label->letter_count() - 1)->opacity(), 0);
  kit::step_seconds(1.15);
  EXPECT_EQ(label->letter(label->letter_count() - 1)->opacity(), 255);
  // Case 1 keeps its killer picture.
  EXPECT_NE(kit::find("killer.png"), nullptr);
}

}  // namespace
