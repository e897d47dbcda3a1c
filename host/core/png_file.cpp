#include "host/core/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

pixel_view view_of(const image& img) {
  return {img.width, img.height, img.width * 4, img.rgba.data(), false};
}

std::optional<image> read_png(const std::filesystem::path& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  // Pictures are held whole in memory; a header claiming more than a 16384-pixel
  // square is damaged, not art.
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
  return img;
}

bool write_png(const std::filesystem::path& file, const pixel_view& pixels, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0 || !pixels.data) {
    error = "the frame is empty";
    return false;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_const_bytep> rows(static_cast<std::size_t>(pixels.height));
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, out);
    // A shot is written while the game waits: speed over size. Run-length
    // matching on the left-neighbour difference suits frames of flat boxes.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), 8,
                 pixels.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (pixels.bgra) png_set_bgr(png);
    // A frame's alpha is full everywhere: a quarter less to compress.
    if (pixels.opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < pixels.height; ++y)
      rows[static_cast<std::size_t>(y)] =
          pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    error = "libpng could not write it";
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return ok;
}

}  // namespace host
