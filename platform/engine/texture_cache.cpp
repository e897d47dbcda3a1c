/*
 * Resolves a picture name to a size and remembers the answer under that name. add() looks in the
 * cache first, then asks find_asset() for a path and read_png_size() for the size in the header,
 * and turns to placeholder_size() when either gives nothing. Cached answers depend on the folders
 * and the table, so setting the folders clears the cache and loading a table drops the placeholder
 * entries.
 */
#include "platform/engine/texture_cache.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace engine {

namespace {

constexpr size2 fallback_size{100, 100};

// PNG stores integers with the highest byte first; shifting gives the same value on any machine:
// 00 00 01 40 is 320.
std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// A positive, finite number that fills the whole token.
std::optional<float> read_extent(const std::string& token) {
  float v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // An empty token fails here, which is how a table line without a width or height is refused.
  // "12px" fails too, since parsing stops at the "p". from_chars accepts "inf" and "nan", hence
  // the check that follows.
  if (ec != std::errc{} || end != token.data() + token.size()) return std::nullopt;
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

}  // namespace

std::optional<size2> read_png_size(const std::filesystem::path& file) {
  static constexpr std::array<unsigned char, 8> signature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  for (std::size_t i = 0; i < signature.size(); ++i)
    if (head[i] != signature[i]) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  std::uint32_t w = big_endian(&head[16]);
  std::uint32_t h = big_endian(&head[20]);
  // The format allows 1 .. 2^31 - 1 either way.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return size2{static_cast<float>(w), static_cast<float>(h)};
}

bool pattern_matches(std::string_view pattern, std::string_view name) {
  // Greedy match with backtracking to the last '*': linear enough for short names.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' take one more character and tries again after it. For "a*bc" against
      // "abbc", the first "b" matches but "c" then meets the second "b"; p returns to 2, n becomes
      // 2, and "bc" matches to the end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct texture_cache::impl {
  struct entry {
    std::string pattern;
    size2 size;
  };
  std::vector<std::filesystem::path> folders;
  std::vector<entry> table;
  // std::map keeps references to its values valid while others are added.
  std::map<std::string, texture, std::less<>> loaded;
  std::set<std::string, std::less<>> reported;  // missing names already reported
  bool quiet = false;

  void say(const std::string& line) const {
    if (!quiet) std::cerr << "velkrin: " << line << '\n';
  }
};

texture_cache::texture_cache() : impl_(std::make_unique<impl>()) {}
texture_cache::~texture_cache() = default;

// The new impl also has an empty reported set, so a missing name is reported again, which clear()
// alone does not bring about.
void texture_cache::reset() { impl_ = std::make_unique<impl>(); }

void texture_cache::set_asset_folders(std::vector<std::filesystem::path> folders) {
  impl_->folders = std::move(folders);
  // This also drops sizes given by set_size(), so those must be set after the folders.
  clear();
}

const std::vector<std::filesystem::path>& texture_cache::asset_folders() const {
  return impl_->folders;
}

void texture_cache::load_placeholder_table(const std::filesystem::path& file) {
  impl_->table.clear();
  // Sizes taken from the old table would no longer agree with the new one.
  for (auto it = impl_->loaded.begin(); it != impl_->loaded.end();) {
    if (!it->second.found) {
      it = impl_->loaded.erase(it);
    } else {
      ++it;
    }
  }
  std::ifstream in(file);
  if (!in) {
    impl_->say("cannot read the placeholder table " + file.string());
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    std::string pattern, w, h, extra;
    if (!(words >> pattern)) continue;  // blank or comment only
    words >> w >> h;
    auto width = read_extent(w);
    auto height = read_extent(h);
    if (!width || !height || (words >> extra)) {
      impl_->say(file.string() + ":" + std::to_string(number) + ": skipped \"" + line +
                 "\" (want: pattern width height)");
      continue;
    }
    impl_->table.push_back({pattern, {*width, *height}});
  }
}

size2 texture_cache::placeholder_size(std::string_view file) const {
  for (const auto& e : impl_->table)
    if (pattern_matches(e.pattern, file)) return e.size;
  return fallback_size;
}

void texture_cache::set_size(std::string_view file, size2 size) {
  std::string name(file);
  texture& t = impl_->loaded[name];
  // Marked as found, so loading a placeholder table keeps it. An entry already cached is
  // overwritten in place, and references that add() gave out earlier show the new size.
  t = texture{name, size, true, {}};
}

void texture_cache::set_quiet(bool quiet) { impl_->quiet = quiet; }
bool texture_cache::quiet() const { return impl_->quiet; }

const texture& texture_cache::add(std::string_view file) {
  if (auto it = impl_->loaded.find(file); it != impl_->loaded.end()) return it->second;
  texture t;
  t.file = std::string(file);
  if (file.empty()) {
    // No picture at all: nothing to draw and nothing to report.
    return impl_->loaded.emplace(t.file, t).first->second;
  }
  t.path = find_asset(file);
  std::optional<size2> real;
  // A file that exists but yields no size keeps its path while found stays false; the message
  // below tells unreadable from missing by that path.
  if (!t.path.empty()) real = read_png_size(t.path);
  if (real) {
    t.size = *real;
    t.found = true;
  } else {
    t.size = placeholder_size(file);
    // The name is recorded even while quiet, so a message silenced once does not appear later when
    // quiet is turned off.
    if (impl_->reported.insert(t.file).second) {
      std::ostringstream msg;
      msg << (t.path.empty() ? "missing picture " : "unreadable picture ") << t.file << ", using "
          << t.size.width << " x " << t.size.height;
      impl_->say(msg.str());
    }
  }
  return impl_->loaded.emplace(t.file, std::move(t)).first->second;
}

std::filesystem::path texture_cache::find_asset(std::string_view file) const {
  if (file.empty()) return {};
  std::filesystem::path name{std::string(file)};
  // Joining a folder with an absolute name would discard the folder, so such names stop here.
  if (name.is_absolute() || name.has_root_name()) return {};
  // Compares whole path components, so a name such as "a..b.png" is still looked up.
  for (const auto& part : name)
    if (part == "..") return {};
  for (const auto& folder : impl_->folders) {
    std::filesystem::path candidate = folder / name;
    std::error_code ec;
    // With the error code a folder that cannot be read counts as no match instead of throwing, and
    // the search goes on.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

void texture_cache::clear() { impl_->loaded.clear(); }

}  // namespace engine
