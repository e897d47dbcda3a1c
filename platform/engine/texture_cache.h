// The texture cache: picture file names to picture sizes.
//
// Pictures are looked up under the asset folders that the host or a test sets
// (names are case-sensitive). A PNG that exists gives its real size, read from its
// header. A missing picture is not an error: it takes a size from the placeholder
// table (assets/placeholder_sizes.txt: name or pattern, width, height), is reported
// once on the error stream, and the game goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"

namespace engine {

struct texture {
  std::string file;
  size2 size;
  bool found = false;          // false: a placeholder size
  std::filesystem::path path;  // where it was found, when found
};

class texture_cache {
 public:
  static texture_cache& instance();

  // Asset folders, searched in order. Clears the cache.
  void set_asset_folders(std::vector<std::filesystem::path> folders);
  const std::vector<std::filesystem::path>& asset_folders() const;
  // Loads the placeholder table; without one every missing picture is 100 x 100.
  void load_placeholder_table(const std::filesystem::path& file);
  // Gives one picture a size without a file (tests).
  void set_size(std::string_view file, size2 size);

  // The picture, loaded on first use.
  const texture& add(std::string_view file);
  size2 size_of(std::string_view file) { return add(file).size; }
  // The full path of an asset file (picture, sound, font) under the folders, or empty.
  std::filesystem::path find_asset(std::string_view file) const;
  // Forgets every loaded picture and size (not the folders or the table).
  void clear();
};

}  // namespace engine
