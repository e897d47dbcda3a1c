// Taps and finds: the find sequence, coins and the found count, overlapping
// objects, the new-clue popup, wrong taps and the ten-second penalty, and the
// whole search of every scene up to the lab.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "tests/search/search_kit.h"

namespace {

using search_kit::search_test;

// Plays searches from start to hand-over by tapping scene points and stepping frames, then reads
// the effects back from stores, labels, sounds and node places. Stored counts are written before
// start, and random draws are scripted between start and wait_for_panel, because the panel's first
// five entries are drawn while it appears. A tap itself runs one frame, so step counts before a
// tap are often one short of the time meant. Tests that loop over separate searches call reset
// before each start, so that expected counts begin afresh.
class Finds : public search_test {};

TEST_F(Finds, AFindPlaysItsSoundsAndFliesTheObjectIntoItsEntry) {
  // The expected sounds follow 6 minus the draw modulo 5: a draw of 8 leaves 3 and gives
  // ho_bonus3, a draw of 6 leaves 1 and gives ho_bonus5.
  struct Case {
    std::uint32_t draw;
    const char* bonus;
  };
  const Case cases[] = {{0, "ho_bonus6.mp3"},
                        {6, "ho_bonus5.mp3"},
                        {2, "ho_bonus4.mp3"},
                        {8, "ho_bonus3.mp3"},
                        {4, "ho_bonus2.mp3"}};
  // One search serves all five cases, so particle and coin sounds pile up and are compared with
  // counts taken before each find. The bonus sounds can be compared with 0 and 1 because no two
  // cases share one.
  start(1, 4);
  wait_for_panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    const int n = unfound().front();
    engine::node* o = object(n);
    engine::node* entry = icon(n);
    // Kept from before the tap, as the place where the flying object must end once the entry
    // itself has been hidden.
    const engine::vec2 entry_place = entry->position();
    const std::size_t particles = kit::find_all("doneParticles.plist").size();
    // Scripted right before the tap, after the panel's own draws are done, so the value goes to
    // this find and not to an entry.
    engine::script_random({c.draw});
    tap_object(n);
    EXPECT_EQ(entry->opacity(), case_1::entry_code::found) << "at once";
    ASSERT_EQ(kit::find_all("doneParticles.plist").size(), particles + 1);
    EXPECT_EQ(kit::find_all("doneParticles.plist").back()->local_z(), 10);
    EXPECT_EQ(played(c.bonus), 0);

    kit::step_seconds(0.1);
    EXPECT_EQ(played(c.bonus), 1);
    EXPECT_EQ(platform::audio_engine::instance().effects_played().back(), c.bonus);
    const int collects = played("coin_collect.mp3");
    kit::step_seconds(0.75);  // 0.85 s
    EXPECT_EQ(played("coin_collect.mp3"), collects + 1);
    kit::step_seconds(0.2);  // 1.05 s
    EXPECT_TRUE(entry->visible());
    kit::step_seconds(0.1);  // 1.15 s
    EXPECT_FALSE(entry->visible());
    kit::step_seconds(0.2);  // 1.35 s
    EXPECT_FALSE(o->visible());
    EXPECT_FLOAT_EQ(o->scale(), 0);
    EXPECT_TRUE(near(o->position(), entry_place));
    // Brings the time since the tap to 3.65 s, past even the 3.5 s lock of a clue find, so the
    // next case's tap is taken whichever object was found.
    kit::step_seconds(2.3);
  }
}

// Coins and the count picture change together between 1.25 s and 1.35 s after the tap. Checking
// both sides of that moment catches an early arrival as well as a late one.
TEST_F(Finds, EachFindsCoinsAndFoundCountArriveOnePointThreeSecondsLater) {
  start(2, 4);
  wait_for_panel();
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("find " + std::to_string(k));
    std::vector<int> u = unfound();
    ASSERT_FALSE(u.empty());
    tap_object(u.front());
    kit::step_frames(75);  // 1.25 s
    EXPECT_EQ(coin_store, 25 * (k - 1));
    EXPECT_NE(kit::find("num_" + std::to_string(k - 1) + ".png"), nullptr);
    kit::step_frames(6);  // 1.35 s
    EXPECT_EQ(coin_store, 25 * k);
    EXPECT_EQ(stored("coin_store"), 25 * k);
    EXPECT_EQ(coin_text(), std::to_string(25 * k));
    EXPECT_NE(kit::find("num_" + std::to_string(k) + ".png"), nullptr);
    // Left out after the tenth find, since the scene gives way to the lab about 1.7 s after it.
    if (k < 10) kit::step_seconds(2.3);
  }
}

// Near the largest count the store keeps, a find's coins stop there instead of
// wrapping round to a negative count.
TEST_F(Finds, CoinsStopAtTheLargestCountTheStoreKeeps) {
  constexpr int most = std::numeric_limits<int>::max();
  struct Case {
    int coins_before;
    std::vector<int> after_each_find;
  };
  // From 30 below the limit, the first find's 25 coins still fit and leave 5 to spare. The second
  // would pass the limit by 20 and stops at it, and the third changes nothing.
  const Case cases[] = {
      {most - 30, {most - 5, most, most}},
      {most, {most, most}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins_before);
    reset();
    platform::settings_store::instance()->set_integer("coin_store", c.coins_before);
    start(2, 4);
    wait_for_panel();
    for (int coins : c.after_each_find) {
      tap_object(unfound().front());
      kit::step_seconds(1.35);
      EXPECT_EQ(coin_store, coins);
      EXPECT_EQ(stored("coin_store"), coins);
      EXPECT_EQ(coin_text(), std::to_string(coins));
      kit::step_seconds(2.3);
    }
  }
}

TEST_F(Finds, OfTwoOverlappingListedObjectsTheLowerNumberIsFound) {
  struct Case {
    const char* name;
    // Draws for the first five entries, each one less than the object it lists: {1, 6, 2, 3, 4}
    // lists 2, 7, 3, 4 and 5, while {6, 2, 3, 4, 5} lists 7, 3, 4, 5 and 6 and leaves 2 out.
    std::vector<std::uint32_t> fill;
    int found;
  };
  // Object 2 is made wide enough to cover object 7.
  const Case cases[] = {{"both listed", {1, 6, 2, 3, 4}, 2},
                        {"only the higher listed", {6, 2, 3, 4, 5}, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(1, 1, {{"c1_b1_ob2.png", {420, 100}}});
    engine::script_random(c.fill);
    wait_for_panel();
    // The middle of object 7 also lies inside the widened object 2, so this one tap hits both. The
    // found count of 1 shows that it does not find the pair.
    const engine::vec2 p = object(7)->position();
    kit::tap(p.x, p.y);
    EXPECT_EQ(found(), 1);
    EXPECT_EQ(icon(c.found)->opacity(), case_1::entry_code::found);
  }
}

TEST_F(Finds, ClueObjectsShowTheirPictureAndLockTheTapsForThreeAndAHalfSeconds) {
  struct Case {
    int case_no, scene;
    std::uint32_t draw;  // lists the object first
    int object;
    const char* clue;  // null: no clue
    engine::vec2 shown_at;
    const char* other_clue;  // stays parked
  };
  const Case cases[] = {
      {1, 1, 8, 9, "knife_big_clues.png", {521.92f, 351.6f}, "medal_big_clues.png"},
      {1, 1, 17, 18, "medal_big_clues.png", {516.51f, 364.8f}, "knife_big_clues.png"},
      {5, 3, 10, 11, "case_5_bg3_clue1.png", {521.92f, 351.6f}, nullptr},
      {1, 1, 10, 11, nullptr, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.case_no) + "/" + std::to_string(c.scene) + " object " +
                 std::to_string(c.object));
    reset();
    start(c.case_no, c.scene);
    // The object under test comes first and the other draws fill the panel with objects 2 to 5, so
    // it is sure to be listed when tapped.
    engine::script_random({c.draw, 1, 2, 3, 4});
    wait_for_panel();
    tap_object(c.object);
    ASSERT_EQ(icon(c.object)->opacity(), case_1::entry_code::found);
    engine::node* popup = kit::find("New_clue_pop.png");
    kit::step_seconds(0.65);
    EXPECT_EQ(played("ho_clue.mp3"), 0);
    kit::step_seconds(0.1);
    EXPECT_EQ(played("ho_clue.mp3"), c.clue ? 1 : 0);
    kit::step_seconds(0.4);  // 1.15 s
    if (c.clue) {
      EXPECT_TRUE(near(popup->position(), {512, 384}));
      EXPECT_TRUE(near(kit::find(c.clue)->position(), c.shown_at));
    } else {
      // The popup's parked place, 1500 above the screen centre at 384. Without a clue it must not
      // have moved.
      EXPECT_TRUE(near(popup->position(), {512, 1884}));
    }
    // A clue picture that has not been shown rests at its starting place. One that has been shown
    // ends elsewhere, 1500 above where it was shown: 351.6 becomes 1851.6 for the knife.
    if (c.other_clue) {
      EXPECT_TRUE(near(kit::find(c.other_clue)->position(), {512, 1900.8f}));
    }

    // An ordinary find locks the taps for 1.9 s, a clue find for 3.5 s.
    kit::step_seconds(0.85);  // 2.0 s
    const int other = unfound().front();
    tap_object(other);
    EXPECT_EQ(icon(other)->opacity(),
              c.clue ? case_1::entry_code::listed : case_1::entry_code::found);
    // In the case without a clue the second object has just been found, so there is no longer lock
    // left to test.
    if (!c.clue) continue;
    kit::step_seconds(1.5);  // 3.52 s
    EXPECT_TRUE(near(popup->position(), {512, 1884}));
    EXPECT_TRUE(near(kit::find(c.clue)->position(), {c.shown_at.x, c.shown_at.y + 1500}));
    tap_object(other);
    EXPECT_EQ(icon(other)->opacity(), case_1::entry_code::found);
  }
}

// Each step that locks the game taps holds them off for exactly its own time: a tap
// on a listed object anywhere inside the window does nothing, the first one after it
// finds the object. Taps come before the timers of their frame, so the frame in
// which the lock is cleared still refuses.
TEST_F(Finds, TapsInsideALockWindowDoNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> fill;  // the first five entries
    bool shop;                        // no hints and 500 coins: the hint button opens the shop
    engine::vec2 lock_tap;            // what starts the lock (a design point), or
    int lock_object;                  // the object whose find starts it
    // Counted at 60 frames a second: 1.9 s is 114, 3.5 s is 210, 1.3 s is 78 and 1 s is 60.
    int window_frames;
  };
  const Case cases[] = {
      {"an ordinary find", {0, 1, 2, 3, 4}, false, {}, 1, 114},
      {"a clue find", {10, 0, 1, 2, 3}, false, {}, 11, 210},
      {"a purchase", {0, 1, 2, 3, 4}, true, search_kit::buy_five_place, 0, 78},
      {"closing the shop", {0, 1, 2, 3, 4}, true, search_kit::shop_close_place, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    if (c.shop) {
      platform::settings_store::instance()->set_integer("hint_store", 0);
      platform::settings_store::instance()->set_integer("coin_store", 500);
    }
    start(2, 3);
    engine::script_random(c.fill);
    wait_for_panel();
    if (c.shop) {
      kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
      // Lets the shop finish sliding in, because its buttons are tapped at the places they have
      // only once it has arrived.
      kit::step_seconds(0.6);
      ASSERT_TRUE(near(kit::find("not_enough_hint.png")->position(), {512, 384}));
    }
    if (c.lock_object) {
      tap_object(c.lock_object);
      // In this test 253 is the opacity of an entry whose object is found, and 254 that of one
      // still listed.
      ASSERT_EQ(icon(c.lock_object)->opacity(), 253);
    } else {
      kit::tap(c.lock_tap.x, c.lock_tap.y);
    }
    // Read after the locking tap has run its frame, so the window is counted from that frame.
    const std::uint64_t locked = engine::director::instance().frame_count();
    // Must be an object that is listed and did not start the lock. Each fill holds draw 1, so
    // object 2 is listed in all four cases.
    const int other = c.lock_object == 2 ? 3 : 2;
    ASSERT_EQ(icon(other)->opacity(), 254);
    // Makes the tap fall exactly frames_after frames after the lock began; the one subtracted is
    // the frame the tap runs. The wait is worked out from the current frame, so calls must come in
    // rising order or the step would be negative.
    auto tap_at = [&](int frames_after) {
      const auto now = engine::director::instance().frame_count();
      kit::step_frames(static_cast<int>(locked + frames_after - 1 - now));
      tap_object(other);
    };
    // For a window of 114 these are frames 95, 113 and 114: well inside, the last full frame, and
    // the frame in which the lock is cleared.
    for (int inside : {c.window_frames * 5 / 6, c.window_frames - 1, c.window_frames}) {
      SCOPED_TRACE("frame " + std::to_string(inside) + " of the window");
      tap_at(inside);
      EXPECT_EQ(icon(other)->opacity(), 254) << "a tap inside the window";
    }
    tap_at(c.window_frames + 1);
    EXPECT_EQ(icon(other)->opacity(), 253) << "the first tap after it";
  }
}

TEST_F(Finds, ThreeWrongTapsWithinOnePointFiveSecondsCostTenSeconds) {
  struct Case {
    const char* name;
    // The first and third taps lie two gaps apart: 40 frames give 80, or 1.33 s, inside the 1.5 s
    // series; 50 give 100, or 1.67 s, outside it.
    int gap_frames;
    bool penalty;
  };
  const Case cases[] = {
      {"one frame apart", 1, true}, {"0.67 s apart", 40, true}, {"0.83 s apart", 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(3, 3);
    kit::step_seconds(10.2);
    const engine::vec2 p = empty_point(400);
    for (int i = 0; i < 3; ++i) {
      if (i > 0) kit::step_frames(c.gap_frames - 1);
      kit::tap(p.x, p.y);
    }
    EXPECT_EQ(played("bns_timeend.mp3"), c.penalty ? 1 : 0);
    // Read before the deduction appears, because a penalty reaches the shown clock only at the
    // next tick.
    const int shown = seconds_shown();
    // After a penalty the clock restarts 1 s after the tap and ticks 1 s later.
    kit::step_frames(117);  // 1.95 s
    if (c.penalty) {
      EXPECT_EQ(seconds_shown(), shown);
    }
    kit::step_frames(6);  // 2.05 s
    // A penalty costs its ten seconds plus the one tick since the restart. Without one the clock
    // was never held, and two ordinary ticks fall in these 123 frames.
    EXPECT_EQ(seconds_shown(), c.penalty ? shown - 11 : shown - 2);
  }
}

TEST_F(Finds, OnlyTapsBetweenTheObjectPanelAndTheTopBarAreWrong) {
  struct Case {
    float y;
    bool counts;
  };
  // Both edges belong to the band: heights 140 and 690 count, and one unit beyond either does not.
  // The penalty sound is the measure, so each height gets a whole series of taps.
  for (Case c : {Case{139, false}, Case{140, true}, Case{690, true}, Case{691, false}}) {
    SCOPED_TRACE(c.y);
    reset();
    start(1, 1);
    wait_for_panel();
    const engine::vec2 p = empty_point(c.y);
    wrong_taps(p);
    EXPECT_EQ(played("bns_timeend.mp3"), c.counts ? 1 : 0);
  }
}

TEST_F(Finds, ATapOnAnUnlistedObjectIsAWrongTap) {
  start(2, 1);
  wait_for_panel();
  int unlisted = 0;
  for (int n = 1; n <= row().object_count && !unlisted; ++n) {
    const float y = object(n)->position().y;
    // Stays ten units inside the band from 140 to 690 in which wrong taps count; an object outside
    // it could not bring on the penalty.
    if (icon(n)->opacity() == case_1::entry_code::unlisted && y > 150 && y < 680) unlisted = n;
  }
  ASSERT_NE(unlisted, 0);
  for (int i = 0; i < 3; ++i) tap_object(unlisted);
  EXPECT_EQ(icon(unlisted)->opacity(), case_1::entry_code::unlisted);
  EXPECT_EQ(found(), 0);
  EXPECT_EQ(played("bns_timeend.mp3"), 1);
}

TEST_F(Finds, ThePenaltyLabelFliesToTheSecondsWhichBlinkThreeTimes) {
  start(1, 2);
  kit::step_seconds(5.5);
  const engine::vec2 p = empty_point(300);
  wrong_taps(p);
  engine::label* penalty = label_at(p);
  ASSERT_NE(penalty, nullptr);
  EXPECT_EQ(penalty->text(), "-10");
  EXPECT_TRUE(penalty->visible());
  // Looked up while the penalty label is still at the tap point. Later both labels share this
  // place, and a search by position could return either.
  engine::label* seconds = label_at({93.75f, 19.2f});
  int dims = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const int before = seconds->opacity();
    kit::step_frames(1);
    // Counts only the frame in which the label leaves full opacity, so a fade spread over several
    // frames still adds one.
    dims += before == 255 && seconds->opacity() < 255;
  }
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(seconds->opacity(), 255);
  EXPECT_FALSE(penalty->visible());
  EXPECT_TRUE(near(penalty->position(), seconds->position()));
}

// A hint tap releases the lock after 0.5 s, so a second find can follow the first
// within its 1.3 s; each still gets its coins, found-count picture and refill.
TEST_F(Finds, TwoFindsHalfASecondApartEachGetTheirCoinsPictureAndRefill) {
  start(1, 2);
  wait_for_panel();
  const std::vector<int> u = unfound();
  const int a = u[0], b = u[1];
  // The places are noted now because the found entries leave them, and the refills are later
  // looked for at the same spots.
  const engine::vec2 slot_a = icon(a)->position(), slot_b = icon(b)->position();
  tap_object(a);
  kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
  ASSERT_EQ(hint_store, 4);
  kit::step_frames(30);
  tap_object(b);
  ASSERT_EQ(icon(b)->opacity(), case_1::entry_code::found) << "found 0.5 s after the hint tap";

  kit::step_seconds(1.35);
  EXPECT_EQ(coin_store, 50);
  EXPECT_EQ(stored("coin_store"), 50);
  EXPECT_NE(kit::find("num_2.png"), nullptr);
  EXPECT_NE(entry_at(slot_a), 0);
  EXPECT_NE(entry_at(slot_b), 0);
  // Five first entries and one refill for each of the two finds make 7 listed, of which 5 are
  // still to be found. Two finds of ten fill the bar to 20.
  EXPECT_EQ(listed(), 7);
  EXPECT_EQ(unfound().size(), 5u);
  EXPECT_FLOAT_EQ(score_bar()->percentage(), 20);
}

TEST_F(Finds, TheTenthFindStopsTheClockAndHandsOverToTheLabAfterOnePointSevenSeconds) {
  start(1, 1);
  wait_for_panel();
  find_until(9);
  const std::vector<int> last = unfound();
  ASSERT_EQ(last.size(), 1u);
  tap_object(last.front());
  // Taken right at the find, so that any tick in the next 1.65 s would show as a difference.
  const std::string stopped = clock();
  kit::step_seconds(1.35);
  EXPECT_EQ(coin_store, 250) << "the tenth find's coins come before the hand-over";
  EXPECT_NE(kit::find("num_10.png"), nullptr);
  kit::step_seconds(0.3);  // 1.65 s
  EXPECT_EQ(clock(), stopped);
  EXPECT_NE(kit::screen_as<case_1>(), nullptr);
  kit::step_seconds(0.1);
  auto* lab = kit::screen_as<case_1_autopsy>();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->case_and_scene().current_case, 1);
  EXPECT_EQ(lab->case_and_scene().current_scene, 1);
  EXPECT_EQ(played("mg_end.mp3"), 0);
  EXPECT_EQ(platform::audio_engine::instance().music_file(), "Game-Menu.mp3");
}

TEST_F(Finds, EveryScenePlaysToItsTenthFindAndReachesTheLab) {
  for (const scene_entry& e : scene_catalogue) {
    SCOPED_TRACE("case " + std::to_string(e.case_no) + " scene " + std::to_string(e.scene));
    reset();
    start(e.case_no, e.scene);
    wait_for_panel();
    find_until(10);
    // The panel starts with five entries and refills add five more; the remaining finds bring no
    // new ones, so the total ends at ten.
    EXPECT_EQ(listed(), 10);
    kit::step_seconds(1.75);
    auto* lab = kit::screen_as<case_1_autopsy>();
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->case_and_scene().current_case, e.case_no);
    EXPECT_EQ(lab->case_and_scene().current_scene, e.scene);
    // Ten finds at 25 coins each, all paid before the scene is left.
    EXPECT_EQ(coin_store, 250);
    EXPECT_EQ(case_selector(e.case_no), e.scene) << "the selectors are left alone";
  }
}

}  // namespace
