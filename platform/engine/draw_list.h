// The draw list: what a frame shows, as plain records in drawing order.
//
// Each kind of node puts its own record in (node::draw); a drawer reads records
// only, never nodes. Every record has the node's whole transform (node space to
// design space), its content size, its colour and its drawn opacity (its own
// times what its ancestors hand down), and then what it is:
// - a quad: a picture over the node's content rectangle, or over the part of it
//   that a bar has filled;
// - a text: a label's text, font, box and alignment, and once its letters have
//   been handed out, the colour and opacity of each letter that shows;
// - strokes: a draw node's segments and dots, in its own space;
// - a glow: where a particle system emits, and the file it was made from.
// A record under a scroll view is clipped to the view's box.
//
// Decisions:
// - A node that shows nothing (hidden, fully transparent, an empty bar, a plain
//   node) puts nothing in; a label whose letters show one by one puts its text
//   in even at opacity 0, since each letter shows by its own.
// - Records are plain values, but their texts and point lists are views into the
//   nodes that put them, good until the next frame changes the tree.
// - A record keeps the node that put it, for tests and for sorting by global z;
//   a drawer never reads it.
#pragma once

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/geometry.h"

namespace engine {

class node;

enum class h_align { left, centre, right };
enum class v_align { top, centre, bottom };

// A draw node's pieces; a dot is round, a segment has round ends.
struct segment {
  vec2 from, to;
  float radius;
  rgba colour;
};
struct dot {
  vec2 at;
  float radius;
  rgba colour;
};

struct quad_record {
  std::string_view picture;
  rect part;  // of the content rectangle (0, 0)-size: all of it, or a bar's filled part
};

// A letter that shows, by its character's index in the text.
struct letter_look {
  int index = 0;
  rgb colour;
  int opacity = 255;  // as drawn
};

struct text_record {
  std::string_view text, font;
  float font_size = 0;
  float wrap_width = 0;  // 0: lines break only at line breaks
  h_align h = h_align::left;
  v_align v = v_align::top;
  // Letter by letter: only the letters listed show, each in its own looks;
  // otherwise the whole text shows in the record's colour and opacity.
  bool by_letter = false;
  std::span<const letter_look> letters;  // in the order of the text
};

struct strokes_record {
  std::span<const segment> segments;
  std::span<const dot> dots;
};

struct glow_record {
  std::string_view file;
  vec2 at;  // in node units
};

// The box a scroll view shows its inside through: its content rectangle through
// its world transform, within the box of the one around it.
struct clip_box {
  affine world;
  size2 size;
  int outer = -1;  // index in the list's clips, or none
};

struct draw_record {
  const node* source = nullptr;
  affine world;  // node space to design space
  size2 size;    // content size
  rgb colour;
  int opacity = 255;
  int clip = -1;  // index in the list's clips, or none
  std::variant<quad_record, text_record, strokes_record, glow_record> what;
};

// Where a node is drawn and how opaque, as the tree hands it down.
struct draw_state {
  affine world;
  int opacity = 255;   // the node's own times what reaches it
  int reaching = 255;  // what reaches it from above
  int clip = -1;
};

class draw_list {
 public:
  const std::vector<draw_record>& records() const { return records_; }
  const std::vector<clip_box>& clips() const { return clips_; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const draw_record& operator[](std::size_t i) const { return records_[i]; }

  // --- building, as the director does it ---
  void clear() {
    records_.clear();
    clips_.clear();
  }
  // One record of n's, drawn as `at` says, with the node's size and colour now.
  // Any kind of node; a template so that this header need not know nodes.
  template <class Node, class Payload>
  void add(const Node& n, const draw_state& at, const Payload& what) {
    records_.emplace_back(&n, at.world, n.content_size(), n.colour(), at.opacity, at.clip, what);
  }
  // A clip box for what lies under a node; answers its index.
  int add_clip(const clip_box& box) {
    clips_.push_back(box);
    return static_cast<int>(clips_.size()) - 1;
  }
  // Stable: records of equal global z keep their order.
  void sort_by_global_z();

 private:
  std::vector<draw_record> records_;
  std::vector<clip_box> clips_;
};

}  // namespace engine
