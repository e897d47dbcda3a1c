// The random source: scripted values first, then a seeded sequence that repeats.
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using values = std::vector<std::uint32_t>;

values draw(int n) {
  values out;
  for (int i = 0; i < n; ++i) out.push_back(arc4random());
  return out;
}

class random_test : public ::testing::Test {
 protected:
  void TearDown() override { engine::seed_random(1); }
};

TEST_F(random_test, ASeedGivesTheSameSequenceEveryTime) {
  engine::seed_random(42);
  const values first = draw(100);
  engine::seed_random(42);
  EXPECT_EQ(draw(100), first);
  engine::seed_random(43);
  EXPECT_NE(draw(100), first);
}

TEST_F(random_test, TheSequenceIsTheSameOnEveryPlatform) {
  // The upper halves of splitmix64's first outputs from state 0, a published
  // reference sequence; a host on another machine must replay the same game.
  engine::seed_random(0);
  EXPECT_EQ(draw(3), (values{0xe220a839u, 0x6e789e6au, 0x06c45d18u}));
}

TEST_F(random_test, ScriptedValuesComeFirstThenTheSeededSequenceGoesOn) {
  engine::seed_random(7);
  const values seeded = draw(4);

  engine::seed_random(7);
  engine::script_random({5, 0, 0xffffffffu});
  EXPECT_EQ(draw(3), (values{5, 0, 0xffffffffu}));
  EXPECT_EQ(draw(4), seeded);

  // Scripting mid-sequence leaves the seeded sequence where it was.
  engine::seed_random(7);
  EXPECT_EQ(arc4random(), seeded[0]);
  engine::script_random({9});
  EXPECT_EQ(arc4random(), 9u);
  EXPECT_EQ(draw(3), (values{seeded[1], seeded[2], seeded[3]}));
}

TEST_F(random_test, ANewScriptOrSeedReplacesWhatIsLeftOfTheOld) {
  engine::seed_random(7);
  const values seeded = draw(2);

  engine::seed_random(7);
  engine::script_random({1, 2, 3});
  EXPECT_EQ(arc4random(), 1u);
  engine::script_random({8});
  EXPECT_EQ(draw(2), (values{8, seeded[0]}));

  engine::script_random({1, 2, 3});
  engine::seed_random(7);
  EXPECT_EQ(draw(2), seeded);
}

}  // namespace
