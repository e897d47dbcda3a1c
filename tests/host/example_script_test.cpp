// The example scenario that ships in examples/: played as a new user plays it,
// it must still reach the lab and leave its shot, so that what it says stays true.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/png_file.h"
#include "tests/host/json_reader.h"
#include "tests/host/velkrin_run.h"

namespace {

// A folder of its own for the run: its data and the current folder the shot goes to.
class example_script_test : public hosttest::velkrin_test {};

const std::filesystem::path example = VELKRIN_SOURCE_DIR "/examples/first-search.txt";

TEST_F(example_script_test, TheFirstSearchExampleEndsInTheLabWithItsShot) {
  ASSERT_TRUE(std::filesystem::is_regular_file(example)) << example;
  hosttest::run_request request;
  request.args = {"--headless", "--data", data.string(), "--script", example.string()};
  request.cwd = work;
  const hosttest::run_result r = hosttest::run(request);
  ASSERT_EQ(r.exit_code, 0) << r.err;

  const std::vector<hostjson::value> dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 1u) << r.out;
  EXPECT_EQ(dumps.back()["scene"].str(), "case_1_autopsy") << "the ten finds did not all land";
  EXPECT_EQ(dumps.back()["store"]["coin_store"].number(), 250) << "25 coins a find";

  // The shot is the only file it leaves in the current folder, at the default frame.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"first-search.png"});
  const auto shot = host::read_png(work / "first-search.png");
  ASSERT_TRUE(shot.has_value()) << "no PNG written";
  EXPECT_EQ(shot->width, 1024);
  EXPECT_EQ(shot->height, 768);
}

}  // namespace
