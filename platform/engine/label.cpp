/*
 * Lays text out on a grid whose columns are half the font size wide. rebuild_letters places the
 * characters in cells and sets the content size; make_letters turns those cells into glyph nodes
 * the first time a letter is asked for. From then on draw lists the letters singly, until new text
 * or dimensions drop them and the whole text is shown as one again.
 */
#include "platform/engine/label.h"

#include <algorithm>

namespace engine {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// A tab is not blank here: it takes a cell and gets a glyph like a letter.
bool is_blank(std::string_view ch) { return ch == " " || ch == "\n"; }

}  // namespace

// 1 for a byte that starts no UTF-8 character.
std::size_t character_length(std::string_view s, std::size_t i) {
  // Needs i < s.size().
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c >= 0xc2 && c <= 0xdf   ? 2
                  : c >= 0xe0 && c <= 0xef ? 3
                  : c >= 0xf0 && c <= 0xf4 ? 4
                                           : 1;
  // A cut-off or broken sequence counts as single bytes, so a caller stepping by the result always
  // moves on.
  if (n == 1 || i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if (!is_continuation(static_cast<unsigned char>(s[i + k]))) return 1;
  return n;
}

// The pieces are views into text, which must outlive them, and together they cover all its bytes
// in order.
std::vector<std::string_view> split_characters(std::string_view text) {
  std::vector<std::string_view> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = character_length(text, i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::unique_ptr<label> label::create(std::string_view text, std::string_view font, float font_size,
                                     size2 dimensions, h_align h, v_align v) {
  auto l = std::make_unique<label>();
  l->set_anchor({0.5f, 0.5f});
  l->font_ = std::string(font);
  // A size of 0 makes the advance 0, which also turns wrapping off.
  l->font_size_ = font_size > 0 ? font_size : 0;
  l->dimensions_ = dimensions;
  l->h_ = h;
  l->v_ = v;
  l->text_ = std::string(text);
  l->rebuild_letters();
  return l;
}

void label::set_text(std::string_view text) {
  // The same text keeps its letters and what was done to them.
  if (text == text_) return;
  text_ = std::string(text);
  rebuild_letters();
}

void label::set_dimensions(size2 d) {
  dimensions_ = d;
  // Rebuilds even for equal dimensions, so letters handed out earlier are dropped.
  rebuild_letters();
}

// Counts blanks and line breaks too, so an index here is a character's index in the text.
int label::letter_count() const { return static_cast<int>(cells_.size()); }

// Null for a blank as well as for an index out of range.
node* label::letter(int i) const {
  if (i < 0 || i >= letter_count()) return nullptr;
  if (!letters_made_) make_letters();
  return letters_[static_cast<std::size_t>(i)];
}

void label::draw(draw_list& out, const draw_state& at) const {
  text_record t;
  t.text = text_;
  t.font = font_;
  t.font_size = font_size_;
  t.wrap_width = dimensions_.width;
  t.h = h_;
  t.v = v_;
  if (letters_made_) {
    // A letter shows by its own opacity against what reaches the label; the
    // label's own opacity does not dim it.
    looks_.clear();
    // The record views looks_, so drawing the label again overwrites the letters of its earlier
    // record.
    for (std::size_t i = 0; i < letters_.size(); ++i) {
      const glyph* g = letters_[i];
      if (!g || !g->visible()) continue;
      looks_.push_back(
          {static_cast<int>(i), g->colour(), (g->opacity() * at.reaching + 127) / 255});
    }
    t.by_letter = true;
    t.letters = looks_;
  } else if (at.opacity <= 0) {
    return;
  }
  out.add(*this, at, t);
}

void label::rebuild_letters() {
  // The plain pointers in letters_ refer to these parts, so both must go together.
  drop_parts();
  letters_.clear();
  letters_made_ = false;
  cells_.clear();
  line_widths_.clear();

  const float advance = font_size_ / 2;
  const bool wrap = dimensions_.width > 0 && advance > 0;
  // Capped so that a huge width cannot overflow the count.
  const int columns =
      wrap ? static_cast<int>(std::clamp(dimensions_.width / advance, 1.0f, 1e6f)) : 0;

  const std::vector<std::string_view> chars = split_characters(text_);
  auto cell_of = [&](std::string_view ch, int line, int column) {
    return cell{static_cast<std::size_t>(ch.data() - text_.data()), ch.size(), line, column};
  };
  int line = 0, column = 0;
  int used = 0;  // columns of the current line up to its last non-space
  auto end_line = [&] {
    line_widths_.push_back(used);
    ++line;
    column = used = 0;
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string_view ch = chars[i];
    if (ch == "\n") {
      // A line break gets a cell too, which keeps cell and character indices equal.
      cells_.push_back(cell_of(ch, line, column));
      end_line();
      continue;
    }
    // Spaces never start a new line when wrapping; they hang over the end of the current one.
    if (wrap && ch != " ") {
      const bool word_start = i == 0 || is_blank(chars[i - 1]);
      if (word_start && column > 0) {
        // With 10 columns, "hello world" reaches the w at column 6; 6 + 5 is over 10, so the word
        // moves down and the first line is 5 wide.
        int word = 0;
        for (std::size_t k = i; k < chars.size() && !is_blank(chars[k]); ++k) ++word;
        if (column + word > columns) end_line();
      }
      if (column >= columns) end_line();  // a word longer than the line
    }
    cells_.push_back(cell_of(ch, line, column));
    ++column;
    // Trailing spaces are left out of a wrapped line's width, so they do not shift centred or
    // right-aligned text.
    if (ch != " " || !wrap) used = column;
  }
  // Text ending in a line break gets a last line of width 0, so "a\n" has two lines; empty text
  // has none.
  if (!chars.empty()) line_widths_.push_back(used);
  lines_ = static_cast<int>(line_widths_.size());

  int widest =
      line_widths_.empty() ? 0 : *std::max_element(line_widths_.begin(), line_widths_.end());
  set_content_size({dimensions_.width > 0 ? dimensions_.width : widest * advance,
                    dimensions_.height > 0 ? dimensions_.height : lines_ * font_size_});
}

void label::make_letters() const {
  const float advance = font_size_ / 2;
  const float line_height = font_size_;
  const size2 box = content_size();
  const float text_height = lines_ * line_height;
  // The upper edge of the first line, with y up. In a box 100 high, text 40 high starts at 100, 70
  // or 40 for top, centre or bottom.
  float top = box.height;
  if (v_ == v_align::centre) top = (box.height + text_height) / 2;
  if (v_ == v_align::bottom) top = text_height;

  letters_.clear();
  letters_.reserve(cells_.size());
  for (const cell& c : cells_) {
    std::string_view ch = std::string_view(text_).substr(c.offset, c.length);
    if (is_blank(ch)) {
      // The null entry keeps letters_ in step with cells_.
      letters_.push_back(nullptr);
      continue;
    }
    float line_width = line_widths_[static_cast<std::size_t>(c.line)] * advance;
    float left = 0;
    if (h_ == h_align::centre) left = (box.width - line_width) / 2;
    if (h_ == h_align::right) left = box.width - line_width;
    auto g = std::make_unique<glyph>();
    g->character_ = std::string(ch);
    g->set_anchor({0.5f, 0.5f});
    g->set_content_size({advance, line_height});
    // The half steps place the glyph's centre, as its anchor is (0.5, 0.5): with an advance of 10,
    // column 2 lies at left + 25.
    g->set_position(left + (c.column + 0.5f) * advance, top - (c.line + 0.5f) * line_height);
    g->set_colour(colour());
    g->set_opacity(opacity());
    letters_.push_back(add_part(std::move(g)));
  }
  letters_made_ = true;
}

}  // namespace engine
