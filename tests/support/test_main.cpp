// The main of every test program: each test runs on an engine context of its
// own, made before the test's fixture and dropped after it, with every game
// global at its start value. Whatever a test leaves behind (a scene, a timer, a
// backend, a stored value, a scripted random value) goes with its context.
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/progress.h"
#include "platform/engine/context.h"
#include "tests/support/test_kit.h"

namespace {

class context_per_test : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    kit::forget_script();
    device_ = std::make_unique<engine::context>(kit::test_device());
    reset_progress_globals();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    kit::forget_script();
    device_.reset();
  }

  std::unique_ptr<engine::context> device_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The listeners own what they are given.
  ::testing::UnitTest::GetInstance()->listeners().Append(new context_per_test);
  return RUN_ALL_TESTS();
}
