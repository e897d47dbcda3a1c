// The debug log: one line with a tag and a level, to the error stream.
//
// The lines written are kept for tests in the engine's context
// (platform/engine/context.h), which owns the one log in use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class log_level { verbose, debug, info, warn, error };

// Every line written so far.
struct debug_log {
  static debug_log& instance();  // the current context's
  std::vector<std::string> lines;
};

void log_write(log_level level, std::string_view tag, std::string_view text);
// Every line written so far (tests).
const std::vector<std::string>& log_lines();
void log_clear();

}  // namespace platform
