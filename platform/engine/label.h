// TrueType labels, with access to each letter.
//
// The letter count is the text's character count; letter i is the glyph node of
// character i, or null for a space or a line break. When the text is set, the
// letters take the label's colour and opacity; afterwards each letter's own opacity
// decides whether it shows, so a label at opacity 0 shows a letter set to 255.
// Headless metrics are simple: each character advances by half the font size and
// a line is the font size high.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace engine {

enum class h_align { left, centre, right };
enum class v_align { top, centre, bottom };

class label : public node {
 public:
  // dimensions 0 x 0: the label takes the size of its text.
  static std::unique_ptr<label> create(std::string_view text, std::string_view font,
                                       float font_size, size2 dimensions = {},
                                       h_align h = h_align::left, v_align v = v_align::top);
  const char* kind() const override { return "label"; }

  const std::string& text() const { return text_; }
  void set_text(std::string_view text);
  const std::string& font() const { return font_; }
  float font_size() const { return font_size_; }
  h_align horizontal_alignment() const { return h_; }
  v_align vertical_alignment() const { return v_; }

  int letter_count() const;
  // The glyph node of character i, or null for a space, a line break or i out of range.
  node* letter(int i) const;

 private:
  void rebuild_letters();
  std::string text_, font_;
  float font_size_ = 0;
  size2 dimensions_;
  h_align h_ = h_align::left;
  v_align v_ = v_align::top;
};

}  // namespace engine
