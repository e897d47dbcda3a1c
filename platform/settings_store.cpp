#include "platform/settings_store.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/folder_lock.h"

namespace platform {

namespace {

constexpr const char* file_name = "settings.txt";
constexpr const char* file_header = "# velkrin settings: int KEY VALUE or bool KEY true|false\n";
// A real file holds a few kilobytes; past this it is damage, and is never read into memory.
constexpr std::size_t largest_file = std::size_t{4} << 20;
constexpr const char* largest_file_said = "4 MiB";
constexpr settings_store::range whole_range{std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()};

bool valid_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

// The key as it can be shown on one line of the error stream.
std::string printable(std::string_view key) {
  std::string out;
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// What a non-regular entry is, for a message.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

struct read_result {
  std::optional<std::string> text;
  int error = 0;           // errno when there is no text (ENOENT: no such file)
  mode_t not_regular = 0;  // the entry's mode when it is no regular file
  bool too_large = false;  // past largest_file
};

// The whole of a regular file of at most largest_file bytes. Anything else (a pipe
// that would block, a folder, a link to anywhere, a file too large) is never read.
read_result read_regular(const std::filesystem::path& file) {
  read_result r;
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) {
    r.error = errno;
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.not_regular = st.st_mode;
    return r;
  }
  // Opened so that a swap of the entry since the lstat cannot block or lead away.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno;
    if (r.error == ELOOP) r.not_regular = S_IFLNK;
    return r;
  }
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    if (stated) {
      r.not_regular = st.st_mode;
    } else {
      r.error = errno;
    }
    ::close(fd);
    return r;
  }
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > largest_file) {
    r.too_large = true;
    ::close(fd);
    return r;
  }
  std::string text;
  char buf[65536];
  for (;;) {
    // One byte past the bound tells a file that grew since its fstat.
    const std::size_t room = largest_file + 1 - text.size();
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = errno;
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > largest_file) {
      r.too_large = true;
      ::close(fd);
      return r;
    }
  }
  ::close(fd);
  r.text = std::move(text);
  return r;
}

bool write_all(const file_calls& calls, int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = calls.write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// One line of the file as a key and value.
struct parsed_line {
  std::string key;
  settings_store::value value;
  // An integer written past the 32-bit range, as written; the value is the nearest inside.
  std::string_view beyond_range;
};

// A line, or nullopt when it does not parse.
std::optional<parsed_line> parse_line(std::string_view line) {
  std::vector<std::string_view> w = split_words(line);
  if (w.size() != 3 || !valid_key(w[1])) return std::nullopt;
  if (w[0] == "int") {
    int v = 0;
    auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
    if (end != w[2].data() + w[2].size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
      v = w[2].front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
      return parsed_line{std::string(w[1]), v, w[2]};
    }
    if (ec != std::errc{}) return std::nullopt;
    return parsed_line{std::string(w[1]), v, {}};
  }
  if (w[0] == "bool" && (w[2] == "true" || w[2] == "false")) {
    return parsed_line{std::string(w[1]), w[2] == "true", {}};
  }
  return std::nullopt;
}

constexpr std::string_view temporary_prefix = "settings.txt.tmp-";
constexpr std::string_view damaged_prefix = "settings.txt.damaged-";

// A number as the store writes it: decimal digits, no sign, no leading zero.
template <class T>
std::optional<T> written_number(std::string_view s) {
  if (s.empty() || s.front() < '1' || s.front() > '9') return std::nullopt;
  T n{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// The process that made a "settings.txt.tmp-PID-N" named as the store names them,
// or 0 for any other name: those are never the store's, whatever they start with.
pid_t temporary_owner(std::string_view name) {
  if (name.substr(0, temporary_prefix.size()) != temporary_prefix) return 0;
  name.remove_prefix(temporary_prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return 0;
  const auto pid = written_number<pid_t>(name.substr(0, dash));
  if (!pid || !written_number<std::uint64_t>(name.substr(dash + 1))) return 0;
  return *pid;
}

// What an integer written past the 32-bit range reads as, before any narrower range.
int nearest_of(std::string_view written) {
  return written.front() == '-' ? whole_range.lowest : whole_range.highest;
}

bool still_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The number N of a "settings.txt.damaged-N", or 0.
std::uint64_t damaged_number(std::string_view name) {
  if (name.substr(0, damaged_prefix.size()) != damaged_prefix) return 0;
  name.remove_prefix(damaged_prefix.size());
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc{} || end != name.data() + name.size()) return 0;
  return n;
}

}  // namespace

file_calls system_file_calls() {
  file_calls c;
  c.open_exclusive = [](const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  };
  c.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
  c.fsync = [](int fd) { return ::fsync(fd); };
  c.close = [](int fd) { return ::close(fd); };
  c.rename = [](const char* from, const char* to, bool replace) {
    if (replace) return ::rename(from, to);
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: only this process writes the folder.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
      errno = EEXIST;
      return -1;
    }
    return ::rename(from, to);
  };
  c.fsync_folder = [](const char* folder) {
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    int rc = ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    const int e = errno;
    ::close(fd);
    errno = e;
    return rc;
  };
  c.unlink = [](const char* path) { return ::unlink(path); };
  return c;
}

void settings_store::set_file_calls(file_calls calls) { calls_ = std::move(calls); }

void settings_store::set_folder_lock(folder_lock lock) { lock_ = std::move(lock); }

void settings_store::open(const std::filesystem::path& folder) {
  values_.clear();
  other_kind_.clear();
  unreported_.clear();
  lock_.reset();
  folder_ = folder;
  dirty_ = write_reported_ = sync_reported_ = folder_lost_ = false;
  damage_ = damage::none;
  if (folder_.empty()) return;
  remove_stale_temporaries();
  read_file();
}

void settings_store::reset() {
  values_.clear();
  other_kind_.clear();
  unreported_.clear();
  lock_.reset();
  folder_.clear();
  calls_ = system_file_calls();
  counts_ = {};
  dirty_ = write_reported_ = sync_reported_ = folder_lost_ = false;
  damage_ = damage::none;
}

std::filesystem::path settings_store::file_path() const {
  if (folder_.empty()) return {};
  return folder_ / file_name;
}

settings_store::value* settings_store::find(std::string_view key, std::size_t kind) {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.index() == kind) return &it->second;
  // The file gave the key in both kinds: the line of the kind asked for answers,
  // and that kind is the one written back.
  auto other = other_kind_.find(key);
  if (other == other_kind_.end() || other->second.index() != kind) return nullptr;
  std::swap(it->second, other->second);
  return &it->second;
}

int settings_store::get_integer(std::string_view key, int default_value) {
  return get_integer(key, default_value, whole_range);
}

int settings_store::get_integer(std::string_view key, int default_value, range allowed) {
  ++counts_.reads;
  value* v = find(key, 0);
  if (!v) return default_value;
  const int stored = std::get<int>(*v);
  const int nearest = std::clamp(stored, allowed.lowest, allowed.highest);
  // Past the 32-bit range, the value as written is named, and with the range of this read.
  auto beyond = unreported_.find(key);
  if (beyond == unreported_.end() && nearest == stored) return stored;
  // Kept in memory as read, so later reads agree and the next write mends the file.
  *v = nearest;
  if (beyond == unreported_.end()) {
    report_outside(key, std::to_string(stored), allowed, nearest);
  } else {
    report_outside(key, beyond->second, allowed, nearest);
    unreported_.erase(beyond);
  }
  return nearest;
}

void settings_store::report_outside(std::string_view key, std::string_view stored, range allowed,
                                    int nearest) {
  std::cerr << "settings: ";
  if (!folder_.empty()) std::cerr << file_path() << ": ";
  std::cerr << printable(key) << " is " << stored << ", outside " << allowed.lowest << " to "
            << allowed.highest << "; read as " << nearest;
  if (!folder_.empty()) {
    std::cerr << ", and the file is copied aside before it is next written";
    if (damage_ == damage::none) damage_ = damage::copy;
  }
  std::cerr << '\n';
}

bool settings_store::get_bool(std::string_view key, bool default_value) {
  ++counts_.reads;
  value* v = find(key, 1);
  return v ? std::get<bool>(*v) : default_value;
}

void settings_store::set_integer(std::string_view key, int value) { set(key, value); }

void settings_store::set_bool(std::string_view key, bool value) { set(key, value); }

void settings_store::flush() {
  ++counts_.flushes;
  // Every set has been written already, unless a write failed; then try again.
  if (dirty_) write_file();
}

void settings_store::set(std::string_view key, value v) {
  ++counts_.writes;
  if (!valid_key(key)) {
    std::cerr << "settings: refused the key \"" << printable(key)
              << "\": keys may not hold white space or control characters\n";
    return;
  }
  // A set replaces the key whole, whatever kinds the file gave it.
  bool had_other_kind = false;
  if (auto other = other_kind_.find(key); other != other_kind_.end()) {
    other_kind_.erase(other);
    had_other_kind = true;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == v && !dirty_ && !had_other_kind) return;
  if (it != values_.end()) {
    it->second = v;
  } else {
    values_.emplace(std::string(key), v);
  }
  if (folder_.empty()) return;
  dirty_ = true;
  write_file();
}

// A killed run can leave its temporary file. One of another process still running
// is that copy's write in progress; this process writes nothing while it opens. Any
// other name, however like one of the store's, belongs to someone else.
void settings_store::remove_stale_temporaries() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const pid_t owner = temporary_owner(it->path().filename().string());
    if (owner == 0 || (owner != ::getpid() && still_running(owner))) continue;
    calls_.unlink(it->path().c_str());
  }
}

void settings_store::read_file() {
  const std::filesystem::path file = file_path();
  read_result r = read_regular(file);
  if (r.too_large) {
    damage_ = damage::move_aside;
    std::cerr << "settings: cannot read " << file << ": it is larger than " << largest_file_said
              << ", far more than a settings file holds; starting without its values, and it is"
              << " moved aside before the first write\n";
    return;
  }
  if (r.not_regular) {
    damage_ = damage::move_aside;
    std::cerr << "settings: cannot read " << file << ": it is " << kind_of(r.not_regular)
              << ", not a regular file; starting without its values, and it is moved aside"
              << " before the first write\n";
    return;
  }
  if (!r.text) {
    if (r.error == ENOENT || r.error == ENOTDIR) return;  // a first run: no such file
    damage_ = damage::move_aside;
    std::cerr << "settings: cannot read " << file << ": " << std::strerror(r.error)
              << "; starting without its values, and it is moved aside before the first"
              << " write\n";
    return;
  }
  parse(*r.text, file);
}

void settings_store::parse(std::string_view text, const std::filesystem::path& file) {
  std::size_t bad = 0, lines = 0, conflicts = 0;
  // Some editors start a file with a byte-order mark; it is no part of the first line.
  constexpr std::string_view bom = "\xef\xbb\xbf";
  std::string_view rest = text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
  while (!rest.empty()) {
    // A line ends at LF, CRLF or a lone CR, whichever system's editor saved it.
    const std::size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
      rest = {};
    } else {
      rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    if (line.empty() || line.front() == '#') continue;
    ++lines;
    auto parsed = parse_line(line);
    if (!parsed) {
      ++bad;
      continue;
    }
    auto [it, added] = values_.try_emplace(parsed->key, parsed->value);
    if (!added && it->second == parsed->value) continue;  // a repeat changes nothing
    if (!parsed->beyond_range.empty()) {
      // Reported at the first read, which knows the range the value must lie in.
      unreported_[parsed->key] = std::string(parsed->beyond_range);
      if (damage_ == damage::none) damage_ = damage::copy;
    } else if (std::holds_alternative<int>(parsed->value)) {
      unreported_.erase(parsed->key);
    }
    if (added) continue;
    ++conflicts;
    // The last line of each kind is kept.
    if (it->second.index() != parsed->value.index()) other_kind_[it->first] = it->second;
    it->second = parsed->value;
  }
  if (bad == 0 && conflicts == 0) return;
  damage_ = damage::copy;
  std::cerr << "settings: " << file << " is damaged (";
  if (bad > 0) std::cerr << bad << " of " << lines << " lines unreadable";
  if (bad > 0 && conflicts > 0) std::cerr << "; ";
  if (conflicts > 0) {
    std::cerr << conflicts << (conflicts == 1 ? " line gives" : " lines give")
              << " a key again with another value";
  }
  std::cerr << "); the readable values are kept and the file is copied aside before it is"
            << " next written\n";
}

std::filesystem::path settings_store::damaged_name(std::uint64_t n) const {
  return folder_ / (std::string(damaged_prefix) + std::to_string(n));
}

std::uint64_t settings_store::last_damaged_number() const {
  std::uint64_t last = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    last = std::max(last, damaged_number(it->path().filename().string()));
  }
  return last;
}

// After a rename that took: a folder that cannot be synced leaves the rename done,
// only perhaps not yet durable against a power cut. Said once the write is through.
void settings_store::sync_folder() {
  if (calls_.fsync_folder(folder_.c_str()) == 0) return;
  if (unsynced_.error == 0) unsynced_ = {"sync the folder", folder_, errno, {}};
}

std::filesystem::path settings_store::write_temporary(std::string_view text, bool copy,
                                                      failure& failed) {
  // The temporary file is gone by the time the failure is told: it names the file
  // the player knows.
  const char* writing = copy ? "write a copy of" : "write";
  const std::string stem = std::string(temporary_prefix) + std::to_string(::getpid()) + "-";
  std::filesystem::path temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder_ / (stem + std::to_string(++temporaries_made_));
    const int fd = calls_.open_exclusive(temp.c_str());
    if (fd < 0 && errno == EEXIST) continue;  // planted or left there: never reused
    if (fd < 0) {
      failed = {writing, file_path(), errno, {}};
      return {};
    }
    bool ok = write_all(calls_, fd, text);
    if (!ok) failed = {writing, file_path(), errno, {}};
    if (ok && calls_.fsync(fd) != 0) {
      ok = false;
      failed = {copy ? "sync a copy of" : "sync", file_path(), errno, {}};
    }
    if (calls_.close(fd) != 0 && ok) {
      ok = false;
      failed = {writing, file_path(), errno, {}};
    }
    if (ok) return temp;
    calls_.unlink(temp.c_str());
    return {};
  }
  failed = {writing, file_path(), EEXIST, {}};
  return {};
}

// A file that could not be read is kept whole under the next free damaged name.
bool settings_store::move_aside(failure& failed) {
  const std::filesystem::path file = file_path();
  for (std::uint64_t n = last_damaged_number() + 1;; ++n) {
    const std::filesystem::path aside = damaged_name(n);
    if (calls_.rename(file.c_str(), aside.c_str(), false) == 0) break;
    if (errno == EEXIST) continue;
    if (errno == ENOENT) {  // gone meanwhile: nothing to keep
      damage_ = damage::none;
      return true;
    }
    failed = {"move aside", file, errno, {}};
    return false;
  }
  sync_folder();
  damage_ = damage::none;
  return true;
}

// Copies the damaged file to the next free "settings.txt.damaged-N" beside it,
// written whole under a temporary name first, so a kill never leaves half a copy.
bool settings_store::keep_damaged_copy(failure& failed) {
  if (damage_ == damage::none) return true;
  if (damage_ == damage::move_aside) return move_aside(failed);
  const std::filesystem::path file = file_path();
  read_result r = read_regular(file);
  if (!r.text) {
    if (!r.not_regular && !r.too_large && (r.error == ENOENT || r.error == ENOTDIR)) {
      damage_ = damage::none;  // nothing left to keep
      return true;
    }
    return move_aside(failed);
  }
  const std::uint64_t last = last_damaged_number();
  // A run killed after its copy was made, before the file was replaced, left that
  // copy last: one copy is enough.
  if (last > 0 && read_regular(damaged_name(last)).text == r.text) {
    sync_folder();
    damage_ = damage::none;
    return true;
  }
  const std::filesystem::path temp = write_temporary(*r.text, true, failed);
  if (temp.empty()) return false;
  for (std::uint64_t n = last + 1;; ++n) {
    const std::filesystem::path copy = damaged_name(n);
    if (calls_.rename(temp.c_str(), copy.c_str(), false) == 0) break;
    if (errno == EEXIST) continue;
    failed = {"keep a copy of the damaged file as", copy, errno, {}};
    calls_.unlink(temp.c_str());
    return false;
  }
  sync_folder();
  damage_ = damage::none;
  return true;
}

// Where the store holds the data folder's lock, it writes only into the folder it
// locked: one gone or replaced is made anew and locked first. Where another copy of
// the game holds it, that copy's progress is never written over: this run keeps its
// values in memory.
bool settings_store::make_folder(failure& failed) {
  if (!lock_) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);  // a new data folder
    if (!ec) return true;
    failed = {"make the folder", folder_, ec.value(), why_no_folder(folder_, ec)};
    return false;
  }
  if (lock_->holds()) return true;
  switch (lock_->take(folder_)) {
    case folder_lock::outcome::held:
    case folder_lock::outcome::unlocked:
      return true;
    case folder_lock::outcome::in_use:
      folder_lost_ = true;
      std::cerr << "settings: another copy of the game has taken the data folder " << folder_
                << "; values are kept in memory only\n";
      return false;
    case folder_lock::outcome::failed:
      break;
  }
  failed = {"make the folder", folder_, lock_->error().value(),
            why_no_folder(folder_, lock_->error())};
  return false;
}

void settings_store::write_file() {
  if (folder_.empty() || folder_lost_) return;
  const std::filesystem::path file = file_path();
  // What no read has told yet is told before the file that held it is replaced.
  for (const auto& [key, written] : unreported_) {
    report_outside(key, written, whole_range, nearest_of(written));
  }
  unreported_.clear();
  failure failed;
  unsynced_ = {};
  auto fail = [&] {
    if (!write_reported_) {
      std::cerr << "settings: cannot " << failed.step << " " << failed.what << ": "
                << (failed.said.empty() ? std::strerror(failed.error) : failed.said)
                << "; values are kept in memory only\n";
      write_reported_ = true;
    }
  };

  if (!make_folder(failed)) {
    if (!folder_lost_) fail();
    return;
  }
  // Never replace a damaged file before its copy is safe.
  if (!keep_damaged_copy(failed)) return fail();

  std::string text = file_header;
  for (const auto& [key, v] : values_) {
    if (std::holds_alternative<int>(v)) {
      text += "int " + key + " " + std::to_string(std::get<int>(v)) + "\n";
    } else {
      text += "bool " + key + (std::get<bool>(v) ? " true\n" : " false\n");
    }
  }

  const std::filesystem::path temp = write_temporary(text, false, failed);
  if (temp.empty()) return fail();
  if (calls_.rename(temp.c_str(), file.c_str(), true) != 0) {
    failed = {"replace", file, errno, {}};
    calls_.unlink(temp.c_str());
    return fail();
  }
  ++counts_.disk_writes;
  sync_folder();
  // The file is in place: the values are saved, whatever the folder's sync said.
  dirty_ = false;
  write_reported_ = false;
  if (unsynced_.error != 0 && !sync_reported_) {
    std::cerr << "settings: saved " << file << ", but cannot sync the folder " << unsynced_.what
              << ": " << std::strerror(unsynced_.error)
              << "; a power cut may still undo the latest change\n";
    sync_reported_ = true;
  }
}

}  // namespace platform
