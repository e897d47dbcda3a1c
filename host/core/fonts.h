// TrueType text through FreeType, for labels and the names in placeholder boxes.
//
// A label's font is looked up under the asset folders, then "arial.ttf" there,
// then a system font (DejaVu Sans and the like), so text shows on any machine.
// Glyphs are rendered once per size and kept.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace host {

struct glyph_bitmap {
  int width = 0, rows = 0, pitch = 0;
  int left = 0, top = 0;  // from the pen to the bitmap's top-left, y up
  float advance = 0;      // pixels
  std::vector<unsigned char> cover;
};

class font_face {
 public:
  ~font_face();
  font_face(const font_face&) = delete;
  font_face& operator=(const font_face&) = delete;

  // The glyph of a code point at a pixel size (width and height of the em).
  const glyph_bitmap& glyph(char32_t code, int px_w, int px_h);
  // The ascender's share of the line (ascender over ascender plus descender).
  float ascent_share() const { return ascent_share_; }

 private:
  friend class font_library;
  font_face() = default;
  void* face_ = nullptr;  // FT_Face
  float ascent_share_ = 0.8f;
  std::map<std::tuple<char32_t, int, int>, glyph_bitmap> glyphs_;
};

class font_library {
 public:
  font_library();
  ~font_library();
  font_library(const font_library&) = delete;
  font_library& operator=(const font_library&) = delete;

  // The face for a font file name as the game gives it; null when no font at all
  // can be found.
  font_face* face_for(std::string_view font_name);

 private:
  font_face* open(const std::filesystem::path& file);
  void* library_ = nullptr;  // FT_Library
  std::map<std::string, font_face*, std::less<>> by_name_;
  std::map<std::filesystem::path, std::unique_ptr<font_face>> by_path_;
};

// The code points of a text, one for each character of the engine's split of it
// (engine::split_characters), so index i is the label's letter i; a byte that starts
// no code point reads as U+FFFD.
std::vector<char32_t> label_characters(std::string_view text);

}  // namespace host
