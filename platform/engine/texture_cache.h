// The texture cache: picture file names to picture sizes.
//
// Pictures are looked up under the asset folders that the host or a test sets
// (names are case-sensitive). A PNG that exists gives its real size, read from its
// header. A missing picture is not an error: it takes a size from the placeholder
// table (assets/placeholder_sizes.txt: name or pattern, width, height), is reported
// once on the error stream, and the game goes on.
//
// The placeholder table has one entry a line, "pattern width height"; a pattern
// is matched against the whole file name, '*' standing for any run of characters,
// and the first matching line wins. '#' starts a comment. A line that cannot be
// read is skipped with one message. A name no line matches is 100 x 100.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"

namespace engine {

// The width and height from a PNG file's header, or nothing when the file is
// missing, short or not a PNG.
std::optional<size2> read_png_size(const std::filesystem::path& file);
// Whether a placeholder pattern ('*' for any run of characters) matches the name.
bool pattern_matches(std::string_view pattern, std::string_view name);

struct texture {
  std::string file;
  size2 size;
  bool found = false;          // false: a placeholder size
  std::filesystem::path path;  // where it was found, when found
};

class texture_cache {
 public:
  static texture_cache& instance();  // the current context's
  texture_cache();
  ~texture_cache();
  texture_cache(const texture_cache&) = delete;
  texture_cache& operator=(const texture_cache&) = delete;

  // Back to the start state: no folders, no table, nothing cached, not quiet.
  void reset();

  // Asset folders, searched in order. Clears the cache.
  void set_asset_folders(std::vector<std::filesystem::path> folders);
  const std::vector<std::filesystem::path>& asset_folders() const;
  // Loads the placeholder table, replacing the one before (an unreadable file
  // leaves no table); placeholder sizes already handed out are forgotten.
  void load_placeholder_table(const std::filesystem::path& file);
  // The size the table gives a name, found or not (100 x 100 without a match).
  size2 placeholder_size(std::string_view file) const;
  // Gives one picture a size without a file (tests).
  void set_size(std::string_view file, size2 size);
  // Silences the cache's messages (missing pictures, bad table lines).
  void set_quiet(bool quiet);
  bool quiet() const;

  // The picture, loaded on first use. The reference stays valid until the next
  // clear(), reset() or set_asset_folders(), and for a placeholder until the next
  // load_placeholder_table().
  const texture& add(std::string_view file);
  size2 size_of(std::string_view file) { return add(file).size; }
  // The full path of an asset file (picture, sound, font) under the folders, or empty.
  // Absolute names and names with ".." are not looked up.
  std::filesystem::path find_asset(std::string_view file) const;
  // Forgets every loaded picture and size (not the folders or the table).
  void clear();

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
