// The suspect screen's frame: its build for the case being closed, the intro
// motion, Back, the failure exit, and the screen with no case to close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/settings_store.h"
#include "tests/shell/play_layer.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using shell_test::ad_methods;
using shell_test::children_of;
using strings = std::vector<std::string>;

using frame_test = suspect_test;

// The exact lists compared here fix order as well as content, so an extra audio or ad call fails
// the test as surely as a missing one.
TEST_F(frame_test, BuildClearsTheFailurePlaysItsMusicAndAsksForTheBanner) {
  // Raised beforehand so that the later check for false proves the build lowers it, not that it
  // was never set.
  evidence_fail = true;
  Device_Resosultion_Height = 1080;
  android::vorbelle_kivra::instance().set_banner_height_answer("90");
  platform::audio_engine& audio = platform::audio_engine::instance();
  // A track already playing keeps the banner helper from starting the menu's, which leaves just
  // the stop and the play in the log. The mark is taken after this call so that it isn't counted.
  audio.play_background_music("ho_bgm.mp3", true);
  const auto audio_from = audio.log().size();
  evidence_screen* s = build(1);
  ASSERT_NE(s, nullptr);

  EXPECT_FALSE(evidence_fail);
  EXPECT_EQ(shell_test::audio_calls(audio_from), (strings{"stop_music", "play_music"}));
  EXPECT_EQ(audio.music_file(), "Puzzle-Dreams.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
  EXPECT_TRUE(audio.log().back().loop);
  EXPECT_EQ(s->tag(), 400);
  // The banner's share of the height comes off the vertical scale: 90 of 1080 leaves about 0.917.
  EXPECT_FLOAT_EQ(s->scale_y(), 1.0f - 90.0f / 1080.0f);
  EXPECT_EQ(ad_methods(), (strings{"bannerHeight", "rectangleBannerHide", "bannerAdTop"}));
  EXPECT_EQ(s->step_now(), step_code::briefing);
  EXPECT_FALSE(s->locked());
}

// The banner helper asks first: with no music playing it starts the menu's at its
// volumes, and then the screen puts its own in its place.
TEST_F(frame_test, WithNoMusicPlayingTheBannerHelperStartsTheMenusBeforeTheScreensOwn) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  const auto audio_from = audio.log().size();
  build(1);
  EXPECT_EQ(shell_test::audio_calls(audio_from),
            (strings{"play_music", "set_music_volume", "set_effects_volume", "stop_music",
                     "play_music"}));
  const auto& log = audio.log();
  // Fatal on purpose: the entries up to audio_from + 4 are indexed below, and a shorter log would
  // be read past its end.
  ASSERT_GE(log.size(), audio_from + 5);
  EXPECT_EQ(log[audio_from].file, "Bubble-Gum-Puzzler.mp3");
  EXPECT_EQ(log[audio_from + 4].file, "Puzzle-Dreams.mp3");
  EXPECT_EQ(audio.music_file(), "Puzzle-Dreams.mp3");
  // Both volumes are set before the tracks are swapped and nothing sets them again, so the
  // helper's values carry over to the screen's own track.
  EXPECT_FLOAT_EQ(audio.music_volume(), 0.4f);
  EXPECT_FLOAT_EQ(audio.effects_volume(), 1.2f);
}

TEST_F(frame_test, MenuMusicReturnsWithinASecondOfStopping) {
  build(1);
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.stop_background_music();
  kit::step_seconds(1);
  EXPECT_EQ(audio.music_file(), "Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
}

// Tables A to C as the player sees them: every picture of the screen is the
// closing case's, and nothing of another case is made.
TEST_F(frame_test, EveryPictureIsTheClosingCasesOwn) {
  struct expected {
    int case_no;
    strings pictures;
  };
  // The first picture of each row doubles as the marker that the case is absent, so it must be a
  // portrait that no other case shows.
  const expected cases[] = {
      {1,
       {"Ashlan1.png", "ashlan_corriwell_details2.png", "ashlan_corriwell_details1.png",
        "Tobiah.png", "Tobiah_detail1.png", "Tobiah_detail2.png", "evidence1.png", "evidence5.png",
        "glow_evidence_1.png", "glow_evidence_3.png", "glow_evidence_1_thumb.png",
        "glow_evidence_3_thumb.png"}},
      {2,
       {"Rosamel_big.png", "rosamelle_details.png", "rosamelle_details2.png", "Mirabeth.png",
        "Mirabeth_info1.png", "Mirabeth_info2.png", "ev1.png", "ev5.png",
        "case_1_glow_evidence_1.png"}},
      {3,
       {"Jatto_fennick.png", "Jatto_fennick_details.png", "Jatto_fennick_Evi.png",
        "brask_dunmore.png", "Brask_dunmore_details.png", "Brask_dunmore_evi.png",
        "case_3_ev_1.png", "case_3_ev_5.png", "case_3_glow_evidence.png"}},
      {4,
       {"case_4_left_char.png", "wendric_oblasko_detail.png", "wendric_oblasko_match.png",
        "big_Falken_tillbury.png", "Falken_tillbury_details.png", "Falken_tillbury_matched.png",
        "case_4_evidence_1.png", "case_4_evidence_5.png", "case_4_glow_all_evidence.png"}},
      {5,
       {"Dravin_sorrent.png", "Dravin_sorrent_detail.png", "big_Dravin_matched.png",
        "Ostran_wellick.png", "Ostran_wellick_detail.png", "Ostran_wellick_matched.png",
        "case_5_evi1.png", "case_5_evi5.png", "case_5_Glow1_evi.png", "case_5_Glow3_evi.png"}},
      {6,
       {"tamsel.png", "Tamsel_pellard_Detail.png", "Tamsel_pellard_matched.png", "kestan.png",
        "Kestan_mornholt_detail.png", "Kestan_mornholt_matched.png", "case_6_evi1.png",
        "case_6_evi5.png", "case_6_Glow1_evi.png", "case_6_Glow3_evi.png"}},
  };
  for (const expected& c : cases) {
    SCOPED_TRACE(c.case_no);
    // Each round starts from a reset, because the absence checks below would otherwise be open to
    // pictures from the round before.
    kit::reset_all();
    evidence_screen* s = build(c.case_no);
    // Both pointers are dereferenced further down, so these two checks are fatal; a failure ends
    // the whole test, not just this case's round.
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->closing(), nullptr);
    EXPECT_EQ(s->closing()->case_number, c.case_no);
    for (const std::string& picture : c.pictures) EXPECT_NE(kit::find(picture), nullptr) << picture;
    // Another case's portraits are nowhere.
    for (const expected& other : cases) {
      if (other.case_no != c.case_no) {
        EXPECT_EQ(kit::find(other.pictures[0]), nullptr);
      }
    }
    // The five drop targets, then the fingerprint comparison's three, in every case.
    EXPECT_EQ(kit::find_all("CloseNormal.png").size(), 8u);
    EXPECT_EQ(kit::find_all("Arrest.png").size(), 2u);
    // The comparisons rest whatever the case.
    EXPECT_EQ(s->finger_state_now(), evidence_screen::finger_code::idle);
    // This is the state at rest and also the one in which the player picks a footprint, so by
    // itself it doesn't tell an unopened comparison from an open one.
    EXPECT_EQ(s->foot_state_now(), evidence_screen::foot_code::choose_thumbnail);
  }
}

TEST_F(frame_test, SuspectsBarAndItemsComeInAndTheBriefingAfterThem) {
  // Marked before the build so that sounds made during it count too.
  const auto from = audio_mark();
  build(1);
  engine::node* left = kit::find("Ashlan1.png");
  engine::node* right = kit::find("Tobiah.png");
  engine::node* bar = kit::find("match_evidence_panel.png");
  // Read before any time passes: the portraits start 1000 to either side of their places (x
  // -652.06 and 1750.87) and the bar 500 below its own (y -401.60).
  EXPECT_FLOAT_EQ(kit::world_position(left).x, 347.94f - 1000);
  EXPECT_FLOAT_EQ(kit::world_position(right).x, 750.87f + 1000);
  EXPECT_FLOAT_EQ(kit::world_position(bar).y, 98.40f - 500);
  EXPECT_EQ(item(1)->opacity(), 0);

  kit::step_seconds(0.3);
  EXPECT_EQ(effects_since(from), strings{"ui_popup.mp3"});
  kit::step_seconds(1.2);  // 1.5 s
  EXPECT_EQ(effects_since(from), (strings{"ui_popup.mp3", "cse_elements.mp3"}));
  shell_test::expect_places({{"Ashlan1.png", 347.94f, 331.20f},
                             {"Tobiah.png", 750.87f, 403.20f},
                             {"match_evidence_panel.png", 512, 98.40f}});
  kit::step_seconds(1.0);  // 2.5 s: the items stand in their slots, free
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FLOAT_EQ(kit::world_position(item(i)).x, slot_x[i - 1]);
    EXPECT_FLOAT_EQ(kit::world_position(item(i)).y, slot_y);
    // An item's opacity doubles as its pick state, so this checks that it can be picked as well as
    // seen.
    EXPECT_EQ(item(i)->opacity(), pick_code::free);
  }
  // At 2.5 s the briefing's button is still above the picture area, so the briefing can't be
  // answered before the items are in.
  EXPECT_GT(kit::world_position(kit::find("police_Start.png")).y, 1000);
  kit::step_seconds(0.1);  // 2.6 s
  // Just the latest sound is compared, which leaves open what else was played between 1.5 s and
  // 2.6 s.
  EXPECT_EQ(effects_since(from).back(), "mm_pinpop.mp3");
  kit::step_seconds(0.5);
  shell_test::expect_places(
      {{"police_pop1.png", 512, 384}, {"police_Start.png", 585.92f, 346.80f}});
}

TEST_F(frame_test, TheRightSuspectStandsLowerInCasesFiveAndSix) {
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    kit::reset_all();
    build(c);
    kit::step_seconds(1.5);
    // Lower on screen means a smaller y: cases 5 and 6 expect 403.20 - 50 = 353.20, while x is the
    // same in all six.
    const float drop = c >= 5 ? 50 : 0;
    EXPECT_FLOAT_EQ(kit::world_position(portrait(suspect_side::right)).y, 403.20f - drop);
    EXPECT_FLOAT_EQ(kit::world_position(portrait(suspect_side::right)).x, 750.87f);
  }
}

// Nothing opens the screen without a selector at 4; if something does, it shows
// its background and takes Back, and nothing else.
TEST_F(frame_test, WithNoCaseToCloseOnlyTheBackgroundAndBackRemain) {
  // One short of the 4 that selects a case for closing.
  CASE_2_OBJECT = 3;
  kit::run(scenes::evidence_screen());
  evidence_screen* s = kit::screen_as<evidence_screen>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->closing(), nullptr);
  // Fatal because the first child is read next; the count of one also shows that no hidden
  // pictures were made.
  ASSERT_EQ(s->children().size(), 1u);
  EXPECT_EQ(s->children()[0]->picture(), "jail_bg_bg.png");

  // Longer than the 3.1 s after which a normal build has its briefing in place, so the tap lands
  // where its start button would be.
  kit::step_seconds(4);
  kit::tap(585.92f, 346.80f);
  kit::step_seconds(8);
  // Called directly while closing() is null; the step, the saved settings and the selector must
  // all come through unchanged.
  s->glow_object(0);
  EXPECT_EQ(s->step_now(), step_code::briefing);
  EXPECT_TRUE(platform::settings_store::instance()->values().empty());
  EXPECT_EQ(CASE_2_OBJECT, 3);

  kit::key();
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(children_of<Exit_PopUp_Ad_View>(s).size(), 1u);
}

TEST_F(frame_test, LevelFailOpensThePopupThatRestartsTheScreen) {
  evidence_screen* s = build(2);
  ASSERT_NE(s, nullptr);
  // Lets the entrance and its sounds finish, so that the mark below catches only the failure's own
  // sound.
  kit::step_seconds(3.2);
  s->schedule_once(&evidence_screen::level_fail, 2.0f);
  const auto from = audio_mark();
  kit::step_seconds(2);

  EXPECT_TRUE(evidence_fail);
  // The pause has to be lifted by the restart, which is checked again at the end.
  EXPECT_TRUE(engine::director::instance().is_paused());
  ASSERT_EQ(children_of<lavel_fail>(s).size(), 1u);
  EXPECT_EQ(children_of<lavel_fail>(s)[0]->local_z(), 100);
  EXPECT_EQ(effects_since(from), strings{"cse_innocent.mp3"});
  // The suspect screen's music goes on under the popup.
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());

  shell_test::tap_on("reply_button.png");
  // From here the old screen is used only as an address to compare with, since the tap has put a
  // new one in its place.
  evidence_screen* again = kit::screen_as<evidence_screen>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, s);
  EXPECT_FALSE(evidence_fail);
  EXPECT_FALSE(engine::director::instance().is_paused());
}

TEST_F(frame_test, AnyKeyOpensOneExitPopup) {
  evidence_screen* s = build(1);
  ASSERT_NE(s, nullptr);
  kit::key();
  // The second key arrives with the popup already open and must neither add another nor raise
  // open_check to 2.
  kit::key();
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(children_of<Exit_PopUp_Ad_View>(s).size(), 1u);
  EXPECT_TRUE(engine::director::instance().is_paused());
  // Unlike the failure popup, which leaves the music running, this one silences it.
  EXPECT_FALSE(platform::audio_engine::instance().is_background_music_playing());
}

TEST_F(frame_test, KeysOpenNothingOverTheLevelFailedPopup) {
  evidence_screen* s = build(1);
  ASSERT_NE(s, nullptr);
  // Run at once rather than scheduled, so the popup is already up when the key arrives.
  s->level_fail(0);
  kit::key();
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(children_of<Exit_PopUp_Ad_View>(s).empty());
}

TEST_F(frame_test, TheFindSoundPlaysTheDrawnBonus) {
  evidence_screen* s = build(1);
  engine::script_random({7});  // 7 % 5 + 1 = 3: the third bonus sound
  const auto from = audio_mark();
  s->random_find_object_sound(0);
  // The third bonus sound is the file numbered 4, so the number in the name is not the number
  // drawn. The find sound has to come first.
  EXPECT_EQ(effects_since(from), (strings{"ho_find.mp3", "ho_bonus4.mp3"}));
}

}  // namespace
