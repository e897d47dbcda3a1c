// A written PNG reads back through libpng's own reader, to its last chunk (so
// every chunk's CRC and the stream's checksum are checked), as exactly the pixels
// it was given: painted frames as `shot` writes them, and every pixel layout the
// writer takes, in one strip or several.
#include "host/core/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/core/frame_surface.h"
#include "platform/engine/label.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

// The pixels as the file stores them: R, G, B and A when it has alpha, rows packed.
struct stored_pixels {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> bytes;
};

// Apart from the function that reads, so that nothing it changes is a local of
// the frame libpng jumps back to on an error.
bool decode(png_structp png, png_infop info, std::FILE* in, stored_pixels& out) {
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, in);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
      (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA))
    return false;
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.channels = png_get_channels(png, info);
  const std::size_t row_size = png_get_rowbytes(png, info);
  out.bytes.resize(row_size * static_cast<std::size_t>(out.height));
  rows.resize(static_cast<std::size_t>(out.height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = out.bytes.data() + y * row_size;
  png_read_image(png, rows.data());
  png_read_end(png, info);
  return true;
}

std::optional<stored_pixels> read_to_the_end(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  stored_pixels out;
  const bool ok = png && info && decode(png, info, in, out);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(in);
  if (!ok) return std::nullopt;
  return out;
}

// What the file should hold for a view: its pixels in R, G, B(, A) order, without
// alpha when the view is opaque.
stored_pixels expected_of(const host::pixel_view& v) {
  stored_pixels want{v.width, v.height, v.opaque ? 3 : 4, {}};
  want.bytes.reserve(static_cast<std::size_t>(v.width) * v.height * want.channels);
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) {
      const std::uint8_t* p = v.data + static_cast<std::ptrdiff_t>(y) * v.pitch + x * 4;
      want.bytes.push_back(p[v.bgra ? 2 : 0]);
      want.bytes.push_back(p[1]);
      want.bytes.push_back(p[v.bgra ? 0 : 2]);
      if (!v.opaque) want.bytes.push_back(p[3]);
    }
  return want;
}

// How many strips the writer cuts the view's rows into, at least.
std::size_t strips_of(const host::pixel_view& v) {
  const std::size_t row = 1 + static_cast<std::size_t>(v.width) * (v.opaque ? 3 : 4);
  return row * static_cast<std::size_t>(v.height) / host::png_strip_bytes;
}

void expect_round_trip(const host::pixel_view& view, const std::filesystem::path& file) {
  std::string error;
  ASSERT_TRUE(host::write_png(file, view, error)) << error;
  const auto stored = read_to_the_end(file);
  ASSERT_TRUE(stored.has_value()) << "libpng could not read " << file;
  const stored_pixels want = expected_of(view);
  ASSERT_EQ(stored->width, want.width);
  ASSERT_EQ(stored->height, want.height);
  ASSERT_EQ(stored->channels, want.channels);
  ASSERT_EQ(stored->bytes.size(), want.bytes.size());
  std::size_t first_wrong = 0;
  while (first_wrong < want.bytes.size() && stored->bytes[first_wrong] == want.bytes[first_wrong])
    ++first_wrong;
  const std::size_t pixel = first_wrong / static_cast<std::size_t>(want.channels);
  EXPECT_EQ(first_wrong, want.bytes.size())
      << "first wrong at pixel " << pixel % static_cast<std::size_t>(want.width) << ", "
      << pixel / static_cast<std::size_t>(want.width);
}

class png_file_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    char pattern[] = "/tmp/velkrin-png-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    kit::engine_test::TearDown();
  }

  std::filesystem::path folder_;
};

// Flat blocks, as frames of boxes have, beside blocks of noise that no filter
// flattens, so that both long matches and literals cross the strips' seams.
std::uint8_t pattern_byte(int x, int y, int k, std::uint32_t& noise) {
  noise = noise * 1664525u + 1013904223u;
  if ((x / 16 + y / 8) % 3 == 0) return static_cast<std::uint8_t>(noise >> 24);
  return static_cast<std::uint8_t>((x / 16) * 37 + (y / 8) * 11 + k * 71);
}

TEST_F(png_file_test, AShotReadsBackAsExactlyThePaintedPixels) {
  // A picture of flat blocks and noise, stretched over the whole design space,
  // under a turned copy and a label, so that every row of every frame differs.
  host::image art;
  art.width = 61;
  art.height = 47;
  art.rgba.resize(static_cast<std::size_t>(art.width) * art.height * 4);
  std::uint32_t noise = 7;
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x)
      for (int k = 0; k < 4; ++k)
        art.rgba[(static_cast<std::size_t>(y) * art.width + x) * 4 + k] =
            k == 3 ? 255 : pattern_byte(x * 4, y * 4, k, noise);
  std::string error;
  ASSERT_TRUE(host::write_png(folder_ / "art.png", host::view_of(art), error)) << error;
  engine::texture_cache::instance().set_asset_folders({folder_});
  kit::run(engine::scene::create());
  engine::scene& sc = *kit::running_scene();
  auto back = engine::sprite::create("art.png");
  back->set_position(512, 384);
  back->set_scale(1024.0f / 61, 768.0f / 47);
  sc.add_child(std::move(back));
  auto turned = engine::sprite::create("art.png");
  turned->set_position(400, 300);
  turned->set_rotation(25);
  turned->set_scale(5);
  turned->set_opacity(160);
  sc.add_child(std::move(turned));
  auto text = engine::label::create("Case 1: Velkrin", "arial.ttf", 60);
  text->set_position(512, 600);
  sc.add_child(std::move(text));
  kit::step_frames();

  struct Case {
    int width, height;
    std::size_t strips;  // at least
  };
  const Case cases[] = {
      {1920, 1080, 8},  // the busiest shot's size
      {1023, 767, 3},   // odd width, rows not a multiple of the strips
      {333, 2001, 2},   // narrow and tall
      {1280, 1, 0},     // one row
      {1, 1, 0},
  };
  host::frame_surface surface;
  for (const Case& c : cases) {
    const engine::size2 frame{static_cast<float>(c.width), static_cast<float>(c.height)};
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::director::instance().set_frame_size(frame);
    engine::director::instance().build_draw_list();
    std::string why;
    const auto view = surface.paint(frame, why);
    ASSERT_TRUE(view.has_value()) << why;
    ASSERT_TRUE(view->bgra && view->opaque);
    EXPECT_GE(strips_of(*view), c.strips);
    expect_round_trip(*view, folder_ / "shot.png");
  }
}

TEST_F(png_file_test, EveryPixelLayoutReadsBackExactly) {
  struct Case {
    const char* name;
    int width, height, padding;  // bytes after each row
    bool bgra, opaque;
    std::size_t strips;  // at least
  };
  const Case cases[] = {
      {"straight RGBA in strips", 700, 400, 0, false, false, 2},
      {"BGRA with alpha, padded rows", 701, 401, 12, true, false, 2},
      {"opaque RGBA, alpha left out", 999, 700, 4, false, true, 3},
      {"opaque BGRA, one row", 4096, 1, 8, true, true, 0},
      {"one pixel with alpha", 1, 1, 0, false, false, 0},
      {"one column", 1, 3000, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int pitch = c.width * 4 + c.padding;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(pitch) * c.height, 0xee);
    std::uint32_t noise = 1;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 4; ++k)
          data[static_cast<std::size_t>(y) * pitch + x * 4 + k] =
              k == 3 && c.opaque ? 255 : pattern_byte(x, y, k, noise);
    const host::pixel_view view{c.width, c.height, pitch, data.data(), c.bgra, c.opaque};
    EXPECT_GE(strips_of(view), c.strips);
    expect_round_trip(view, folder_ / "picture.png");
  }
}

TEST_F(png_file_test, AFileThatCannotBeWrittenIsReportedAndNotLeft) {
  struct Case {
    const char* name;
    host::pixel_view view;
    std::filesystem::path file;
    const char* reason;
  };
  const std::uint8_t pixel[4] = {1, 2, 3, 255};
  const Case cases[] = {
      {"empty frame", {0, 0, 0, pixel, false, false}, folder_ / "empty.png", "the frame is empty"},
      {"no pixels", {1, 1, 4, nullptr, false, false}, folder_ / "none.png", "the frame is empty"},
      {"missing folder",
       {1, 1, 4, pixel, false, false},
       folder_ / "missing" / "shot.png",
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(host::write_png(c.file, c.view, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
}

}  // namespace
