// The score bar and the stars: the time bonus of each find, the stored star fills,
// and the stars that fly in once their fill reaches 89.
#include <string>
#include <vector>

#include "tests/search/search_kit.h"

namespace {

using search_kit::search_test;

struct fills {
  int s1, s2, s3;
};

class Score : public search_test {
 protected:
  // Finds the lowest listed object that is not a clue (clue finds lock longer).
  void find_ordinary() {
    for (int n : unfound()) {
      if (clue_index(row(), n) >= 0) continue;
      tap_object(n);
      ASSERT_EQ(icon(n)->opacity(), case_1::entry_code::found);
      return;
    }
    FAIL() << "no ordinary object listed";
  }
  fills stored_fills() const {
    return {stored(star_fill_key(row().case_no, row().scene, 1)),
            stored(star_fill_key(row().case_no, row().scene, 2)),
            stored(star_fill_key(row().case_no, row().scene, 3))};
  }
  static int won_stars() { return static_cast<int>(kit::find_all("yello_star_.png").size()); }
};

void expect_fills(fills actual, fills expected) {
  EXPECT_EQ(actual.s1, expected.s1);
  EXPECT_EQ(actual.s2, expected.s2);
  EXPECT_EQ(actual.s3, expected.s3);
}

TEST_F(Score, TheTimeBonusFollowsTheTicksSinceThePreviousFind) {
  struct Case {
    int ticks;
    int bonus;
  };
  const Case cases[] = {{2, 10}, {10, 10}, {11, 7}, {16, 7}, {17, 5}, {20, 5}, {21, 3}, {40, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ticks) + " ticks");
    reset();
    start(2, 2);
    step_to_time(0.5);
    find_ordinary();
    // Ticks come at whole seconds; the first find's lock ends at 2.4 s.
    step_to_time(0.5 + c.ticks);
    find_ordinary();
    kit::step_seconds(0.6);
    EXPECT_FLOAT_EQ(score_bar()->percentage(), 10.0f + static_cast<float>(c.bonus));
  }
}

TEST_F(Score, TenQuickFindsStoreGrowingFillsAndWinAllThreeStars) {
  const fills expected[10] = {{33, 0, 0},     {66, 0, 0},     {99, 0, 0},     {100, 23, 0},
                              {100, 56, 0},   {100, 89, 0},   {100, 100, 13}, {100, 100, 46},
                              {100, 100, 79}, {100, 100, 100}};
  const int stars_won[10] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3};
  start(1, 1);
  wait_for_panel();
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("find " + std::to_string(k + 1));
    const std::vector<int> u = unfound();
    ASSERT_FALSE(u.empty());
    tap_object(u.front());
    expect_fills(stored_fills(), expected[k]);
    EXPECT_EQ(star_manage_1, expected[k].s1);
    EXPECT_EQ(star_manage_2, expected[k].s2);
    EXPECT_EQ(star_manage_3, expected[k].s3);
    kit::step_seconds(0.6);
    EXPECT_FLOAT_EQ(score_bar()->percentage(), 10.0f * static_cast<float>(k + 1));
    EXPECT_EQ(won_stars(), stars_won[k]);
    for (int i = 1; i <= 3; ++i) {
      const bool won = i <= stars_won[k];
      EXPECT_EQ(star_overlay(i)->visible(), !won) << "star " << i;
      EXPECT_EQ(star_bar(i)->visible(), won) << "star " << i;
      if (won) {
        EXPECT_FLOAT_EQ(star_bar(i)->percentage(), 100);
      }
    }
    if (k < 9) kit::step_seconds(3);
  }
}

TEST_F(Score, AWonStarGrowsInTheMiddleAndFliesToItsPlace) {
  start(3, 3);
  step_to_time(0.5);
  for (int k = 0; k < 3; ++k) {
    find_ordinary();
    if (k < 2) kit::step_seconds(2);
  }
  // The next 0.1 s tick of the star effect flies star 1 in.
  engine::node* star = nullptr;
  for (int i = 0; i < 6 && !star; ++i) {
    kit::step_frames(1);
    star = kit::find("yello_star_.png");
  }
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(near(star->position(), {512, 384}));
  EXPECT_FLOAT_EQ(star->scale(), 0);
  const double flown = now();
  kit::step_seconds(0.5);
  EXPECT_NEAR(star->scale(), 1, 0.01);
  kit::step_seconds(1.05);
  EXPECT_TRUE(near(star->position(), star_bar(1)->position(), 0.05f));
  EXPECT_FLOAT_EQ(star->scale(), 0);
  const std::vector<double> wand = played_at("magic_wand_success.mp3");
  ASSERT_EQ(wand.size(), 1u);
  EXPECT_NEAR(wand.front() - flown, 1.0, 0.02);
  engine::node* particles = kit::find("Move_Particle_2.plist");
  ASSERT_NE(particles, nullptr);
  EXPECT_FALSE(particles->visible());
  EXPECT_TRUE(near(particles->position(), star_bar(1)->position(), 0.05f));
}

// Eight finds, 21 ticks apart, fit in the three minutes: three points each.
TEST_F(Score, SlowFindsEarnThreePointsEach) {
  start(4, 2);
  wait_for_panel();
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE("find " + std::to_string(k));
    step_to_time(21.0 * k + 0.5);
    find_ordinary();
    const int score = 3 * k;
    expect_fills(stored_fills(), {static_cast<int>(static_cast<float>(score * 3.33)), 0, 0});
    kit::step_seconds(0.6);
    EXPECT_FLOAT_EQ(score_bar()->percentage(), static_cast<float>(score));
  }
  expect_fills(stored_fills(), {79, 0, 0});
  EXPECT_TRUE(star_overlay(1)->visible());
  EXPECT_EQ(won_stars(), 0);
}

TEST_F(Score, APenaltyBetweenTwoFindsLeavesTheSecondsBonusAlone) {
  start(5, 1);
  step_to_time(0.5);
  find_ordinary();
  step_to_time(3.2);
  wrong_taps(empty_point(380));
  ASSERT_EQ(played("bns_timeend.mp3"), 1);
  // The clock stood still for a second, so the tenth tick since the find comes at
  // 11.2 s; the ten seconds taken off the shown clock do not count.
  step_to_time(11.7);
  find_ordinary();
  kit::step_seconds(0.6);
  EXPECT_FLOAT_EQ(score_bar()->percentage(), 20);
}

TEST_F(Score, TheFillsGoToTheScenesOwnGlobalsAndKeys) {
  struct Case {
    int case_no, scene;
    const char* key_stem;  // the keys end in 1, 2 and 3
  };
  const Case cases[] = {{1, 1, "star_manage_"},
                        {1, 3, "star_3_manage_"},
                        {2, 1, "case_2_star_manage_"},
                        {4, 2, "case_4_star_2_manage_"},
                        {6, 4, "case_6_star_4_manage_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key_stem);
    reset();
    start(c.case_no, c.scene);
    wait_for_panel();
    find_ordinary();
    const std::string stem = c.key_stem;
    EXPECT_EQ(stored(stem + "1"), 33);
    EXPECT_EQ(stored(stem + "2"), 0);
    EXPECT_EQ(stored(stem + "3"), 0);
    EXPECT_EQ(star_fill(c.case_no, c.scene, 1), 33);
    if (c.case_no != 1 || c.scene != 1) {
      EXPECT_EQ(stored("star_manage_1"), -1) << "no other scene's fill is written";
    }
  }
}

TEST_F(Score, EveryFindOverwritesTheStoredFillsEvenWithLowerOnes) {
  platform::settings_store* store = platform::settings_store::instance();
  for (int s = 1; s <= 3; ++s) store->set_integer(star_fill_key(1, 3, s), 100);
  start(1, 3);
  wait_for_panel();
  find_ordinary();
  expect_fills(stored_fills(), {33, 0, 0});
}

// Once won, a star's bar that a later find sets below 100 is set back to 100 by the
// next tick of the star effect, without a second flight; the stored fill is the one
// the find left.
TEST_F(Score, AWonStarStaysFullWhenItsFillDropsBelowAHundred) {
  start(6, 2);
  const double times[] = {0.5, 4.5, 16.5};  // 10 + 10 + 7 = 27: star 1 is won
  for (double t : times) {
    step_to_time(t);
    find_ordinary();
  }
  EXPECT_EQ(stored_fills().s1, 89);
  kit::step_seconds(0.2);
  ASSERT_EQ(won_stars(), 1);
  step_to_time(37.5);  // 21 ticks later: 30, star 1 at 99.9
  find_ordinary();
  EXPECT_EQ(stored_fills().s1, 99);
  EXPECT_NEAR(star_bar(1)->percentage(), 99.9, 0.01);
  kit::step_seconds(0.1);
  EXPECT_FLOAT_EQ(star_bar(1)->percentage(), 100);
  EXPECT_EQ(won_stars(), 1);
}

}  // namespace
