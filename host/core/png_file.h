// PNG files: pictures are read through libpng; shots are written here, their
// rows compressed with zlib in strips on several threads at once, as fast as a
// frame of 1920 x 1080 needs (the game waits while a shot is written).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Pixels of four bytes R, G, B, A with straight alpha, rows from the top.
struct image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Four-byte pixels somebody else holds: rows `pitch` bytes apart, each pixel R, G,
// B, A, or B, G, R, A as SDL's software renderer writes them; an opaque view's
// alpha is full everywhere, and its file has none.
struct pixel_view {
  int width = 0, height = 0, pitch = 0;
  const std::uint8_t* data = nullptr;
  bool bgra = false;
  bool opaque = false;
};

pixel_view view_of(const image& img);

// A file's rows are compressed in strips of at most this many bytes (a row is a
// filter byte and three or four bytes a pixel), several strips at once. The strips
// depend on the frame only, so a frame's file is the same whatever the cores.
inline constexpr std::size_t png_strip_bytes = std::size_t{128} << 10;

// The picture, or nothing when the file is missing or not a PNG that libpng can read.
std::optional<image> read_png(const std::filesystem::path& file);
// Writes the pixels as an RGBA PNG (RGB when opaque), a standard file any reader
// takes; on failure answers false with the reason and leaves no half-written file.
bool write_png(const std::filesystem::path& file, const pixel_view& pixels, std::string& error);

}  // namespace host
