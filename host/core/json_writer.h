// A small JSON writer for the dumps: objects and arrays written in order, commas
// placed by the writer, numbers in their shortest exact form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The length of the whole, valid UTF-8 sequence at s[i], or 0.
std::size_t utf8_sequence(std::string_view s, std::size_t i);

class json_writer {
 public:
  json_writer& begin_object();
  json_writer& end_object();
  json_writer& begin_array();
  json_writer& end_array();
  // The member name of the next value inside an object.
  json_writer& key(std::string_view name);

  json_writer& value(std::string_view s);
  json_writer& value(const char* s) { return value(std::string_view(s)); }
  json_writer& value(bool b);
  json_writer& value(int n);
  json_writer& value(std::int64_t n);
  json_writer& value(std::uint64_t n);
  // Not-a-number and the infinities have no JSON form and are written as null.
  json_writer& value(float x);
  json_writer& value(double x);
  json_writer& null();
  // A double rounded to microseconds, for virtual times.
  json_writer& seconds(double x);

  const std::string& str() const { return out_; }

 private:
  void separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written yet
  bool after_key_ = false;
};

// s as a JSON string with its quotes; bytes that are not valid UTF-8 become U+FFFD.
std::string json_quote(std::string_view s);

}  // namespace host
