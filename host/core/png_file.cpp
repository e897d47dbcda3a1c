#include "host/core/png_file.h"

#include <png.h>

#include <cstring>

namespace host {

std::optional<image> read_png(const std::filesystem::path& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  // The canvas holds one frame's pictures in memory; a header claiming more than
  // a 16384-pixel square is damaged, not art.
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  image img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    const unsigned a = img.rgba[i + 3];
    for (int k = 0; k < 3; ++k)
      img.rgba[i + k] = static_cast<std::uint8_t>((img.rgba[i + k] * a + 127) / 255);
  }
  return img;
}

bool write_png(const std::filesystem::path& file, const canvas& c, std::string& error) {
  if (c.width() <= 0 || c.height() <= 0) {
    error = "the frame is empty";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(c.width());
  png.height = static_cast<png_uint_32>(c.height());
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, file.c_str(), 0, c.pixels().data(), 0, nullptr)) {
    error = png.message[0] ? png.message : "libpng failed";
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace host
