// The search screen's build: the scene from its catalogue row, the head-up display,
// the values it re-reads, and the keys and buttons that open the exit popup.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/director.h"
#include "tests/search/search_kit.h"

namespace {

using search_kit::search_test;

// Opens a case and scene with start() and looks up the resulting nodes by picture, place or
// drawing order. The build takes its input from global selectors and the settings store, so a test
// sets stored values before start(), and the loops that start a screen for each row call reset()
// first. Sounds and ad calls are checked through the logs of their services. Nothing moves by
// itself: the clock, slides and banner polling advance only when a test steps frames or seconds,
// and an open exit popup pauses the director.
class SearchBuild : public search_test {};

// Keeps only the method names, in the order of the calls, so tests can compare the newest ones or
// the whole list.
std::vector<std::string> ad_methods() {
  std::vector<std::string> out;
  for (const android::ad_call& c : android::vorbelle_kivra::instance().calls())
    out.push_back(c.method);
  return out;
}

TEST_F(SearchBuild, MakesTheScenesNodesFromItsCatalogueRow) {
  struct Case {
    int case_no, scene;
  };
  for (Case c : {Case{1, 1}, Case{1, 3}, Case{3, 2}, Case{4, 3}, Case{6, 4}}) {
    SCOPED_TRACE("case " + std::to_string(c.case_no) + " scene " + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    const scene_entry& e = row();

    engine::node* background = kit::find(e.background);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(near(background->position(), {512, 384}));
    // The first child is drawn first, so a background anywhere else in the list would cover the
    // nodes before it.
    EXPECT_EQ(kit::screen()->children().front().get(), background) << "drawn first";

    for (int n = 1; n <= e.object_count; ++n) {
      engine::node* entry = icon(n);
      engine::node* hidden = object(n);
      ASSERT_NE(entry, nullptr) << n;
      ASSERT_NE(hidden, nullptr) << n;
      EXPECT_FALSE(entry->visible());
      // Opacity doubles as the state of an entry or object, so these values are compared with the
      // named codes rather than with plain 255.
      EXPECT_EQ(entry->opacity(), case_1::entry_code::unlisted);
      // A parking place far off the screen: the entry is hidden by its flag and by its position
      // alike.
      EXPECT_TRUE(near(entry->position(), {2000, 2000}));
      EXPECT_FLOAT_EQ(entry->scale(), e.panel_scale);
      EXPECT_TRUE(hidden->visible());
      EXPECT_EQ(hidden->opacity(), case_1::object_code::plain);
      EXPECT_TRUE(near(hidden->position(), object_position(e, n)));
      EXPECT_FLOAT_EQ(hidden->scale(), object_scale(e, n));
    }
    // One past the last index must find nothing, which shows that the build stops at object_count
    // and makes no extra entry or object.
    EXPECT_EQ(kit::find(panel_picture(e, e.object_count + 1)), nullptr);
    EXPECT_EQ(kit::find(object_picture(e, e.object_count + 1)), nullptr);

    // Clue pictures wait visible, 1500 above the screen, all at the same point.
    for (const clue_entry& clue : e.clues) {
      engine::node* picture = kit::find(clue.picture);
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->visible());
      EXPECT_TRUE(near(picture->position(), {512, 1900.8f}));
    }
  }
}

TEST_F(SearchBuild, ObjectsDrawAboveThePanelAndItsEntries) {
  start(2, 1);
  const auto& children = kit::screen()->children();
  // The place in the child list stands for the drawing order, a higher index being drawn later and
  // so on top. A node that is not a direct child of the screen gives -1.
  auto index_of = [&](const engine::node* n) {
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].get() == n) return static_cast<int>(i);
    return -1;
  };
  const int panel = index_of(kit::find("panel.png"));
  EXPECT_LT(index_of(kit::find(row().background)), panel);
  for (int n = 1; n <= row().object_count; ++n) {
    EXPECT_LT(panel, index_of(icon(n)));
    // Comparing with the last entry is the strict check: an object added between two entries would
    // pass against the first one but fail here.
    EXPECT_LT(index_of(icon(row().object_count)), index_of(object(n)));
    EXPECT_LT(index_of(object(n)), index_of(kit::find("point.png"))) << "the hand is above";
  }
}

TEST_F(SearchBuild, HeadUpDisplayStartsAtItsPlaces) {
  start(4, 3);
  struct Case {
    const char* picture;
    engine::vec2 place;
    bool visible;
  };
  // Visible and on the screen are separate things here. The popups have their flag set but wait
  // out of sight: 1884 - 1500 gives 384, the middle height, and the close button comes down from
  // 2012.4 to 512.4. Only the hand and CloseNormal.png are really hidden.
  const Case cases[] = {
      {"Hint.png", {964.51f, 76.8f}, true},
      {"Hint_5.png", {965.41f, 43.2f}, true},
      {"SCore_panel.png", {512, 733.2f}, true},
      {"coin_total.png", {913.13f, 733.2f}, true},
      {"coin_plus.png", {984.34f, 733.2f}, true},
      {"level.png", {100.06f, 735.6f}, true},
      {"more.png", {200, 735.6f}, true},
      {"Star_prog_back.png", {470.54f, 748.8f}, true},
      {"panel.png", {512, 73.2f}, true},
      // Parked 1500 above their places until they slide in.
      {"New_clue_pop.png", {512, 1884}, true},
      {"not_enough_hint.png", {512, 1884}, true},
      {"coin_price_1.png", {385.8f, 1747.2f}, true},
      {"coin_price_2.png", {639.1f, 1747.2f}, true},
      {"close_button.png", {747.27f, 2012.4f}, true},
      {"point.png", {20000, 20000}, false},
      {"CloseNormal.png", {964.51f, 56.4f}, false},
      {"num_0.png", {517.41f, 123.6f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    engine::node* n = kit::find(c.picture);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(near(n->position(), c.place));
    EXPECT_EQ(n->visible(), c.visible);
    EXPECT_EQ(n->opacity(), 255);
  }
  EXPECT_FLOAT_EQ(kit::find("CloseNormal.png")->scale(), 1.8f);

  // The score bar lies in the score frame, empty; three dimmed stars show over
  // three hidden, empty star bars.
  engine::progress_timer* bar = score_bar();
  // The bar is a child of the frame, so {0, 36} counts from the frame's own origin and not from
  // the screen's.
  EXPECT_EQ(bar->parent(), kit::find("Star_prog_back.png"));
  EXPECT_TRUE(near(bar->position(), {0, 36}));
  EXPECT_FLOAT_EQ(bar->percentage(), 0);
  const engine::vec2 star_places[3] = {{403.83f, 730.8f}, {526.42f, 732}, {631.89f, 732}};
  // Stars are numbered from 1 but star_places from 0, hence the i - 1 below. Bar and overlay share
  // one place, so the overlay must be the visible one while the bar is still hidden.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(near(star_bar(i)->position(), star_places[i - 1]));
    EXPECT_FALSE(star_bar(i)->visible());
    EXPECT_FLOAT_EQ(star_bar(i)->percentage(), 0);
    EXPECT_TRUE(near(star_overlay(i)->position(), star_places[i - 1]));
    EXPECT_TRUE(star_overlay(i)->visible());
    EXPECT_FLOAT_EQ(star_overlay(i)->percentage(), 100);
    EXPECT_EQ(star_overlay(i)->opacity(), 150);
    // Filled from the left edge, placed by the top-left corner.
    EXPECT_TRUE(near(star_bar(i)->anchor(), {0, 1}));
    EXPECT_TRUE(near(star_bar(i)->midpoint(), {0, 1}));
    EXPECT_TRUE(near(star_bar(i)->bar_change_rate(), {1, 0}));
  }
}

TEST_F(SearchBuild, LabelsShowAFullClockAndAHiddenPenalty) {
  start();
  EXPECT_EQ(clock(), "02:00");
  struct Case {
    engine::vec2 place;
    const char* text;
    float font_size;
    engine::rgb colour;
    bool visible;
  };
  // The clock is three labels, minutes, colon and seconds, and each label is looked up by its
  // place, because the text is one of the things under test.
  const Case cases[] = {
      {{914.93f, 734.4f}, "0", 30, {255, 247, 220}, true},
      {{53.18f, 19.2f}, "02", 25, engine::white, true},
      {{73.01f, 21.6f}, ":", 20, engine::white, true},
      {{93.75f, 19.2f}, "00", 25, engine::white, true},
      {{512, 384}, "-10", 50, engine::white, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::label* l = label_at(c.place);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), c.text);
    EXPECT_EQ(l->font(), "arial.ttf");
    EXPECT_FLOAT_EQ(l->font_size(), c.font_size);
    EXPECT_EQ(l->colour(), c.colour);
    EXPECT_EQ(l->visible(), c.visible);
  }
  // Ties the table to the screen: a label added to the build without a row here makes the counts
  // differ.
  EXPECT_EQ(kit::find_kind("label").size(), std::size(cases));
}

// The order of adding is the order of drawing: the scene's own nodes first, then
// the head-up display, with the clue pictures over the new-clue popup.
TEST_F(SearchBuild, AddsEveryNodeInItsDrawingOrder) {
  start(1, 1);
  const scene_entry& e = row();
  // The list holds direct children only. The score bar is missing from it because it hangs under
  // Star_prog_back.png, while the six Star_.png entries are the three bars and their three
  // overlays.
  std::vector<std::string> expected = {e.background, "panel.png"};
  for (int n = 1; n <= e.object_count; ++n) expected.push_back(panel_picture(e, n));
  for (int n = 1; n <= e.object_count; ++n) expected.push_back(object_picture(e, n));
  const char* const head_up_display[] = {"Hint.png",
                                         "Hint_5.png",
                                         "SCore_panel.png",
                                         "coin_total.png",
                                         "coin_plus.png",
                                         "level.png",
                                         "more.png",
                                         "Star_prog_back.png",
                                         "Star_.png",
                                         "Star_.png",
                                         "Star_.png",
                                         "Star_.png",
                                         "Star_.png",
                                         "Star_.png",
                                         "label 0",
                                         "New_clue_pop.png",
                                         "knife_big_clues.png",
                                         "medal_big_clues.png",
                                         "point.png",
                                         "CloseNormal.png",
                                         "num_0.png",
                                         "not_enough_hint.png",
                                         "coin_price_1.png",
                                         "coin_price_2.png",
                                         "close_button.png",
                                         "label 02",
                                         "label :",
                                         "label 00",
                                         "label -10"};
  expected.insert(expected.end(), std::begin(head_up_display), std::end(head_up_display));

  std::vector<std::string> added;
  for (const auto& child : kit::screen()->children()) {
    // With the same z for every child, the order of adding alone decides what covers what. A child
    // with another z would make the list below say nothing about drawing.
    EXPECT_EQ(child->local_z(), 0);
    // Labels are told apart by their text, the other nodes by their picture. The cast relies on
    // the kind having been checked first.
    if (std::string_view(child->kind()) == "label")
      added.push_back("label " + static_cast<const engine::label*>(child.get())->text());
    else
      added.push_back(std::string(child->picture()));
  }
  EXPECT_EQ(added, expected);
}

TEST_F(SearchBuild, RereadsHintsAndCoinsFromTheStoreAndWritesNothing) {
  platform::settings_store* store = platform::settings_store::instance();
  store->set_integer("hint_store", 2);
  store->set_integer("coin_store", 1200);
  // Both globals start with values unlike the stored ones, so a build that kept them would show 5
  // and 40 instead of 2 and 1200.
  hint_store = 5;
  coin_store = 40;
  // Taken after the two set_integer calls above, so that only writes made by the build can change
  // the count.
  const auto writes = store->counts().writes;

  start();
  EXPECT_EQ(hint_store, 2);
  EXPECT_EQ(coin_store, 1200);
  EXPECT_EQ(coin_text(), "1200");
  EXPECT_EQ(store->counts().writes, writes);
  // The badge takes the count on the first frame.
  EXPECT_NE(kit::find("Hint_5.png"), nullptr);
  kit::step_frames(1);
  EXPECT_EQ(kit::find("Hint_5.png"), nullptr);
  EXPECT_NE(kit::find("Hint_2.png"), nullptr);
}

TEST_F(SearchBuild, ClearsEvidenceFailPlaysTheSearchMusicAndShowsTheTopBanner) {
  // Set to true beforehand, since a flag that was already false would prove nothing about the
  // build.
  evidence_fail = true;
  start();
  EXPECT_FALSE(evidence_fail);
  platform::audio_engine& audio = platform::audio_engine::instance();
  EXPECT_EQ(audio.music_file(), "ho_bgm.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
  // Starts false, so a missing log entry fails the check as well as an entry without looping.
  bool looped = false;
  for (const auto& e : audio.log())
    if (e.call == "play_music" && e.file == "ho_bgm.mp3") looped = e.loop;
  EXPECT_TRUE(looped);
  EXPECT_EQ(kit::screen()->tag(), 300);
  std::vector<std::string> calls = ad_methods();
  // The build's banner calls are the last two in the log; the check keeps size() - 2 from wrapping
  // round on a short list.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "rectangleBannerHide");
  EXPECT_EQ(calls.back(), "bannerAdTop");
}

TEST_F(SearchBuild, WithoutAChosenSceneThereIsNoScreen) {
  struct Case {
    int case_1, case_2;
  };
  // Zero, a value above the range and a negative one all count as no choice, and with selector 2
  // at zero too, createScene() returns null.
  for (Case c : {Case{0, 0}, Case{5, 0}, Case{-1, 0}}) {
    case_selector(1) = c.case_1;
    case_selector(2) = c.case_2;
    EXPECT_EQ(case_1::createScene(), nullptr) << c.case_1;
  }
  // A selector outside 1..4 is passed over.
  case_selector(1) = 5;
  case_selector(2) = 3;
  kit::run(case_1::createScene());
  // Selector 1 is skipped and selector 2 holds 3, so the screen is case 2, scene 3, and its
  // background shows which one was built.
  EXPECT_NE(kit::find("Case2_bg3.png"), nullptr);
}

TEST_F(SearchBuild, AnyKeyOpensOneExitPopupAndTheClockStandsStill) {
  start();
  kit::step_seconds(1.5);
  EXPECT_EQ(clock(), "02:59");
  kit::key();
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::director::instance().is_paused());
  EXPECT_EQ(kit::find_all("panel_exit.png").size(), 1u);
  // open_check is already 1, so this second key adds no panel.
  kit::key();
  EXPECT_EQ(kit::find_all("panel_exit.png").size(), 1u);
  // Three seconds would move a running clock on, so the unchanged reading shows that the paused
  // director holds it.
  kit::step_seconds(3);
  EXPECT_EQ(clock(), "02:59");
  int pauses = 0;
  for (const auto& e : platform::audio_engine::instance().log())
    pauses += e.call == "pause_all_effects" || e.call == "pause_music";
  // Counted over both keys: the effects and the music are paused by the first, and a second round
  // of pausing would raise the sum above 2.
  EXPECT_EQ(pauses, 2);
}

// Every key acts as Back, in the middle of a find's flight or with the hint shop
// open as much as in plain play.
TEST_F(SearchBuild, AnyKeyCodeOpensTheExitPopupWhateverIsGoingOn) {
  enum class during { play, find, shop };
  struct Case {
    const char* name;
    int key_code;
    during what;
  };
  const Case cases[] = {
      {"a letter in play", 29, during::play},
      {"enter during a find", 66, during::find},
      {"volume down with the shop open", 25, during::shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The empty hint count has to be in the store before start(), because the build reads
    // hint_store from there. It is what makes the later tap on the hint button bring up the shop.
    if (c.what == during::shop) platform::settings_store::instance()->set_integer("hint_store", 0);
    start(2, 4);
    wait_for_panel();
    if (c.what == during::find) {
      const int n = unfound().front();
      tap_object(n);
      // Long enough for the find to begin and short enough that it has not ended; the check below
      // proves that the key really arrives in mid-flight.
      kit::step_frames(20);
      ASSERT_GT(object(n)->running_action_count(), 0) << "still flying";
    }
    if (c.what == during::shop) {
      kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
      kit::step_seconds(0.6);
      ASSERT_TRUE(near(kit::find("not_enough_hint.png")->position(), {512, 384}));
    }
    // The release is only queued here and takes effect in the next frame, which is why one frame
    // is stepped before anything is checked.
    engine::director::instance().queue_key_release(c.key_code);
    kit::step_frames(1);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(engine::director::instance().is_paused());
    EXPECT_EQ(kit::find_all("panel_exit.png").size(), 1u);
    // The screen's own children lie at z 0, so 100 puts the popup over all of them, the open shop
    // included.
    EXPECT_EQ(kit::find("panel_exit.png")->parent()->local_z(), 100);
  }
}

// The build asks for the banner height once and then every second, so the screen
// sits below the top banner as soon as the ad service reports one.
TEST_F(SearchBuild, SqueezesBelowTheTopBannerAtOnceOrWhenTheHeightArrives) {
  struct Case {
    const char* name;
    bool known_at_build;
  };
  for (Case c : {Case{"known at the build", true}, Case{"reported later", false}}) {
    SCOPED_TRACE(c.name);
    reset();
    Device_Resosultion_Height = 1080;
    android::vorbelle_kivra& ads = android::vorbelle_kivra::instance();
    // An answer of "0" means that no height is known yet, and the screen keeps its full scale.
    ads.set_banner_height_answer(c.known_at_build ? "90" : "0");
    start(5, 1);
    // 1 - 90 / 1080 is about 0.917.
    const float squeezed = 1.0f - 90.0f / 1080.0f;
    engine::layer* search = kit::screen();
    EXPECT_FLOAT_EQ(search->scale_y(), c.known_at_build ? squeezed : 1.0f);
    ads.set_banner_height_answer("90");
    // Stops just short of the first repeated question at one second, so a height reported after
    // the build must not show yet; the next 0.2 seconds carry the time past it.
    kit::step_seconds(0.9);
    EXPECT_FLOAT_EQ(search->scale_y(), c.known_at_build ? squeezed : 1.0f);
    kit::step_seconds(0.2);
    EXPECT_FLOAT_EQ(search->scale_y(), squeezed) << "squeezed once only";
    // Two more seconds bring further answers of 90. If each one multiplied the scale again, it
    // would drop to about 0.84 after the second squeeze.
    kit::step_seconds(2);
    EXPECT_FLOAT_EQ(search->scale_y(), squeezed);
  }
}

TEST_F(SearchBuild, BackButtonPlaysItsSoundAndOpensTheExitPopupOnlyWhenNoneIsOpen) {
  struct Case {
    int open_before;
    std::size_t popups;
  };
  for (Case c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.open_before);
    reset();
    start();
    // Set by hand after the build, so in the second row no panel exists and a count of zero means
    // the button opened none.
    open_check = c.open_before;
    kit::tap(search_kit::back_place.x, search_kit::back_place.y);
    // The sound is expected in both rows: the button answers the touch even when it opens nothing.
    EXPECT_EQ(played("button_touch.mp3"), 1);
    EXPECT_EQ(kit::find_all("panel_exit.png").size(), c.popups);
    EXPECT_EQ(engine::director::instance().is_paused(), c.popups == 1);
  }
}

TEST_F(SearchBuild, MoreButtonOpensTheMoreAppsPage) {
  start();
  // The build has logged banner calls of its own; clearing them lets the whole list be compared
  // with the single call that the button makes.
  android::vorbelle_kivra::instance().clear_calls();
  kit::tap(search_kit::more_place.x, search_kit::more_place.y);
  EXPECT_EQ(played("button_touch.mp3"), 1);
  EXPECT_EQ(ad_methods(), std::vector<std::string>{"moreApps"});
  EXPECT_FALSE(engine::director::instance().is_paused());
}

}  // namespace
