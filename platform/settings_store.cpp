#include "platform/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr const char* file_name = "settings.txt";
constexpr const char* file_header = "# velkrin settings: int KEY VALUE or bool KEY true|false\n";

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

// The whole file, or nullopt with errno set (ENOENT for a missing file).
std::optional<std::string> read_all(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes text into a file that is created, synced and closed here.
bool write_synced(const std::filesystem::path& file, std::string_view text, int flags) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  errno = e;
  return ok;
}

// Makes the folder's entries (a rename, a new file) durable.
bool sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder; their renames are as durable as they get.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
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

// One line of the file as a key and value, or nullopt when it does not parse.
std::optional<std::pair<std::string, settings_store::value>> parse_line(std::string_view line) {
  std::vector<std::string_view> w = split_words(line);
  if (w.size() != 3 || !valid_key(w[1])) return std::nullopt;
  if (w[0] == "int") {
    int v = 0;
    auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
    if (ec != std::errc{} || end != w[2].data() + w[2].size()) return std::nullopt;
    return std::pair{std::string(w[1]), settings_store::value{v}};
  }
  if (w[0] == "bool" && (w[2] == "true" || w[2] == "false")) {
    return std::pair{std::string(w[1]), settings_store::value{w[2] == "true"}};
  }
  return std::nullopt;
}

std::string error_text() { return std::strerror(errno); }

}  // namespace

settings_store* settings_store::instance() {
  static settings_store store;
  return &store;
}

void settings_store::open(const std::filesystem::path& folder) {
  values_.clear();
  folder_ = folder;
  dirty_ = damaged_ = write_reported_ = false;
  if (!folder_.empty()) read_file();
}

void settings_store::reset() {
  values_.clear();
  folder_.clear();
  counts_ = {};
  dirty_ = damaged_ = write_reported_ = false;
}

std::filesystem::path settings_store::file_path() const {
  if (folder_.empty()) return {};
  return folder_ / file_name;
}

int settings_store::get_integer(std::string_view key, int default_value) {
  ++counts_.reads;
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return default_value;
  return std::get<int>(it->second);
}

bool settings_store::get_bool(std::string_view key, bool default_value) {
  ++counts_.reads;
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return default_value;
  return std::get<bool>(it->second);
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
  auto it = values_.find(key);
  if (it != values_.end() && it->second == v && !dirty_) return;
  if (it != values_.end()) {
    it->second = v;
  } else {
    values_.emplace(std::string(key), v);
  }
  if (folder_.empty()) return;
  dirty_ = true;
  write_file();
}

void settings_store::read_file() {
  const std::filesystem::path file = file_path();
  std::optional<std::string> text = read_all(file);
  if (!text) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // a first run: no such file
    damaged_ = true;
    std::cerr << "settings: cannot read " << file << ": " << error_text()
              << "; starting without its values\n";
    return;
  }
  std::size_t bad = 0, lines = 0;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    ++lines;
    auto parsed = parse_line(line);
    if (!parsed) {
      ++bad;
      continue;
    }
    values_.insert_or_assign(std::move(parsed->first), parsed->second);
  }
  if (bad == 0) return;
  damaged_ = true;
  std::cerr << "settings: " << file << " is damaged (" << bad << " of " << lines
            << " lines unreadable); the readable values are kept and the file is copied"
            << " aside before it is next written\n";
}

// Copies the damaged file to the first free "settings.txt.damaged-N" beside it.
bool settings_store::keep_damaged_copy() {
  if (!damaged_) return true;
  const std::filesystem::path file = file_path();
  std::optional<std::string> text = read_all(file);
  if (!text) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    damaged_ = false;  // nothing left to keep
    return true;
  }
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path copy = file;
    copy += ".damaged-" + std::to_string(n);
    if (write_synced(copy, *text, O_EXCL)) {
      if (!sync_folder(folder_)) return false;
      damaged_ = false;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void settings_store::write_file() {
  if (folder_.empty()) return;
  const std::filesystem::path file = file_path();
  std::filesystem::path temp = file;
  temp += ".tmp";

  auto fail = [&](const char* step) {
    if (!write_reported_) {
      std::cerr << "settings: cannot " << step << " " << file << ": " << error_text()
                << "; values are kept in memory only\n";
      write_reported_ = true;
    }
  };
  // Never replace a damaged file before its copy is safe.
  if (!keep_damaged_copy()) return fail("keep a copy of the damaged file");

  std::string text = file_header;
  for (const auto& [key, v] : values_) {
    if (std::holds_alternative<int>(v)) {
      text += "int " + key + " " + std::to_string(std::get<int>(v)) + "\n";
    } else {
      text += "bool " + key + (std::get<bool>(v) ? " true\n" : " false\n");
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);  // a new data folder
  if (!write_synced(temp, text, O_TRUNC)) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return fail("write");
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return fail("replace");
  }
  ++counts_.disk_writes;
  if (!sync_folder(folder_)) return fail("sync the folder of");
  dirty_ = false;
  write_reported_ = false;
}

}  // namespace platform
