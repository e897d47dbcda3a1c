// A small JSON reader for the host tests: enough to read one dump line.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hostjson {

// Turns one JSON text into a tree of values that tests can look into without checking each step.
// The parser walks the text once by recursive descent, moving a single position forward, and gives
// up with nullopt at the first thing it cannot read. Lookups on the finished tree never fail: a
// wrong type or an absent key yields an empty result, so a chain of lookups ends in 0, an empty
// string or null.
struct value;
using object = std::vector<std::pair<std::string, value>>;  // in written order
using array = std::vector<value>;

struct value {
  // Arrays and objects sit behind shared_ptr because value is still incomplete here. Copies of a
  // value therefore share their children.
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<array>,
               std::shared_ptr<object>>
      v = nullptr;

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(v); }
  bool is_bool() const { return std::holds_alternative<bool>(v); }
  bool is_number() const { return std::holds_alternative<double>(v); }
  bool is_string() const { return std::holds_alternative<std::string>(v); }
  bool is_array() const { return std::holds_alternative<std::shared_ptr<array>>(v); }
  bool is_object() const { return std::holds_alternative<std::shared_ptr<object>>(v); }

  bool boolean() const { return is_bool() && std::get<bool>(v); }
  // A 0 may also mean that the value is no number; is_number() tells the two apart.
  double number() const { return is_number() ? std::get<double>(v) : 0; }
  std::string str() const { return is_string() ? std::get<std::string>(v) : std::string(); }
  const array& items() const {
    static const array none;
    return is_array() ? *std::get<std::shared_ptr<array>>(v) : none;
  }
  const object& members() const {
    static const object none;
    return is_object() ? *std::get<std::shared_ptr<object>>(v) : none;
  }
  // True for a member whose value is null too, which operator[] alone cannot tell from an absent
  // one.
  bool has(std::string_view key) const {
    for (const auto& [k, x] : members()) {
      if (k == key) return true;
    }
    return false;
  }
  // The member, or null when there is none.
  const value& operator[](std::string_view key) const {
    // Static, so that the returned reference stays valid and can be indexed again.
    static const value missing;
    for (const auto& [k, x] : members()) {
      // With duplicate keys the first one written wins.
      if (k == key) return x;
    }
    return missing;
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& [k, x] : members()) out.push_back(k);
    return out;
  }
};

class parser {
 public:
  // Keeps only a view, so the text must outlive the parser.
  explicit parser(std::string_view text) : s_(text) {}

  std::optional<value> parse() {
    auto v = any();
    space();
    // Anything but whitespace after the value fails the whole parse, as in "1 2".
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  bool eat(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    // On a mismatch the position stays put, so any() can try the next word and then a number.
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  std::optional<std::string> string() {
    if (!eat('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return std::nullopt;
      char e = s_[i_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) return std::nullopt;
          unsigned code = std::strtoul(std::string(s_.substr(i_, 4)).c_str(), nullptr, 16);
          i_ += 4;
          // The code becomes UTF-8 of one, two or three bytes: 00e9 gives c3 a9, and 2018 gives e2
          // 80 98.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
          } else {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
          }
          break;
        }
        default:
          // An escaped quote, backslash or slash stands for itself.
          out += e;
      }
    }
    // The text ended before the closing quote.
    if (i_ >= s_.size()) return std::nullopt;
    ++i_;
    return out;
  }
  std::optional<value> any() {
    space();
    if (i_ >= s_.size()) return std::nullopt;
    const char c = s_[i_];
    value v;
    if (c == '{') {
      ++i_;
      auto obj = std::make_shared<object>();
      if (!eat('}')) {
        do {
          auto k = string();
          if (!k || !eat(':')) return std::nullopt;
          auto x = any();
          if (!x) return std::nullopt;
          obj->emplace_back(*k, *x);
        } while (eat(','));
        if (!eat('}')) return std::nullopt;
      }
      v.v = obj;
    } else if (c == '[') {
      ++i_;
      auto arr = std::make_shared<array>();
      if (!eat(']')) {
        do {
          auto x = any();
          if (!x) return std::nullopt;
          arr->push_back(*x);
        } while (eat(','));
        if (!eat(']')) return std::nullopt;
      }
      v.v = arr;
    } else if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      v.v = *s;
    } else if (word("true")) {
      v.v = true;
    } else if (word("false")) {
      v.v = false;
    } else if (word("null")) {
      v.v = nullptr;
    } else {
      // strtod needs a terminated string, which a view does not promise, hence the copy. From
      // "250,", it stops at the comma and the position moves on by 3.
      const std::string rest(s_.substr(i_, 64));
      char* end = nullptr;
      const double d = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) return std::nullopt;
      i_ += static_cast<std::size_t>(end - rest.c_str());
      v.v = d;
    }
    return v;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// The result owns its strings, so the text may go once this returns.
inline std::optional<value> parse(std::string_view text) { return parser(text).parse(); }

}  // namespace hostjson
