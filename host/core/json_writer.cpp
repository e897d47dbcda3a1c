/*
 * Builds JSON text in one string as the calls come. Each value, key or opening bracket first goes
 * through separate, which decides on the comma from two pieces of state: a stack with one flag per
 * open container, and whether a key has just been written. Strings and keys pass through
 * json_quote, which relies on utf8_sequence to keep the output valid UTF-8. The writer does not
 * check nesting: the caller pairs every begin with its end and gives each key one value.
 */
#include "host/core/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

template <class T>
void append_number(std::string& out, T x) {
  // 64 characters hold the longest shortest-form double (24) and any 64-bit integer (20).
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
  if (ec == std::errc()) out.append(buf, p);
}

}  // namespace

// The caller keeps i below s.size().
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xbf;  // allowed range of the second byte
  // C0 and C1 could only start overlong forms of ASCII, so they are refused with the stray
  // continuation bytes.
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    // E0 80 80 would be an overlong form; three-byte codes start at U+0800, which is E0 A0 80.
    if (c == 0xe0) lo = 0xa0;
    if (c == 0xed) hi = 0x9f;  // no surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (c == 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  // Checked before the second byte is read, since a sequence may be cut off by the end of the
  // text.
  if (i + n > s.size()) return 0;
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second < lo || second > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  }
  return n;
}


std::string json_quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      std::size_t n = utf8_sequence(s, i);
      if (n == 0) {
        out += "\xef\xbf\xbd";
        // Only one byte is skipped, so the next one gets its own chance to start a character: a
        // lone E2 82 becomes two replacement characters.
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

// In {"a":1,"b":2} the key a clears the object's flag, the 1 uses up after_key_ without a comma,
// and the key b then gets one. At the top level the stack is empty and no comma is written.
void json_writer::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

json_writer& json_writer::begin_object() {
  separate();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

json_writer& json_writer::end_object() {
  out_ += '}';
  first_.pop_back();
  return *this;
}

json_writer& json_writer::begin_array() {
  separate();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

json_writer& json_writer::end_array() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

json_writer& json_writer::key(std::string_view name) {
  separate();
  out_ += json_quote(name);
  out_ += ':';
  after_key_ = true;
  return *this;
}

json_writer& json_writer::value(std::string_view s) {
  separate();
  out_ += json_quote(s);
  return *this;
}

json_writer& json_writer::value(bool b) {
  separate();
  out_ += b ? "true" : "false";
  return *this;
}

json_writer& json_writer::value(int n) {
  separate();
  append_number(out_, n);
  return *this;
}

json_writer& json_writer::value(std::int64_t n) {
  separate();
  append_number(out_, n);
  return *this;
}

json_writer& json_writer::value(std::uint64_t n) {
  separate();
  append_number(out_, n);
  return *this;
}

json_writer& json_writer::value(float x) {
  // null() separates by itself, so this returns before separate() could add a second comma.
  if (!std::isfinite(x)) return null();
  separate();
  append_number(out_, x);
  return *this;
}

json_writer& json_writer::value(double x) {
  if (!std::isfinite(x)) return null();
  separate();
  append_number(out_, x);
  return *this;
}

json_writer& json_writer::null() {
  separate();
  out_ += "null";
  return *this;
}

json_writer& json_writer::seconds(double x) {
  if (!std::isfinite(x)) return null();
  // Sums of 1/60 drift in the last digits; a microsecond is finer than any delay.
  double rounded = std::round(x * 1e6) / 1e6;
  // A tiny negative such as -1e-7 rounds to negative zero, which compares equal to 0 and is
  // replaced here.
  if (rounded == 0) rounded = 0;  // no "-0"
  return value(rounded);
}

}  // namespace host
