/*
 * Finds a font file for a name, opens it through FreeType and hands out rendered glyphs with their
 * metrics. face_for tries candidate files through open, which keeps one owned face per path, while
 * by_name_ only points at those faces. A face renders a code point at a size when first asked and
 * then answers from its own cache. Failed lookups and renders are kept as well, as null or as an
 * empty glyph.
 */
#include "host/core/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/engine/label.h"
#include "platform/engine/texture_cache.h"

namespace host {

namespace {

// Where Debian and its relatives keep a plain sans-serif face.
constexpr const char* system_fonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

// Rendered glyphs of sizes that an animation passes through are not needed again.
constexpr std::size_t most_glyphs = 20000;

}  // namespace

std::vector<char32_t> label_characters(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view ch = text.substr(at, engine::character_length(text, at));
    at += ch.size();
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) {
      out.push_back(lead < 0x80 ? lead : 0xfffd);
      continue;
    }
    // The split hands over whole code points only: the lead's bits, then six a byte.
    char32_t code = lead & (0xffu >> (ch.size() + 1));
    // For the bytes E2 82 AC the lead leaves 0x2, and the steps give 0x82 and then 0x20ac, the
    // euro sign.
    for (std::size_t k = 1; k < ch.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(ch[k]) & 0x3fu);
    out.push_back(code);
  }
  return out;
}

font_face::~font_face() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const glyph_bitmap& font_face::glyph(char32_t code, int px_w, int px_h) {
  const auto key = std::make_tuple(code, px_w, px_h);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (glyphs_.size() >= most_glyphs) glyphs_.clear();
  glyph_bitmap& g = glyphs_[key];
  auto face = static_cast<FT_Face>(face_);
  // The size is state of the face, shared by all its glyphs, so it is set before each load. On
  // failure the entry just made stays empty, with no advance.
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(px_w), static_cast<FT_UInt>(px_h)) != 0)
    return g;
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // FreeType counts this advance in 64ths of a pixel: 608 becomes 9.5.
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // The advance is set by now, so a space, which has no pixels, still moves the pen.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.pitch = g.width;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.cover.resize(static_cast<std::size_t>(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y) {
    // The next load on this face overwrites the slot, so the rows are copied out, without their
    // padding: of a 12-byte row that is 10 pixels wide, 10 bytes are kept.
    std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, g.width,
                g.cover.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
  }
  return g;
}

font_library::font_library() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

font_library::~font_library() {
  by_name_.clear();
  by_path_.clear();  // faces go before their library
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

font_face* font_library::open(const std::filesystem::path& file) {
  if (file.empty() || !library_) return nullptr;
  if (auto it = by_path_.find(file); it != by_path_.end()) return it->second.get();
  FT_Face face = nullptr;
  font_face* result = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) == 0) {
    // The constructor is private and open to this friend class, but not to make_unique.
    auto f = std::unique_ptr<font_face>(new font_face());
    f->face_ = face;
    const float asc = static_cast<float>(face->ascender);
    const float desc = static_cast<float>(-face->descender);
    // The descender is normally negative: 1900 and -500 make 1900 / 2400, about 0.79. Metrics that
    // give no usable share leave the default.
    if (asc > 0 && asc + desc > 0) f->ascent_share_ = asc / (asc + desc);
    result = f.get();
    by_path_[file] = std::move(f);
  } else {
    by_path_[file] = nullptr;  // not a font: not tried again
  }
  return result;
}

font_face* font_library::face_for(std::string_view font_name) {
  // A null stored here is an answer too, so the search runs once for each name.
  if (auto it = by_name_.find(font_name); it != by_name_.end()) return it->second;
  const engine::texture_cache& assets = engine::texture_cache::instance();
  font_face* f = nullptr;
  if (!font_name.empty()) f = open(assets.find_asset(font_name));
  if (!f) f = open(assets.find_asset("arial.ttf"));
  for (const char* path : system_fonts) {
    if (f) break;
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) f = open(path);
  }
  by_name_.emplace(std::string(font_name), f);
  return f;
}

}  // namespace host
