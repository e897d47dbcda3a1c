// Script lines read from a file descriptor as they come. Standard input and a
// script file go through this one reader, so both keep one limit on a line.
//
// No line is held longer than the longest a script may have: one past it is
// handed on cut to longest_line + 1 bytes, to be refused, and nothing after it is
// read, so input without line breaks (/dev/zero, a sparse file) costs a megabyte,
// not all the memory there is. Only what came since the last look is searched
// for a line break, so a long line takes time in proportion to its length.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The longest line a script may have; a longer one stops the script.
inline constexpr std::size_t longest_line = std::size_t{1} << 20;

class line_reader {
 public:
  // Reads fd, which stays the caller's. With idle given, idle() runs every 16 ms
  // while nothing waits to be read (the window stays drawn and answers); its false
  // ends the lines.
  explicit line_reader(int fd, std::function<bool()> idle = {});

  // The next line without its line break; nothing at the end of the input, after
  // a line past the limit, once a read failed, or once idle() said to stop.
  std::optional<std::string> next();
  // The errno of the read that failed; 0 while none has.
  int error() const { return error_; }

 private:
  int fd_;
  std::function<bool()> idle_;
  std::string buffer_;
  std::size_t start_ = 0;   // where the next line starts
  std::size_t looked_ = 0;  // how far the buffer holds no line break
  bool eof_ = false;
  bool cut_ = false;  // a line past the limit was handed on
  int error_ = 0;
};

// Every line of a script file, read before the script runs (a `launch` line is
// looked for ahead), up to and with a line past the limit. False with the system's
// reason when the file cannot be opened or read.
bool read_script_file(const std::filesystem::path& file, std::vector<std::string>& lines,
                      std::string& why);

}  // namespace host
