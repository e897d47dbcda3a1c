// Progress's persistence: the one list of persisted values, saving, and the unlocks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/shell/progress.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace {

class persistence_test : public kit::engine_test {
 protected:
  // Dereferences the pointer from instance(); the tests compare handles with &store(), which gives
  // the same pointer back.
  static platform::settings_store& store() { return *platform::settings_store::instance(); }
};

TEST_F(persistence_test, TheListHoldsCoinsHintsAndEveryStarFillOnce) {
  const auto& values = persisted_values();
  // Two values for coins and hints plus 6 cases × 4 scenes × 3 stars, which is 72, make 74.
  ASSERT_EQ(values.size(), 74u);
  EXPECT_EQ(values[0].key, "coin_store");
  EXPECT_EQ(values[0].global, &coin_store);
  EXPECT_EQ(values[0].handle, &coin_store_default);
  EXPECT_EQ(values[0].start, 0);
  EXPECT_EQ(values[1].key, "hint_store");
  EXPECT_EQ(values[1].global, &hint_store);
  EXPECT_EQ(values[1].handle, &hint_store_default);
  EXPECT_EQ(values[1].start, 5);
  // Sets drop duplicates, so a key or a global listed twice would leave fewer than 74 entries.
  std::set<std::string> keys;
  std::set<const int*> globals;
  for (const persisted_value& v : values) {
    keys.insert(v.key);
    globals.insert(v.global);
  }
  EXPECT_EQ(keys.size(), 74u);
  EXPECT_EQ(globals.size(), 74u);
  EXPECT_EQ(values[2].key, "star_manage_1");
  EXPECT_EQ(values[2].global, &star_manage_1);
  // The star fills follow coins and hints from index 2 and run up to the last star of the last
  // scene of case 6 at index 73.
  EXPECT_EQ(values[73].key, "case_6_star_4_manage_3");
  EXPECT_EQ(values[73].handle, &case_6_progress_4_star_3_store);
}

TEST_F(persistence_test, LoadFlushesBeforeEachReadAndKeepsTheGlobalAsDefault) {
  store().set_integer("coin_store", 40);
  store().set_integer("case_3_star_2_manage_1", 77);
  hint_store = 7;  // no key: the global's own value stays
  const auto before = store().counts();
  load_progress();
  // The counts are compared as a difference because the store's counters are running totals; one
  // flush per listed value gives 74.
  EXPECT_EQ(store().counts().flushes - before.flushes, 74u);
  EXPECT_EQ(coin_store, 40);
  EXPECT_EQ(hint_store, 7);
  EXPECT_EQ(star_fill(3, 2, 1), 77);
  for (const persisted_value& v : persisted_values()) EXPECT_EQ(*v.handle, &store()) << v.key;
}

TEST_F(persistence_test, SavesWriteWithoutAFlushAlsoBeforeTheLaunchSetTheHandles) {
  // No load_progress comes before the saves, so they have to reach the store without relying on
  // handles that a load would have set.
  coin_store = 125;
  hint_store = 3;
  star_fill(2, 4, 1) = 10;
  star_fill(2, 4, 2) = 20;
  star_fill(2, 4, 3) = 30;
  const auto before = store().counts();
  save_coins();
  save_hints();
  save_star_fills(2, 4);
  save_star_fills(7, 1);  // no such case: nothing
  EXPECT_EQ(store().counts().flushes, before.flushes);
  // One write for coins, one for hints and three for the stars of case 2 scene 4 make five; the
  // call for case 7 adds none.
  EXPECT_EQ(store().counts().writes - before.writes, 5u);
  // The default passed to each read differs from the value expected, so a missing write cannot
  // pass for a stored one.
  EXPECT_EQ(store().get_integer("coin_store", 0), 125);
  EXPECT_EQ(store().get_integer("hint_store", 5), 3);
  EXPECT_EQ(store().get_integer("case_2_star_4_manage_1", 0), 10);
  EXPECT_EQ(store().get_integer("case_2_star_4_manage_3", 0), 30);
}

TEST_F(persistence_test, RereadsTakeTheStoredValueOrKeepTheGlobal) {
  coin_store = 60;
  // Nothing is stored under the key yet, so the reread answers the global's own 60. Once 900 is
  // stored, the same call returns it and also writes it to the global.
  EXPECT_EQ(reread_coins(), 60);
  store().set_integer("coin_store", 900);
  // Case 1 keys carry no case prefix: this one is case 1, scene 3, star 2, which is the cell read
  // after the reread.
  store().set_integer("star_3_manage_2", 44);
  EXPECT_EQ(reread_coins(), 900);
  EXPECT_EQ(coin_store, 900);
  reread_star_fills(1);
  EXPECT_EQ(star_fill(1, 3, 2), 44);
}

TEST_F(persistence_test, UnlockKeysByCaseAndScene) {
  struct Case {
    int case_no, scene;
    const char* scene_key;
    const char* case_key;
  };
  // Scene keys of case 1 are bare, while the other cases put their number in front: case 6 scene 4
  // gives case_6_level4.
  const Case cases[] = {
      {1, 2, "level2", ""},
      {1, 4, "level4", ""},
      {2, 3, "case_2_level3", "level_screen_lock_open2"},
      {6, 4, "case_6_level4", "level_screen_lock_open6"},
      {3, 1, "", "level_screen_lock_open3"},  // scene 1 is always open
      {0, 2, "", ""},
      {7, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.case_no << "/" << c.scene);
    EXPECT_EQ(scene_unlock_key(c.case_no, c.scene), c.scene_key);
    EXPECT_EQ(case_unlock_key(c.case_no), c.case_key);
  }
}

TEST_F(persistence_test, StoredUnlocksAreReadBackIntoTheirCaches) {
  store_scene_unlock(4, 3);
  store_case_unlock(5);
  // Taken after the two real unlocks, so the three calls that follow must leave the count exactly
  // here.
  const auto writes = store().counts().writes;
  store_scene_unlock(4, 1);  // always open: nothing to store
  store_case_unlock(1);
  store_case_unlock(9);
  EXPECT_EQ(store().counts().writes, writes);
  EXPECT_TRUE(store().get_bool("case_4_level3"));
  EXPECT_TRUE(store().get_bool("level_screen_lock_open5"));

  const auto flushes = store().counts().flushes;
  read_scene_unlocks(4);
  read_case_unlocks();
  // Scene 1 and case 1 need no stored unlock, so a case reads scenes 2 to 4, three flushes, and
  // the case list reads 2 to 6, five flushes.
  EXPECT_EQ(store().counts().flushes - flushes, 3u + 5u);
  EXPECT_FALSE(case_4_level_open[2]);
  // The caches are indexed by the scene or case number itself, not from zero, so slot 3 is scene
  // 3.
  EXPECT_TRUE(case_4_level_open[3]);
  EXPECT_FALSE(case_4_level_open[4]);
  EXPECT_EQ(case_4_level_lock[3], &store());
  // Scene 1 is not read, so its handle stays null, whereas case 6 below gets a handle although
  // nothing was stored for it.
  EXPECT_EQ(case_4_level_lock[1], nullptr);
  EXPECT_TRUE(level_screen_lock_open[5]);
  EXPECT_FALSE(level_screen_lock_open[2]);
  EXPECT_EQ(level_screen_lock[6], &store());
}

}  // namespace
