// The object panel: the first fill, the refills after finds 1 to 5, and the
// objects forced in at fixed found counts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "tests/search/search_kit.h"

namespace {

using search_kit::search_test;

constexpr engine::vec2 slots[5] = {{263, 45}, {384, 45}, {509, 45}, {627, 45}, {759, 45}};

class Panel : public search_test {};

TEST_F(Panel, FirstFillListsFiveDifferentObjectsLeftToRightOnePerFrame) {
  start(1, 1);
  // Draws of objects 7, 7 again (refused), 3, 16, 10 and 1.
  engine::script_random({6, 6, 2, 15, 9, 0});
  struct Step {
    int listed;  // after this frame
    int newest;  // the entry in slot `listed`
  };
  const Step steps[] = {{1, 7}, {1, 7}, {2, 3}, {3, 16}, {4, 10}, {5, 1}, {5, 1}};
  for (const Step& s : steps) {
    kit::step_frames(1);
    ASSERT_EQ(listed(), s.listed);
    const int n = entry_at(slots[s.listed - 1]);
    EXPECT_EQ(n, s.newest);
    EXPECT_TRUE(icon(n)->visible());
    // Placed without animation.
    EXPECT_EQ(icon(n)->running_action_count(), 0);
    EXPECT_FLOAT_EQ(icon(n)->rotation3d().x, 0);
  }
  kit::step_seconds(2);
  EXPECT_EQ(listed(), 5);
}

TEST_F(Panel, EachOfTheFirstFiveFindsRefillsItsSlotAfterOnePointThreeSeconds) {
  start(2, 2);
  wait_for_panel();
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("find " + std::to_string(k));
    std::vector<int> u = unfound();
    ASSERT_FALSE(u.empty());
    const int n = u.front();
    const engine::vec2 slot = icon(n)->position();
    tap_object(n);
    ASSERT_EQ(icon(n)->opacity(), case_1::entry_code::found);
    kit::step_frames(75);  // 1.25 s
    EXPECT_EQ(entry_at(slot), 0);
    kit::step_frames(6);  // 1.35 s
    const int refill = entry_at(slot);
    if (k <= 5) {
      ASSERT_NE(refill, 0);
      EXPECT_NE(refill, n);
      // It turns over once as it comes into view.
      EXPECT_NE(icon(refill)->rotation3d().x, 0);
    } else {
      EXPECT_EQ(refill, 0);
    }
    EXPECT_EQ(listed(), std::min(5 + k, 10));
    if (k < 10) kit::step_seconds(2.3);
  }
  EXPECT_TRUE(unfound().empty());
  EXPECT_EQ(found(), 10);
}

// Forced objects are listed by the refill that runs at their found count, unless
// they were listed before.
TEST_F(Panel, ForcedObjectsEnterAtTheirFoundCounts) {
  struct Case {
    const char* name;
    int case_no, scene;
    std::vector<std::uint32_t> fill;   // draws of the first fill
    std::vector<std::uint32_t> draws;  // the refill draw of finds 1..5
    std::vector<int> refills;          // the object each refill lists
  };
  const Case cases[] = {
      {"case 1 scene 1", 1, 1, {1, 2, 3, 4, 5}, {6, 0, 7, 0, 0}, {7, 1, 8, 9, 18}},
      {"case 1 scene 1, object 1 listed first",
       1,
       1,
       {0, 2, 3, 4, 5},
       {6, 9, 7, 0, 0},
       {7, 10, 8, 9, 18}},
      {"case 1 scene 1, objects 9 and 18 listed first",
       1,
       1,
       {8, 17, 3, 4, 5},
       {6, 0, 7, 10, 11},
       {7, 1, 8, 11, 12}},
      {"case 2 scene 3", 2, 3, {1, 2, 3, 4, 5}, {6, 7, 8, 0, 9}, {7, 8, 9, 11, 10}},
      {"case 2 scene 3, object 11 listed first",
       2,
       3,
       {10, 1, 2, 3, 4},
       {6, 7, 8, 12, 9},
       {7, 8, 9, 13, 10}},
      {"case 6 scene 4, object 9 drawn like any other",
       6,
       4,
       {8, 1, 2, 3, 4},
       {0, 5, 6, 7, 9},
       {1, 6, 7, 11, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(c.case_no, c.scene);
    engine::script_random(c.fill);
    wait_for_panel();
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE("find " + std::to_string(k + 1));
      const int n = entry_at(slots[k]) ? entry_at(slots[k]) : unfound().front();
      const engine::vec2 slot = icon(n)->position();
      // The find sound draws first, then the refill.
      engine::script_random({0, c.draws[k]});
      tap_object(n);
      kit::step_seconds(1.35);
      EXPECT_EQ(entry_at(slot), c.refills[k]);
      kit::step_seconds(2.3);
    }
  }
}

// A hint tap frees the taps after 0.5 s, so the fourth and fifth finds can come
// within one refill's wait; each refill still lists what its own found count calls
// for.
TEST_F(Panel, CloseFindsEachForceWhatTheirFoundCountCallsFor) {
  struct Case {
    const char* name;
    int case_no, scene;
    std::vector<std::uint32_t> fill, draws;  // the first fill, refills 1..3
    std::uint32_t fifth_draw;
    int fourth_refill, fifth_refill;
  };
  const Case cases[] = {
      {"case 1 scene 1", 1, 1, {1, 2, 3, 4, 5}, {6, 0, 7}, 0, 9, 18},
      {"case 2 scene 1", 2, 1, {0, 1, 2, 3, 4}, {6, 7, 8}, 12, 11, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    start(c.case_no, c.scene);
    engine::script_random(c.fill);
    wait_for_panel();
    for (std::uint32_t draw : c.draws) {
      engine::script_random({0, draw});
      find_and_wait(unfound().front());
    }
    const std::vector<int> u = unfound();
    ASSERT_EQ(u.size(), 5u);
    const engine::vec2 fourth_slot = icon(u[0])->position();
    const engine::vec2 fifth_slot = icon(u[1])->position();
    // Draws in time order: the hint, the two find sounds, the two refills.
    engine::script_random({static_cast<std::uint32_t>(u[2] - 1), 0, 0, 0, c.fifth_draw});
    tap_object(u[0]);
    const double fourth_at = now();
    kit::tap(search_kit::hint_area.x, search_kit::hint_area.y);
    ASSERT_EQ(hint_store, 4);
    kit::step_frames(30);
    tap_object(u[1]);
    ASSERT_EQ(icon(u[1])->opacity(), case_1::entry_code::found)
        << "found within the fourth find's wait";
    const double fifth_at = now();

    kit::step_seconds(fourth_at + 1.35 - now());
    EXPECT_EQ(entry_at(fourth_slot), c.fourth_refill);
    EXPECT_EQ(entry_at(fifth_slot), 0);
    kit::step_seconds(fifth_at + 1.35 - now());
    EXPECT_EQ(entry_at(fifth_slot), c.fifth_refill);
    EXPECT_EQ(listed(), 10);
  }
}

// A refill comes in turning over once about the horizontal axis in 0.5 s.
TEST_F(Panel, ARefillTurnsOverOnceInHalfASecond) {
  start(4, 2);
  wait_for_panel();
  const int n = unfound().front();
  const engine::vec2 slot = icon(n)->position();
  tap_object(n);
  int refill = 0;
  for (int i = 0; i < 2 * search_kit::frames_per_second && !refill; ++i) {
    kit::step_frames(1);
    refill = entry_at(slot);
  }
  ASSERT_NE(refill, 0);
  const engine::node* entry = icon(refill);
  kit::step_frames(15);
  EXPECT_GT(entry->rotation3d().x, 90);
  EXPECT_LT(entry->rotation3d().x, 270);
  kit::step_frames(15);
  EXPECT_EQ(entry->running_action_count(), 0);
  EXPECT_FLOAT_EQ(entry->rotation3d().x, 360);
  EXPECT_FLOAT_EQ(entry->rotation3d().y, 0);
  EXPECT_FLOAT_EQ(entry->rotation3d().z, 0);
  EXPECT_TRUE(near(entry->position(), slot));
}

// The first fill goes on one entry a frame, and the find gets its own refill.
TEST_F(Panel, FindDuringTheFirstFillLeavesTheFillWhole) {
  start(3, 1);
  engine::script_random({0, 1, 2, 3, 4});
  kit::step_frames(2);
  ASSERT_EQ(listed(), 2);
  tap_object(1);
  ASSERT_EQ(icon(1)->opacity(), case_1::entry_code::found);
  EXPECT_EQ(listed(), 3);
  kit::step_frames(2);
  EXPECT_EQ(listed(), 5);
  EXPECT_EQ(unfound(), (std::vector<int>{2, 3, 4, 5}));
  kit::step_seconds(1.4);
  EXPECT_EQ(listed(), 6);
  EXPECT_NE(entry_at(slots[0]), 0) << "the found slot is refilled";
  EXPECT_EQ(unfound().size(), 5u);
}

}  // namespace
