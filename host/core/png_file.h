// PNG files through libpng: pictures in, shots out.
#pragma once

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

// The picture, or nothing when the file is missing or not a PNG that libpng can read.
std::optional<image> read_png(const std::filesystem::path& file);
// Writes the pixels as an RGBA PNG (RGB when opaque); on failure answers false with the reason.
bool write_png(const std::filesystem::path& file, const pixel_view& pixels, std::string& error);

}  // namespace host
