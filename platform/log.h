// The debug log: one line with a tag and a level, to the error stream.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class log_level { verbose, debug, info, warn, error };

void log_write(log_level level, std::string_view tag, std::string_view text);
// Every line written so far (tests).
const std::vector<std::string>& log_lines();
void log_clear();

}  // namespace platform
