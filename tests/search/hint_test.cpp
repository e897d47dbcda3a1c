// Hints and the hint shop: spending a hint, the draw and its retries, the hand and
// the wobble, the release of the hint button, and buying hint packs with coins.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/particles.h"
#include "platform/engine/random.h"
#include "tests/search/search_kit.h"

namespace {

using search_kit::hint_area;
using search_kit::search_test;

class Hints : public search_test {
 protected:
  void tap_hint() { kit::tap(hint_area.x, hint_area.y); }
  // Scripts the next draw of an n-object scene to name object n.
  static void draw_next(int n) { engine::script_random({static_cast<std::uint32_t>(n - 1)}); }
  engine::node* hand() const { return kit::find("point.png"); }
  engine::node* shop() const { return kit::find("not_enough_hint.png"); }
};

TEST_F(Hints, AHintSpendsOneAndPointsAtTheDrawnObject) {
  start(1, 3);
  wait_for_panel();
  const int n = unfound()[2];
  const engine::vec2 o = object(n)->position();
  const engine::vec2 s = kit::find("CloseNormal.png")->position();
  draw_next(n);
  tap_hint();
  EXPECT_EQ(hint_store, 4);
  EXPECT_EQ(stored("hint_store"), 4);
  EXPECT_EQ(played("ho_help.mp3"), 1);
  engine::node* star = kit::find("star.png");
  ASSERT_NE(star, nullptr);
  EXPECT_FLOAT_EQ(star->scale(), 0);
  EXPECT_EQ(star->local_z(), 50);
  EXPECT_TRUE(near(star->position(), s));

  kit::step_frames(1);  // the draw
  EXPECT_NE(kit::find("Hint_4.png"), nullptr);
  EXPECT_EQ(object(n)->opacity(), case_1::object_code::hinted);
  EXPECT_EQ(hand()->opacity(), case_1::hand_code::pointing);
  EXPECT_TRUE(near(hand()->position(), {o.x, o.y + 40}));
  EXPECT_FALSE(hand()->visible());
  EXPECT_FLOAT_EQ(star->scale(), 0.2f);

  kit::step_frames(27);  // 0.45 s
  EXPECT_EQ(played("magic_wand_success.mp3"), 0);
  kit::step_frames(3);  // 0.5 s: the top of the hop, 30 above the straight line
  EXPECT_NEAR(star->position().x, s.x + (o.x - s.x) / 2, 1);
  EXPECT_NEAR(star->position().y, s.y + (o.y - s.y) / 2 + 30, 1);
  kit::step_frames(3);  // 0.55 s
  EXPECT_EQ(played("magic_wand_success.mp3"), 1);

  kit::step_frames(26);  // 0.98 s
  EXPECT_FALSE(hand()->visible());
  EXPECT_FLOAT_EQ(object(n)->rotation(), 0);
  kit::step_frames(1);  // 1 s: hand shown at the bob's low point, star at the object
  EXPECT_TRUE(hand()->visible());
  EXPECT_NEAR(hand()->position().y, o.y + 28, 0.01);
  EXPECT_TRUE(near(star->position(), o, 0.05f));
  kit::step_frames(6);  // 1.1 s: the wobble's first turn
  EXPECT_NEAR(object(n)->rotation(), -5, 0.01);
  kit::step_frames(12);  // 1.3 s
  EXPECT_FLOAT_EQ(star->scale(), 0);

  // The bob stays within 12 units of the hand's place.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 60; ++i) {
    kit::step_frames(1);
    low = std::min(low, hand()->position().y);
    high = std::max(high, hand()->position().y);
  }
  EXPECT_NEAR(low, o.y + 28, 0.5);
  EXPECT_NEAR(high, o.y + 52, 0.5);
}

TEST_F(Hints, ADrawThatIsNotEligibleIsRetriedOnTheNextFrame) {
  start(2, 2);
  wait_for_panel();
  const std::vector<int> u = unfound();
  int unlisted = 0;
  for (int n = 1; n <= row().object_count && !unlisted; ++n)
    if (icon(n)->opacity() == case_1::entry_code::unlisted) unlisted = n;
  engine::script_random({static_cast<std::uint32_t>(unlisted - 1),
                         static_cast<std::uint32_t>(u[0] - 1 + 17),  // 17 objects: object u[0]
                         static_cast<std::uint32_t>(u[1] - 1)});
  tap_hint();
  kit::step_frames(1);
  EXPECT_EQ(hand()->opacity(), case_1::hand_code::resting) << "an unlisted object is refused";
  kit::step_frames(1);
  EXPECT_EQ(object(u[0])->opacity(), case_1::object_code::hinted);
  const engine::vec2 o = object(u[0])->position();
  EXPECT_TRUE(near(hand()->position(), {o.x, o.y + 40}));
  EXPECT_EQ(object(u[1])->opacity(), case_1::object_code::plain);
}

TEST_F(Hints, TheDrawCoversEighteenObjectsOnlyInTheFirstSceneOfCaseOne) {
  struct Case {
    int case_no, scene;
    std::vector<std::uint32_t> fill;
    int pointed;  // the object that the draw 17 names
  };
  const Case cases[] = {{1, 1, {17, 0, 1, 2, 3}, 18}, {2, 3, {0, 1, 2, 3, 4}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.case_no) + "/" + std::to_string(c.scene));
    reset();
    start(c.case_no, c.scene);
    engine::script_random(c.fill);
    wait_for_panel();
    engine::script_random({17});
    tap_hint();
    kit::step_frames(1);
    EXPECT_EQ(object(c.pointed)->opacity(), case_1::object_code::hinted);
    const engine::vec2 o = object(c.pointed)->position();
    EXPECT_TRUE(near(hand()->position(), {o.x, o.y + 40}));
  }
}

// The find stops what runs on the object and the hand, so neither the wobble nor
// the hand ever starts; what runs on the layer and the star goes on.
TEST_F(Hints, AHintedObjectFoundInItsFirstSecondNeverWobblesNorShowsTheHand) {
  start(3, 1);
  engine::script_random({0, 1, 2, 3, 4});
  wait_for_panel();
  const engine::vec2 o = object(2)->position();
  draw_next(2);
  tap_hint();
  kit::step_frames(32);  // the hint's lock ends at 0.5 s
  tap_object(2);
  ASSERT_EQ(icon(2)->opacity(), case_1::entry_code::found);
  EXPECT_EQ(object(2)->opacity(), case_1::object_code::found_hinted);
  EXPECT_EQ(hand()->opacity(), case_1::hand_code::resting);
  for (int frame = 0; frame < 90; ++frame) {
    kit::step_frames(1);
    EXPECT_FALSE(hand()->visible());
    EXPECT_FLOAT_EQ(object(2)->rotation(), 0);
  }
  EXPECT_EQ(played("magic_wand_success.mp3"), 1);
  engine::node* star = kit::find("star.png");
  EXPECT_TRUE(near(star->position(), o, 0.05f));
  EXPECT_FLOAT_EQ(star->scale(), 0);
}

// A release of the hint button while the hand shows leaves it busy until the
// hinted object is found.
TEST_F(Hints, AReleaseWhileTheHandShowsKeepsTheHintButtonBusy) {
  start(4, 3);
  engine::script_random({0, 1, 2, 3, 4});
  wait_for_panel();
  tap_object(1);  // its release of the hint button comes at 1.9 s
  kit::step_frames(30);
  draw_next(2);
  tap_hint();  // 0.5 s: the hand shows from 1.5 s
  ASSERT_EQ(hint_store, 4);
  kit::step_seconds(1.5);
  ASSERT_TRUE(hand()->visible());
  tap_hint();
  EXPECT_EQ(hint_store, 4);
  kit::step_seconds(5);
  tap_hint();
  EXPECT_EQ(hint_store, 4);
  tap_object(2);
  ASSERT_EQ(icon(2)->opacity(), case_1::entry_code::found);
  kit::step_seconds(2);
  tap_hint();
  EXPECT_EQ(hint_store, 3);
}

// A hint is taken only when some listed, unfound object has no hint on it yet.
TEST_F(Hints, AHintTapWithNothingToPointAtSpendsNothing) {
  start(1, 1);
  tap_hint();  // before the first entry is listed
  EXPECT_EQ(hint_store, 5);
  EXPECT_EQ(played("ho_help.mp3"), 0);
  EXPECT_EQ(kit::find("star.png"), nullptr);
  wait_for_panel();
  tap_hint();
  EXPECT_EQ(hint_store, 4) << "the button was not left busy";
}

TEST_F(Hints, WhenEveryLeftObjectIsHintedAFurtherHintSpendsNothing) {
  start(1, 2);
  wait_for_panel();
  find_until(7);
  std::vector<int> u = unfound();
  ASSERT_EQ(u.size(), 3u);
  // The clue object locks longer; keep it for last.
  auto not_clue = [&](const std::vector<int>& v) { return v[0] == 11 ? v[1] : v[0]; };
  const int eighth = not_clue(u);
  tap_object(eighth);
  u = unfound();
  ASSERT_EQ(u.size(), 2u);
  const int b = not_clue(u);
  const int a = b == u[0] ? u[1] : u[0];
  const engine::vec2 place_a = object(a)->position(), place_b = object(b)->position();

  // A hint in the second after the find: the find's release of the hint button
  // comes while the hand is still hidden, so a second hint can follow.
  kit::step_frames(59);
  draw_next(a);
  tap_hint();  // 1.0 s
  kit::step_frames(56);
  draw_next(b);
  tap_hint();  // 1.95 s
  EXPECT_EQ(hint_store, 3);
  kit::step_frames(1);
  EXPECT_EQ(object(a)->opacity(), case_1::object_code::hinted);
  EXPECT_EQ(object(b)->opacity(), case_1::object_code::hinted);

  // Finding b puts the hand away; 1.9 s later the button is free, but a is hinted.
  kit::step_frames(31);
  tap_object(b);
  ASSERT_EQ(icon(b)->opacity(), case_1::entry_code::found);
  EXPECT_FALSE(hand()->visible());
  kit::step_seconds(2);
  // Each hint flew its own star, which stays at its object at scale 0.
  const std::vector<engine::node*> stars = kit::find_all("star.png");
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_TRUE(near(stars[0]->position(), place_a, 0.05f));
  EXPECT_TRUE(near(stars[1]->position(), place_b, 0.05f));
  for (const engine::node* star : stars) EXPECT_FLOAT_EQ(star->scale(), 0);
  tap_hint();
  EXPECT_EQ(hint_store, 3);
  EXPECT_EQ(played("ho_help.mp3"), 2);
  tap_object(a);
  EXPECT_EQ(icon(a)->opacity(), case_1::entry_code::found) << "the last object is still found";
}

TEST_F(Hints, FindingTheHintedObjectFreesTheHintButtonAfterItsLock) {
  struct Case {
    const char* name;
    int case_no, scene, object;
    int free_after_frames;  // 1.9 s, or 3.5 s after a clue object
  };
  const Case cases[] = {{"ordinary object", 3, 4, 2, 114}, {"clue object", 3, 4, 11, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(c.case_no, c.scene);
    engine::script_random({static_cast<std::uint32_t>(c.object - 1), 0, 1, 2, 3});
    wait_for_panel();
    draw_next(c.object);
    tap_hint();
    kit::step_seconds(1.1);
    ASSERT_TRUE(hand()->visible());
    // While the hand shows, the button stays busy.
    tap_hint();
    EXPECT_EQ(hint_store, 4);

    tap_object(c.object);
    EXPECT_EQ(icon(c.object)->opacity(), case_1::entry_code::found);
    EXPECT_EQ(object(c.object)->opacity(), case_1::object_code::found_hinted);
    EXPECT_FALSE(hand()->visible());
    EXPECT_EQ(hand()->opacity(), case_1::hand_code::resting);
    EXPECT_TRUE(near(hand()->position(), {2000, 2000}));
    EXPECT_FLOAT_EQ(object(c.object)->rotation(), 0) << "the wobble ends";

    // The find's later release restarts the earlier 1.8 s one.
    // Taps come before the timers of their frame.
    kit::step_frames(c.free_after_frames - 4);
    tap_hint();
    EXPECT_EQ(hint_store, 4);
    kit::step_frames(3);
    tap_hint();
    EXPECT_EQ(hint_store, 3);
  }
}

TEST_F(Hints, OneLastHintIsSpentWithoutOpeningTheShopOnTheSameTap) {
  platform::settings_store::instance()->set_integer("hint_store", 1);
  start(4, 1);
  wait_for_panel();
  tap_hint();
  EXPECT_EQ(hint_store, 0);
  kit::step_frames(1);
  EXPECT_NE(kit::find("Hint_0.png"), nullptr);
  EXPECT_EQ(hand()->opacity(), case_1::hand_code::pointing) << "it points at an object";
  kit::step_seconds(0.6);
  EXPECT_TRUE(near(shop()->position(), {512, 1884}));
  EXPECT_EQ(played("ho_clue.mp3"), 0);
}

TEST_F(Hints, TheShopSellsFiveOrTenHintsForFiveOrSevenHundredCoins) {
  struct Case {
    const char* name;
    int coins;
    engine::vec2 button;
    int hints_after, coins_after;
    bool second_tap;  // on the ten-hint button while the shop slides out
  };
  const Case cases[] = {
      {"499 coins, five", 499, search_kit::buy_five_place, 0, 499, false},
      {"500 coins, five", 500, search_kit::buy_five_place, 5, 0, false},
      {"699 coins, ten", 699, search_kit::buy_ten_place, 0, 699, false},
      {"700 coins, ten", 700, search_kit::buy_ten_place, 10, 0, false},
      {"1200 coins, five, then ten", 1200, search_kit::buy_five_place, 5, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    platform::settings_store::instance()->set_integer("hint_store", 0);
    platform::settings_store::instance()->set_integer("coin_store", c.coins);
    start(1, 1);
    wait_for_panel();
    tap_hint();
    kit::step_frames(1);
    EXPECT_EQ(played("ho_clue.mp3"), 1);
    kit::step_seconds(0.6);
    ASSERT_TRUE(near(shop()->position(), {512, 384}));
    EXPECT_TRUE(near(kit::find("coin_price_1.png")->position(), search_kit::buy_five_place));
    EXPECT_TRUE(near(kit::find("coin_price_2.png")->position(), search_kit::buy_ten_place));
    EXPECT_TRUE(near(kit::find("close_button.png")->position(), search_kit::shop_close_place));

    kit::tap(c.button.x, c.button.y);
    if (c.second_tap) {
      kit::step_frames(5);
      kit::tap(search_kit::buy_ten_place.x, search_kit::buy_ten_place.y);
    }
    EXPECT_EQ(hint_store, c.hints_after);
    EXPECT_EQ(coin_store, c.coins_after);
    EXPECT_EQ(coin_text(), std::to_string(c.coins_after));
    kit::step_seconds(1.3);
    if (c.hints_after == 0) {
      // Too few coins: nothing at all, and the shop stays open.
      EXPECT_EQ(played("ho_clue.mp3"), 1);
      EXPECT_EQ(played("coin_collect.mp3"), 0);
      EXPECT_TRUE(near(shop()->position(), {512, 384}));
      continue;
    }
    EXPECT_EQ(stored("hint_store"), c.hints_after);
    EXPECT_EQ(stored("coin_store"), c.coins_after);
    EXPECT_NE(kit::find("Hint_" + std::to_string(c.hints_after) + ".png"), nullptr);
    EXPECT_EQ(played("ho_clue.mp3"), 2);
    EXPECT_EQ(played("coin_collect.mp3"), 1);
    EXPECT_TRUE(near(shop()->position(), {512, 1884}));
    EXPECT_TRUE(near(kit::find("close_button.png")->position(), {747.27f, 2012}));
    // The new hints can be used.
    tap_hint();
    EXPECT_EQ(hint_store, c.hints_after - 1);
  }
}

// A hint taken in the second before a find's release of the hint button leaves the
// button free while its hand shows. With no hints left the shop then opens, and its
// buttons must still answer once it has arrived, or the search could not go on.
TEST_F(Hints, AShopOpenedWhileAHandPointsStillAnswers) {
  struct Case {
    const char* name;
    engine::vec2 button;
    int hints_after, coins_after;
  };
  // The coins after include the first find's 25.
  const Case cases[] = {{"close", search_kit::shop_close_place, 0, 525},
                        {"buy five", search_kit::buy_five_place, 5, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    platform::settings_store::instance()->set_integer("hint_store", 1);
    platform::settings_store::instance()->set_integer("coin_store", 500);
    start(2, 3);
    engine::script_random({0, 1, 2, 3, 4});  // objects 1 to 5, no clue
    wait_for_panel();
    tap_object(1);
    kit::step_frames(59);
    draw_next(2);
    tap_hint();  // 1.0 s: the last hint
    ASSERT_EQ(hint_store, 0);
    kit::step_seconds(1.1);  // the find's release came at 1.9 s, the hand shows since 2.0 s
    ASSERT_TRUE(hand()->visible());
    tap_hint();
    kit::step_seconds(0.6);
    ASSERT_TRUE(near(shop()->position(), {512, 384}));

    kit::tap(c.button.x, c.button.y);
    EXPECT_EQ(hint_store, c.hints_after);
    EXPECT_EQ(coin_store, c.coins_after);
    kit::step_seconds(1.4);
    EXPECT_TRUE(near(shop()->position(), {512, 1884}));
    // Play goes on; the hand still points, so the hint button waits for its object.
    tap_object(3);
    EXPECT_EQ(icon(3)->opacity(), case_1::entry_code::found);
    kit::step_seconds(2);
    tap_hint();
    EXPECT_EQ(hint_store, c.hints_after);
    EXPECT_TRUE(near(shop()->position(), {512, 1884}));
    tap_object(2);
    EXPECT_EQ(icon(2)->opacity(), case_1::entry_code::found);
    EXPECT_FALSE(hand()->visible());
  }
}

TEST_F(Hints, WhileTheShopIsOpenGameTapsAreIgnoredUntilItCloses) {
  platform::settings_store::instance()->set_integer("hint_store", 0);
  start(6, 1);
  wait_for_panel();
  const std::vector<int> u = unfound();
  tap_object(u[0]);
  kit::step_seconds(0.2);
  tap_hint();  // opens the shop and holds the lock the find would release at 1.9 s
  kit::step_seconds(2.5);
  tap_object(u[1]);
  EXPECT_EQ(icon(u[1])->opacity(), case_1::entry_code::listed);
  wrong_taps(empty_point(400));
  EXPECT_EQ(played("bns_timeend.mp3"), 0);

  kit::tap(search_kit::shop_close_place.x, search_kit::shop_close_place.y);
  kit::step_frames(1);
  EXPECT_EQ(played("ho_clue.mp3"), 2);
  kit::step_seconds(0.6);
  EXPECT_TRUE(near(shop()->position(), {512, 1884}));
  kit::step_frames(19);
  tap_object(u[1]);  // 0.95 s after the close
  EXPECT_EQ(icon(u[1])->opacity(), case_1::entry_code::listed);
  kit::step_frames(3);
  tap_object(u[1]);  // just after 1 s
  EXPECT_EQ(icon(u[1])->opacity(), case_1::entry_code::found);
  // Closed at 0 hints, the shop opens again.
  kit::step_seconds(2);
  tap_hint();
  kit::step_seconds(0.6);
  EXPECT_TRUE(near(shop()->position(), {512, 384}));
}

// Each hint's particles fly with the star and stop emitting where the flight ends,
// at scale 0, so no invisible emitter runs on for the rest of the search.
TEST_F(Hints, AHintsParticlesStopEmittingWhenTheirFlightEnds) {
  start(1, 3);
  wait_for_panel();
  const int n = unfound()[0];
  draw_next(n);
  tap_hint();
  auto* particles = dynamic_cast<engine::particle_system*>(kit::find("Move_Particle.plist"));
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE(particles->is_active());
  kit::step_frames(1 + 60 + 17);  // the draw, the 1 s flight, most of the 0.3 s shrink
  EXPECT_TRUE(particles->is_active()) << "still flying";
  kit::step_frames(2);
  EXPECT_FLOAT_EQ(particles->scale(), 0);
  EXPECT_FALSE(particles->is_active());
}

}  // namespace
