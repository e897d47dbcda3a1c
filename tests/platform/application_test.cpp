// The application base's single-instance rule, the surface setting and the log.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

using platform::application;

// Fills in the abstract application with empty hooks, so that objects can be made and destroyed
// just to watch what instance() returns. The surface setting and the log are shared by the whole
// process, so their tests put them back or clear them when done.
struct app : application {
  bool launch() override { return true; }
  void enter_background() override {}
  void enter_foreground() override {}
};

TEST(application_test, TheNewestLiveObjectIsTheInstance) {
  EXPECT_EQ(application::instance(), nullptr);
  auto first = std::make_unique<app>();
  EXPECT_EQ(application::instance(), first.get());

  // As an owner replaces its object: the new one is made before the old one dies.
  auto second = std::make_unique<app>();
  EXPECT_EQ(application::instance(), second.get());
  // The older object dies while the newer one is the instance; its destructor must not clear a
  // pointer that is no longer its own.
  first.reset();
  EXPECT_EQ(application::instance(), second.get());

  second.reset();
  EXPECT_EQ(application::instance(), nullptr);

  {
    // Being built is enough to become the instance; no owner has to register the object.
    app on_the_stack;
    EXPECT_EQ(application::instance(), &on_the_stack);
  }
  EXPECT_EQ(application::instance(), nullptr);
}

TEST(application_test, SurfaceAttributesAreKeptAsSet) {
  const platform::surface_attributes a{
      .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
  platform::set_surface_attributes(a);
  EXPECT_TRUE(platform::current_surface_attributes() == a);
  // Back to the defaults, so the values above do not reach later tests.
  platform::set_surface_attributes({});
}

TEST(log_test, LinesCarryTheLevelAndTagAndGoToTheErrorStream) {
  struct Case {
    platform::log_level level;
    const char* tag;
    const char* text;
    const char* line;
  };
  // The first case has an empty text and still gives the whole prefix with its trailing blank.
  const Case cases[] = {
      {platform::log_level::verbose, "ads", "", "V/ads: "},
      {platform::log_level::debug, "main", "start_hook", "D/main: start_hook"},
      {platform::log_level::info, "main", "two words", "I/main: two words"},
      {platform::log_level::warn, "x", "w", "W/x: w"},
      {platform::log_level::error, "x", "e", "E/x: e"},
  };
  platform::log_clear();
  std::ostringstream err;
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  std::string expected;
  for (const Case& c : cases) {
    platform::log_write(c.level, c.tag, c.text);
    expected += std::string(c.line) + "\n";
  }
  // The old buffer has to return before err is destroyed, or std::cerr would write through a
  // dangling pointer.
  std::cerr.rdbuf(old);

  EXPECT_EQ(err.str(), expected);
  // An ASSERT, because the loop indexes the log by the number of cases.
  ASSERT_EQ(platform::log_lines().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(platform::log_lines()[i], cases[i].line);
  }
  platform::log_clear();
  EXPECT_TRUE(platform::log_lines().empty());
}

}  // namespace
