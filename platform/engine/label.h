// TrueType labels, with access to each letter.
//
// The letter count is the text's character count; letter i is the glyph node of
// character i, or null for a space or a line break. When the text is set, the
// letters take the label's colour and opacity; afterwards each letter's own opacity
// decides whether it shows, so a label at opacity 0 shows a letter set to 255.
// Headless metrics are simple: each character advances by half the font size and
// a line is the font size high.
//
// Letters are made on the first letter() call after the text is set, so a label
// made and then given its colour and opacity hands those to its letters. Setting a
// different text drops the old letters (they are destroyed at the end of the frame,
// so a letter's own callback may set the text); setting the same text keeps them.
// Characters are UTF-8 code points (split_characters below, which a drawer of
// letters uses too); a byte that is not valid UTF-8 counts as one character.
//
// A letter is a part of the label, not one of its children: its parent() is the
// label, it runs its timers and actions while the label is in the running scene,
// and the label's text record shows it by its own opacity and colour. It stands
// at the centre of its cell, in the label's own space (origin at the lower-left
// corner of the content), with the cell as its content size.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/node.h"

namespace engine {

// One letter of a label.
class glyph : public node {
 public:
  const char* kind() const override { return "letter"; }
  // The character's bytes.
  const std::string& character() const { return character_; }

 private:
  friend class label;
  std::string character_;
};

// The characters of a text as a label counts them, each as its bytes: a UTF-8
// code point, or a byte that starts none on its own. Character i is the one letter(i)
// stands for, so a drawer that shows letters by index splits the text with this.
std::vector<std::string_view> split_characters(std::string_view text);
// The byte length of the character of that split that starts at byte `at`: the
// same split, walked without making a list (a drawer does it every frame).
std::size_t character_length(std::string_view text, std::size_t at);

class label : public node {
 public:
  // dimensions 0 x 0: the label takes the size of its text. Anchor at the centre.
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
  // A width wraps the text at spaces (a longer word is cut); either extent 0 takes
  // the text's own. The content size follows.
  size2 dimensions() const { return dimensions_; }
  void set_dimensions(size2 d);

  int letter_count() const;
  // The glyph node of character i, or null for a space, a line break or i out of range.
  node* letter(int i) const;
  // Whether the letters have been made since the text was last set (a drawer then
  // shows each by its own opacity).
  bool letters_made() const { return letters_made_; }
  // The number of lines after wrapping.
  int line_count() const { return lines_; }

 protected:
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  struct cell {
    std::size_t offset = 0, length = 0;  // bytes of the text
    int line = 0, column = 0;
  };
  void rebuild_letters();
  void make_letters() const;
  std::string text_, font_;
  float font_size_ = 0;
  size2 dimensions_;
  h_align h_ = h_align::left;
  v_align v_ = v_align::top;
  std::vector<cell> cells_;
  std::vector<int> line_widths_;  // in columns
  int lines_ = 0;
  // By character; null for a blank. The label owns them as its parts.
  mutable std::vector<glyph*> letters_;
  mutable bool letters_made_ = false;
  // The letters that showed in the last draw list, which its text record views.
  mutable std::vector<letter_look> looks_;
};

}  // namespace engine
