// The key-value settings store: integers and booleans under string keys.
//
// One instance, the engine context's. Every set is durable before it returns: the values
// live in a small text file in the data folder, replaced atomically (a fresh
// temporary file, sync, rename, sync of the folder), so a kill or a power cut at
// any moment leaves the old or the new file whole. The temporary file is always
// made new, exclusively and without following links, so nothing planted in the
// folder is written through; temporary files a killed run left are removed at
// open, those of a process still running are not; only names of the exact form the store
// writes ("settings.txt.tmp-PID-N") are its own. A flush of an unchanged store writes nothing. A
// missing file is a first run; a file that does not parse, wholly or in part, is reported once with
// its path, the values that do parse are kept, and the damaged file is kept beside it under a new
// name ("settings.txt.damaged-N", itself written whole and then renamed) before anything is written
// over it. Anything in the file's place that is not a regular file (a folder, a pipe, a link), and
// a file past 4 MiB, is never read: it is reported once, the store starts empty, and it is moved
// aside whole (renamed, never copied) before the first write. Nothing is ever deleted but the
// store's own temporary files.
//
// Given the data folder's lock, the store writes only into the folder it holds locked: a write
// that finds the folder gone or replaced makes it anew and locks it first, and where another
// copy of the game holds it, says so once and keeps the values in memory for the rest of the run.
//
// The file, "settings.txt", holds one value a line, in key order:
//   int KEY VALUE        (VALUE a decimal 32-bit integer)
//   bool KEY true|false
// Blank lines and lines starting with '#' are ignored. The store writes LF line
// ends; it reads LF, CRLF and a lone CR alike, and skips a byte-order mark before
// the first line, as other editors may leave them. A key is any non-empty run
// of printable characters without white space; a set with any other key is refused
// (a space or a line break in it would break the file). A key holds one kind of
// value: reading it as the other kind answers the default, and a set of the other
// kind replaces it. A key given twice with different values is damage; a read then
// answers the last line of the kind it asks for. A read with a range reports a
// value outside it once, like a damaged line, and answers (and keeps) the nearest value inside; so
// does an integer written past the 32-bit range, reported once at its first read (or before the
// file is next written, if no read came first), naming the value as written and the range of that
// read. A failed write is reported once, naming the file (settings.txt), and the value stays in
// memory; the next set or flush tries again. Once the new file is renamed into place the values
// are saved: a folder that cannot be synced after it is reported once, and the write is not tried
// again for it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/folder_lock.h"

namespace platform {

// The file-system calls through which the store changes its folder, so that a test
// can record them or make one fail. Each answers as the system call does (-1 and
// errno on failure).
struct file_calls {
  // Creates a new file for writing; never opens an existing file or link.
  std::function<int(const char* path)> open_exclusive;
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  // replace false: fails with EEXIST when `to` exists.
  std::function<int(const char* from, const char* to, bool replace)> rename;
  std::function<int(const char* folder)> fsync_folder;
  std::function<int(const char* path)> unlink;
};
// The real calls.
file_calls system_file_calls();

class settings_store {
 public:
  static settings_store* instance();  // the current context's

  // The calls the store makes from now on (tests); reset() restores the real ones.
  void set_file_calls(file_calls calls);
  // The lock of the folder the store is open on, taken by the program at its start;
  // every write checks it from now on. open() and reset() give it up.
  void set_folder_lock(folder_lock lock);

  // The values a read may answer: [lowest, highest].
  struct range {
    int lowest, highest;
  };

  // Where the file lives; re-reads it. Without a folder the store keeps values in
  // memory only (tests that do not care).
  void open(const std::filesystem::path& folder);
  // Forgets every value and counter and closes the file (tests).
  void reset();
  std::filesystem::path file_path() const;

  int get_integer(std::string_view key, int default_value);
  int get_integer(std::string_view key, int default_value, range allowed);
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
  // What must happen to the file on disk before it is written over.
  enum class damage {
    none,
    copy,        // it did not parse wholly: keep a copy beside it
    move_aside,  // it could not be read (not a regular file): move it aside whole
  };
  // A step that failed, for its one message.
  struct failure {
    const char* step = "";
    std::filesystem::path what;  // the file or folder it failed on
    int error = 0;
    std::string said;  // in place of the system's words for error
  };
  // The key's value of that kind (0 int, 1 bool), or null.
  value* find(std::string_view key, std::size_t kind);
  void set(std::string_view key, value v);
  void remove_stale_temporaries();
  void read_file();
  void parse(std::string_view text, const std::filesystem::path& file);
  // Says once that a key's value lies outside what it may be, and what it reads as.
  void report_outside(std::string_view key, std::string_view stored, range allowed, int nearest);
  bool keep_damaged_copy(failure& failed);
  bool move_aside(failure& failed);
  std::filesystem::path damaged_name(std::uint64_t n) const;
  std::uint64_t last_damaged_number() const;
  // Writes text (the file's, or a copy of the damaged file's) to a new temporary
  // file, synced and closed; its path, or empty.
  std::filesystem::path write_temporary(std::string_view text, bool copy, failure& failed);
  void sync_folder();
  // Makes sure the folder is there (and, given a lock, the locked one) before a write.
  bool make_folder(failure& failed);
  void write_file();
  std::map<std::string, value, std::less<>> values_;
  // For a key the file gave in both kinds: the value of the kind not in values_.
  std::map<std::string, value, std::less<>> other_kind_;
  // Keys the file gave an integer past the 32-bit range, not yet reported: as written.
  std::map<std::string, std::string, std::less<>> unreported_;
  std::filesystem::path folder_;
  std::optional<folder_lock> lock_;
  bool folder_lost_ = false;  // another copy holds the folder: memory only from now on
  file_calls calls_ = system_file_calls();
  counters counts_;
  std::uint64_t temporaries_made_ = 0;
  bool dirty_ = false;  // memory holds values the file lacks (a write failed)
  damage damage_ = damage::none;
  bool write_reported_ = false;  // a failed write has been reported
  failure unsynced_;             // the folder's sync failed in the write under way
  bool sync_reported_ = false;   // a failed sync of the folder has been reported
};

}  // namespace platform
