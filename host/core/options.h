// The command line of `velkrin`.
//
// Every option has a default that plays the game in a 1024 x 768 window with the
// progress kept in the user's data folder. A bad option is the only error here;
// folders are checked and made by the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"

namespace host {

struct options {
  engine::size2 frame{1024, 768};     // the device's frame in pixels
  std::filesystem::path assets;       // empty: the source tree's asset folder
  std::filesystem::path data;         // empty: default_data_folder()
  std::optional<std::uint64_t> seed;  // empty: 1 for a script or headless, new for play
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  bool help = false;
};

struct parsed_options {
  options value;
  std::string error;  // empty when the command line was good
};

// args without the program name.
parsed_options parse_options(const std::vector<std::string>& args);

// "WxH" with whole positive pixels, at most 16384 each way.
std::optional<engine::size2> parse_frame(const std::string& text);

// $XDG_DATA_HOME/velkrin, else ~/.local/share/velkrin; empty when neither is known.
std::filesystem::path default_data_folder();

// The text of --help.
std::string usage();

}  // namespace host
