// Runs the velkrin program in a temporary folder of its own, as a person or a
// driving program would, and hands back what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/json_reader.h"

namespace hosttest {

std::filesystem::path velkrin_binary();

struct run_result {
  int exit_code = -1;
  std::string out, err;
  std::vector<std::string> out_lines() const;
  // Every line of the output read as JSON (a line that is not JSON fails the test).
  std::vector<hostjson::value> dumps() const;
};

struct run_request {
  std::vector<std::string> args;
  std::string input;                                                    // standard input
  std::filesystem::path cwd;                                            // where it runs
  std::vector<std::pair<std::string, std::optional<std::string>>> env;  // nullopt: unset
  std::size_t address_space = 0;  // bytes the program may map; 0: no limit
  // Bytes a file the program writes may grow to (ulimit -f); nothing: no limit.
  std::optional<std::size_t> file_size;
  // Where a live run's error stream goes (empty: nowhere).
  std::filesystem::path error_file;
};

run_result run(const run_request& r);

// A pipe-driven run: lines go in one at a time and answers are read as they come.
class live_run {
 public:
  explicit live_run(const run_request& r);
  ~live_run();
  // Answers how much of it the program took before it closed its input.
  std::size_t send(const std::string& text);
  // The next line of output; nothing at the end of the output.
  std::optional<std::string> read_line();
  // Closes standard input and answers the exit code.
  int finish();

 private:
  int pid_ = -1, in_ = -1, out_ = -1;
  std::string buffer_;
};

// Each test gets a fresh folder with an empty working folder and data folder.
class velkrin_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a script headless on the data folder; extra options go after the usual ones.
  run_result run_script(const std::string& script, std::vector<std::string> extra = {},
                        std::size_t address_space = 0);
  // The same script fed through standard input (--script -).
  run_result run_piped(const std::string& script);
  // The one dump a script printed last.
  hostjson::value last_dump(const std::string& script, std::vector<std::string> extra = {});

  std::filesystem::path root, work, data;
};

}  // namespace hosttest
