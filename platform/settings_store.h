// The key-value settings store: integers and booleans under string keys.
//
// One process-wide instance. Every set is durable before it returns: the values
// live in a small text file in the data folder, replaced atomically (temporary
// file, sync, rename), so a kill at any moment leaves the old or the new file
// whole. A flush of an unchanged store writes nothing. A missing file is a first
// run; a file that does not parse, wholly or in part, is reported once with its
// path, the values that do parse are kept, and the damaged file is kept beside it
// under a new name before anything is written over it. Nothing is ever deleted.
//
// The file, "settings.txt", holds one value a line, in key order:
//   int KEY VALUE        (VALUE a decimal 32-bit integer)
//   bool KEY true|false
// Blank lines and lines starting with '#' are ignored. A key is any non-empty run
// of printable characters without white space; a set with any other key is refused
// (a space or a line break in it would break the file). A key holds one kind of
// value: reading it as the other kind answers the default, and a set of the other
// kind replaces it. A failed write is reported once and the value stays in memory;
// the next set or flush tries again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class settings_store {
 public:
  static settings_store* instance();

  // Where the file lives; re-reads it. Without a folder the store keeps values in
  // memory only (tests that do not care).
  void open(const std::filesystem::path& folder);
  // Forgets every value and counter and closes the file (tests).
  void reset();
  std::filesystem::path file_path() const;

  int get_integer(std::string_view key, int default_value);
  bool get_bool(std::string_view key, bool default_value = false);
  void set_integer(std::string_view key, int value);
  void set_bool(std::string_view key, bool value);
  void flush();

  using value = std::variant<int, bool>;
  // Every key with its value, in key order.
  const std::map<std::string, value, std::less<>>& values() const { return values_; }

  struct counters {
    std::uint64_t reads = 0, writes = 0, flushes = 0;
    std::uint64_t disk_writes = 0;  // files actually written
  };
  const counters& counts() const { return counts_; }

 private:
  void set(std::string_view key, value v);
  void read_file();
  bool keep_damaged_copy();
  void write_file();
  std::map<std::string, value, std::less<>> values_;
  std::filesystem::path folder_;
  counters counts_;
  bool dirty_ = false;           // memory holds values the file lacks (a write failed)
  bool damaged_ = false;         // the file on disk did not parse and has no copy yet
  bool write_reported_ = false;  // a failed write has been reported
};

}  // namespace platform
