// printf-style formatting into a std::string.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

// Measures the text with one snprintf call and writes it with a second; empty output or a
// formatting error gives an empty string.
template <class... A>
std::string format(const char* fmt, A... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, args...);
  return out;
}

}  // namespace engine
