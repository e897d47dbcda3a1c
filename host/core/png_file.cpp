#include "host/core/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace host {
namespace {

// A shot is written while the game waits, so speed goes before size: each strip
// is a deflate stream of its own on a thread of its own, ended on a byte boundary,
// and the strips one after another make the file's one zlib stream.
// Beyond 12 threads a 1080p frame goes no faster.
constexpr int most_threads = 16;
// The fastest level; on frames of flat boxes levels 2 and 3 save under 2 %.
constexpr int deflate_level = 1;
// The compressed stream is cut into IDAT chunks of at most this many bytes.
constexpr std::size_t idat_bytes = std::size_t{1} << 20;
// zlib's stream header: deflate with a 32 KiB window, fastest level.
constexpr std::uint8_t zlib_header[2] = {0x78, 0x01};
static_assert((zlib_header[0] * 256 + zlib_header[1]) % 31 == 0);

constexpr std::uint8_t filter_none = 0, filter_up = 2;
// zlib counts its buffers in 32 bits: input and output go to it in pieces.
constexpr std::size_t zlib_piece = std::size_t{1} << 30;

// One row as PNG stores it before compression: R, G, B (and A) from the view's
// four-byte pixels, less the pixel above when `above` is given. On the busiest
// frame this "up" filter compresses faster than "sub", and 13 % smaller.
template <bool Bgra, int Channels>
void filter_row(const std::uint8_t* row, const std::uint8_t* above, int width, std::uint8_t* out) {
  constexpr int r = Bgra ? 2 : 0, b = Bgra ? 0 : 2;
  if (!above) {
    for (int x = 0; x < width; ++x, row += 4, out += Channels) {
      out[0] = row[r];
      out[1] = row[1];
      out[2] = row[b];
      if constexpr (Channels == 4) out[3] = row[3];
    }
    return;
  }
  for (int x = 0; x < width; ++x, row += 4, above += 4, out += Channels) {
    out[0] = static_cast<std::uint8_t>(row[r] - above[r]);
    out[1] = static_cast<std::uint8_t>(row[1] - above[1]);
    out[2] = static_cast<std::uint8_t>(row[b] - above[b]);
    if constexpr (Channels == 4) out[3] = static_cast<std::uint8_t>(row[3] - above[3]);
  }
}

using row_filter = void (*)(const std::uint8_t*, const std::uint8_t*, int, std::uint8_t*);

row_filter filter_for(const pixel_view& pixels) {
  if (pixels.opaque) return pixels.bgra ? filter_row<true, 3> : filter_row<false, 3>;
  return pixels.bgra ? filter_row<true, 4> : filter_row<false, 4>;
}

// Rows [first, end) compressed, with the Adler-32 and the length of what went in.
struct strip {
  int first = 0, end = 0;
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
  std::size_t filtered = 0;
};

// Compresses `size` bytes into `out`, which grows as it fills; `flush` is given
// with the last of them. False when zlib refuses.
bool compress(z_stream& z, std::vector<std::uint8_t>& out, const std::uint8_t* data,
              std::size_t size, int flush) {
  do {
    const std::size_t n = std::min(size, zlib_piece);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(n);
    data += n;
    size -= n;
    const int mode = size == 0 ? flush : Z_NO_FLUSH;
    for (;;) {
      // A flush given less than a few bytes of room would be marked twice.
      const std::size_t used = out.size() - z.avail_out;
      if (z.avail_out < 64) {
        out.resize(out.size() + std::min(std::max(out.size(), std::size_t{4096}), zlib_piece));
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
      }
      const int result = deflate(&z, mode);
      if (result == Z_STREAM_ERROR) return false;
      if (mode == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) break;
    }
  } while (size > 0);
  return true;
}

// The strip's rows filtered and compressed; the last strip ends the deflate
// stream, the others end on a byte boundary with the stream still open.
bool compress_strip(const pixel_view& pixels, row_filter filter, bool last, strip& s) {
  z_stream z{};
  if (deflateInit2(&z, deflate_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  const int channels = pixels.opaque ? 3 : 4;
  const std::size_t row_size = 1 + static_cast<std::size_t>(pixels.width) * channels;
  bool ok = true;
  try {
    std::vector<std::uint8_t> row(row_size);
    s.deflated.resize(
        std::min(row_size * static_cast<std::size_t>(s.end - s.first) / 8 + 64, zlib_piece));
    z.next_out = s.deflated.data();
    z.avail_out = static_cast<uInt>(s.deflated.size());
    for (int y = s.first; ok && y < s.end; ++y) {
      const std::uint8_t* here = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
      row[0] = y == 0 ? filter_none : filter_up;
      filter(here, y == 0 ? nullptr : here - pixels.pitch, pixels.width, row.data() + 1);
      s.adler = adler32_z(s.adler, row.data(), row_size);
      const int flush = y + 1 < s.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
      ok = compress(z, s.deflated, row.data(), row_size, flush);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  s.deflated.resize(s.deflated.size() - z.avail_out);
  s.filtered = row_size * static_cast<std::size_t>(s.end - s.first);
  deflateEnd(&z);
  return ok;
}

void put_be32(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

// The whole zlib stream of the image's filtered rows; empty when memory or zlib
// failed.
std::vector<std::uint8_t> zlib_stream(const pixel_view& pixels) {
  const int channels = pixels.opaque ? 3 : 4;
  const std::size_t row_size = 1 + static_cast<std::size_t>(pixels.width) * channels;
  const std::size_t total = row_size * static_cast<std::size_t>(pixels.height);
  const auto count = static_cast<int>(std::min<std::size_t>(
      (total + png_strip_bytes - 1) / png_strip_bytes, static_cast<std::size_t>(pixels.height)));
  std::vector<strip> strips(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    strip& s = strips[static_cast<std::size_t>(i)];
    s.first = static_cast<int>(static_cast<long long>(pixels.height) * i / count);
    s.end = static_cast<int>(static_cast<long long>(pixels.height) * (i + 1) / count);
  }

  const row_filter filter = filter_for(pixels);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (int i; (i = next++) < count;)
      if (!compress_strip(pixels, filter, i + 1 == count, strips[static_cast<std::size_t>(i)]))
        failed = true;
  };
  const int threads = std::min(
      {count, most_threads, std::max(1, static_cast<int>(std::thread::hardware_concurrency()))});
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads));
  // Without a thread to spare (an address-space limit, say) fewer do the work.
  try {
    while (static_cast<int>(helpers.size()) + 1 < threads) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& t : helpers) t.join();
  if (failed) return {};

  std::size_t size = sizeof zlib_header + 4;
  uLong adler = 1;
  for (const strip& s : strips) {
    size += s.deflated.size();
    adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(s.filtered));
  }
  std::vector<std::uint8_t> stream;
  stream.reserve(size);
  stream.insert(stream.end(), std::begin(zlib_header), std::end(zlib_header));
  for (const strip& s : strips) stream.insert(stream.end(), s.deflated.begin(), s.deflated.end());
  stream.resize(size);
  put_be32(stream.data() + size - 4, static_cast<std::uint32_t>(adler));
  return stream;
}

// libpng's own handlers print a line of their own ("libpng error: Write Error")
// beside the caller's message, which gives the file's reason from errno.
[[noreturn]] void png_failed(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void png_warned(png_structp /*png*/, png_const_charp /*message*/) {}

// Writes the signature and header, the stream as IDAT chunks and the end, through
// libpng's chunk writer; false when libpng or the file failed.
bool write_chunks(std::FILE* out, const pixel_view& pixels,
                  const std::vector<std::uint8_t>& stream) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8,
               pixels.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows are compressed already, so the stream goes out as it is.
  static constexpr png_byte idat[5] = "IDAT";
  static constexpr png_byte iend[5] = "IEND";
  for (std::size_t at = 0; at < stream.size(); at += idat_bytes)
    png_write_chunk(png, idat, stream.data() + at, std::min(idat_bytes, stream.size() - at));
  png_write_chunk(png, iend, nullptr, 0);
  png_write_flush(png);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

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
  // Compressed before the file is opened: short of memory, an older file stays.
  std::vector<std::uint8_t> stream;
  try {
    stream = zlib_stream(pixels);
  } catch (const std::bad_alloc&) {
  }
  if (stream.empty()) {
    error = "not enough memory to compress the frame";
    return false;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  errno = 0;
  bool ok = write_chunks(out, pixels, stream);
  const int write_errno = errno;
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    error = write_errno ? std::strerror(write_errno) : "the file could not be written";
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return ok;
}

}  // namespace host
