/*
 * Formats each entry as one string, such as "I/net: up", prints it and appends it to the list that
 * log_lines and log_clear share.
 */
#include "platform/log.h"

#include <iostream>

namespace platform {

namespace {

std::vector<std::string>& lines() { return debug_log::instance().lines; }

// The one-letter levels of the device log.
char letter(log_level level) {
  switch (level) {
    case log_level::verbose:
      return 'V';
    case log_level::debug:
      return 'D';
    case log_level::info:
      return 'I';
    case log_level::warn:
      return 'W';
    case log_level::error:
      return 'E';
  }
  // Reached only by a value cast from outside the enumerators.
  return '?';
}

}  // namespace

void log_write(log_level level, std::string_view tag, std::string_view text) {
  std::string line;
  line += letter(level);
  line += '/';
  line += tag;
  line += ": ";
  line += text;
  std::cerr << line << '\n';
  // Moved last, since the stream needs the text first; kept without the line break.
  lines().push_back(std::move(line));
}

const std::vector<std::string>& log_lines() { return lines(); }

void log_clear() { lines().clear(); }

}  // namespace platform
