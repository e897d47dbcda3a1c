/*
 * Paints the director's current draw list onto a software canvas, in list order, so later items
 * cover earlier ones. paint picks a drawing method by each node's kind; that method joins the
 * item's world transform with the design-to-pixel map and clips to the scroll views around the
 * node. Pictures are kept from frame to frame, while scroll clips last for one paint. A picture
 * that cannot be loaded is drawn as a coloured box with its name. The list has to be built before
 * paint is called, and the canvas it returns is overwritten by the next call.
 */
#include "bench/legacy/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/core/png_file.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"

namespace legacy {

namespace {

// The frame behind every scene, as the engine clears it.
constexpr engine::rgb backdrop = engine::black;
// Sizes of the names written in boxes, in pixels.
constexpr int name_px_most = 16, name_px_least = 7, name_px_broken = 11;
// A particle system's glow, in design units.
constexpr float glow_radius = 20;
// Glyphs past this are a label scaled far up for an instant; drawn at this size.
constexpr int text_px_most = 512;

// Alpha stays straight here; the canvas does the premultiplying.
rgba_f from_rgb(engine::rgb c, float alpha) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}

// Length of one transformed axis, which is the scale along it whatever the rotation: (0, 2), a
// quarter turn at double size, gives 2.
float axis_length(float x, float y) { return std::hypot(x, y); }

// The opacity a node's parent hands down to it, as the director works it out.
int inherited_opacity(const engine::node* n) {
  // Parents are collected from the node upwards but applied from the root down, as each one's
  // result depends on what it was handed. The node's own opacity is left out.
  std::vector<const engine::node*> chain;
  for (const engine::node* p = n->parent(); p; p = p->parent()) chain.push_back(p);
  int passed = 255;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int drawn = ((*it)->opacity() * passed + 127) / 255;
    // A parent that does not cascade resets the value to 255 for those below it. Two cascading
    // parents at 128 pass on 128, then (128 * 128 + 127) / 255 = 64.
    passed = (*it)->cascades_opacity() ? drawn : 255;
  }
  return passed;
}

}  // namespace

// Hashes the name and turns the hash into hue, saturation and value, so a name keeps its colour
// from run to run.
engine::rgb placeholder_colour(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast gives bytes above 127 the same hash whether char is signed or not.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // Hue is 0 to 359, saturation 0.45 to 0.74 and value 0.70 to 0.94, which rules out greys and
  // very dark boxes.
  const float hue = static_cast<float>(h % 360);
  const float sat = 0.45f + static_cast<float>((h >> 9) % 30) / 100.0f;
  const float val = 0.70f + static_cast<float>((h >> 17) % 25) / 100.0f;
  const float c = val * sat;
  // The middle colour part, between the largest (c) and the smallest (0), before m lifts all
  // three. Hue 90 lies in sector 1 and gives x = c / 2: full green with half as much red.
  const float x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1));
  const float m = val - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60.0f)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  auto byte = [m](float v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

// What paint works out once per frame and hands to the drawing methods by reference.
struct painter::context {
  engine::affine design_to_pixels;
};

painter::painter() = default;
painter::~painter() = default;

const canvas& painter::paint(engine::size2 frame) {
  const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
  if (canvas_.width() != w || canvas_.height() != h) canvas_.resize(w, h);
  canvas_.clear(backdrop);
  // The clips are keyed by node address. Since the last frame a scroll view may have moved, or
  // gone and left its address to another node.
  scroll_clips_.clear();

  const engine::director& d = engine::director::instance();
  context cx;
  // Recovers the view mapping as a matrix from three points: the origin and one unit along each
  // axis. If (0, 0), (1, 0) and (0, 1) went to (0, 768), (1, 768) and (0, 767), the result would
  // be {1, 0, 0, -1, 0, 768}.
  const engine::vec2 o = d.convert_to_view({0, 0});
  const engine::vec2 ex = d.convert_to_view({1, 0}) - o;
  const engine::vec2 ey = d.convert_to_view({0, 1}) - o;
  cx.design_to_pixels = {ex.x, ex.y, ey.x, ey.y, o.x, o.y};

  for (const engine::draw_item& item : d.draw_list()) {
    const engine::node* n = item.source;
    if (!n) continue;
    const std::string_view kind = n->kind();
    // A typed label sits at opacity 0 while its letters show one by one.
    const auto* typed = kind == "label" ? dynamic_cast<const engine::label*>(n) : nullptr;
    // Such a label has to get through because draw_label takes the opacity from its letters and
    // not from the item.
    if (item.opacity <= 0 && !(typed && typed->letters_made())) continue;
    const engine::rect full{{0, 0}, item.size};
    if (kind == "sprite" || kind == "button") {
      draw_picture(n->picture(), full, item, cx);
    } else if (kind == "label") {
      if (auto* l = dynamic_cast<const engine::label*>(n)) draw_label(*l, item, cx);
    } else if (kind == "bar") {
      if (auto* b = dynamic_cast<const engine::progress_timer*>(n)) draw_bar(*b, item, cx);
    } else if (kind == "draw") {
      if (auto* s = dynamic_cast<const engine::draw_node*>(n)) draw_strokes(*s, item, cx);
    } else if (kind == "particles") {
      draw_glow(item, cx);
    }
  }
  return canvas_;
}

// Intersects the views of all scroll nodes above n, so nested scrolls each cut. The walk starts at
// the parent: a scroll node is not clipped by its own view.
pixel_box painter::clip_of(const engine::node* n, const context& cx) {
  pixel_box clip = canvas_.whole();
  for (const engine::node* p = n->parent(); p; p = p->parent()) {
    if (std::string_view(p->kind()) != "scroll") continue;
    auto it = scroll_clips_.find(p);
    // Worked out once per scroll node and frame, then shared by everything inside it. For a
    // rotated view the clip is its bounding box.
    if (it == scroll_clips_.end()) {
      const engine::rect view{{0, 0}, p->content_size()};
      it = scroll_clips_.emplace(p, covering(view, p->node_to_world().then(cx.design_to_pixels)))
               .first;
    }
    clip = clip.intersect(it->second);
  }
  return clip;
}

// Returns null when there is no readable picture. The null is stored too, so a missing file is
// looked up once and not on every frame.
const image* painter::picture(std::string_view file) {
  if (auto it = pictures_.find(file); it != pictures_.end()) return it->second.get();
  std::unique_ptr<image> img;
  const engine::texture& t = engine::texture_cache::instance().add(file);
  if (t.found) {
    if (auto loaded = host::read_png(t.path)) {
      img = std::make_unique<image>();
      img->width = loaded->width;
      img->height = loaded->height;
      img->rgba = std::move(loaded->rgba);
      // Premultiplies as the canvas expects, rounding to nearest: 200 at alpha 128 becomes (25600
      // + 127) / 255 = 100.
      for (std::size_t i = 0; i < img->rgba.size(); i += 4) {
        const unsigned a = img->rgba[i + 3];
        for (int k = 0; k < 3; ++k)
          img->rgba[i + k] = static_cast<std::uint8_t>((img->rgba[i + k] * a + 127) / 255);
      }
    }
  }
  // Taken before the move. The map entry then owns the image, and the pointer holds for as long as
  // that entry does.
  const image* result = img.get();
  pictures_.emplace(std::string(file), std::move(img));
  return result;
}

// Stretches the whole picture over the item's size and draws the given part of it. Sprites pass
// the full rectangle, bars their filled part.
void painter::draw_picture(std::string_view file, const engine::rect& part,
                           const engine::draw_item& item, const context& cx) {
  const engine::rect full{{0, 0}, item.size};
  if (full.size.width <= 0 || full.size.height <= 0 || file.empty()) return;
  const image* img = picture(file);
  if (!img) {
    draw_placeholder(file, full, part, item, cx);
    return;
  }
  // The part of the node's rectangle, as the same part of the picture (rows down).
  const float fx0 = part.min_x() / full.size.width, fx1 = part.max_x() / full.size.width;
  // Node y runs up and picture rows run down, so the fractions are flipped below: the bottom
  // quarter, 0 to 0.25, takes the rows from 0.75 * ih to ih.
  const float fy0 = part.min_y() / full.size.height, fy1 = part.max_y() / full.size.height;
  const auto iw = static_cast<float>(img->width), ih = static_cast<float>(img->height);
  canvas_.draw_image(*img, fx0 * iw, (1 - fy1) * ih, fx1 * iw, (1 - fy0) * ih, part,
                     item.world.then(cx.design_to_pixels),
                     from_rgb(item.colour, static_cast<float>(item.opacity) / 255.0f),
                     clip_of(item.source, cx));
}

// Fills only the given part but outlines the whole rectangle, so a bar without its picture still
// shows how full it is.
void painter::draw_placeholder(std::string_view file, const engine::rect& full,
                               const engine::rect& part, const engine::draw_item& item,
                               const context& cx) {
  const engine::affine m = item.world.then(cx.design_to_pixels);
  const pixel_box clip = clip_of(item.source, cx);
  const float k = static_cast<float>(item.opacity) / 255.0f;
  const engine::rgb colour = placeholder_colour(file);
  canvas_.fill_rect(part, m, from_rgb(colour, placeholder_fill_alpha * k), clip);

  // Corners in order round the rectangle, so that joining each to the next draws its four edges.
  const engine::vec2 c[4] = {
      m.apply({full.min_x(), full.min_y()}), m.apply({full.max_x(), full.min_y()}),
      m.apply({full.max_x(), full.max_y()}), m.apply({full.min_x(), full.max_y()})};
  for (int i = 0; i < 4; ++i)
    canvas_.fill_capsule(c[i], c[(i + 1) % 4], 0.75f, from_rgb(colour, k), clip);

  font_face* face = fonts_.face_for("");
  // The name goes in the upright box of what is left after clipping, which keeps it centred in the
  // visible area.
  const pixel_box box = covering(full, m).intersect(clip);
  if (!face || box.empty()) return;
  const int box_w = box.x1 - box.x0, box_h = box.y1 - box.y0;
  // Letters take 35% of the box height, up to 16 pixels: a height of 30 gives 10. A height of 10
  // gives 3, under the least size, and the name is left out.
  int px = std::min(name_px_most, static_cast<int>(box_h * 0.35f));
  if (px < name_px_least) return;
  const float room = static_cast<float>(box_w - 6);
  std::vector<std::string> lines{std::string(file)};
  if (const float width = text_width(*face, file, px); width > room && room > 0) {
    // A long name in a small box is broken after its '_' and '.' rather than
    // shrunk past reading; only when that does not fit either is it shrunk.
    const int small = std::max(name_px_least, std::min(px, name_px_broken));
    std::vector<std::string> broken;
    std::string piece;
    for (char c : file) {
      piece += c;
      if (c != '_' && c != '.') continue;
      // Pieces are joined again for as long as they fit on one line. "bench_sprite.png" splits
      // into "bench_", "sprite." and "png".
      if (!broken.empty() && text_width(*face, broken.back() + piece, small) <= room) {
        broken.back() += piece;
      } else {
        broken.push_back(piece);
      }
      piece.clear();
    }
    // What follows the last separator has not been stored by the loop yet.
    if (!piece.empty()) {
      if (!broken.empty() && text_width(*face, broken.back() + piece, small) <= room) {
        broken.back() += piece;
      } else {
        broken.push_back(piece);
      }
    }
    if (broken.size() * small * 1.2f <= static_cast<float>(box_h - 4)) {
      lines = std::move(broken);
      px = small;
    } else {
      // Back to one line, shrunk by the ratio of room to width but not below the least size; the
      // clip cuts what still sticks out.
      px = std::max(name_px_least, static_cast<int>(px * room / width));
    }
  }
  const float centre_x = (box.x0 + box.x1) / 2.0f, centre_y = (box.y0 + box.y1) / 2.0f;
  const float lum = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
  // Dark letters on a bright box and light ones on a dark box, with the shadow in the opposite
  // shade. A fill of (230, 200, 100) has brightness 197 and gets black.
  const rgba_f ink = lum > 150 ? rgba_f{0, 0, 0, k} : rgba_f{1, 1, 1, k};
  const rgba_f shade = lum > 150 ? rgba_f{1, 1, 1, 0.6f * k} : rgba_f{0, 0, 0, 0.6f * k};
  const float line_h = px * 1.2f;
  // Centres the block of lines, then lowers the baseline because letters stand above it. Two lines
  // at 10 pixels are 12 apart, with baselines at centre - 2.5 and centre + 9.5.
  float baseline = centre_y - line_h * (static_cast<float>(lines.size()) - 1) / 2 + px * 0.35f;
  for (const std::string& line : lines) {
    const float x = centre_x - text_width(*face, line, px) / 2;
    // The shadow, one pixel right and down, goes first so that the letters cover it.
    draw_text_line(*face, line, px, x + 1, baseline + 1, shade, box);
    draw_text_line(*face, line, px, x, baseline, ink, box);
    baseline += line_h;
  }
}

// Adds up the same advances that draw_text_line moves by, so both need the same size for the text
// to end up centred.
float painter::text_width(font_face& f, std::string_view text, int px) {
  float w = 0;
  for (char32_t c : label_characters(text)) w += f.glyph(c, px, px).advance;
  return w;
}

void painter::draw_text_line(font_face& f, std::string_view text, int px, float x, float baseline,
                             rgba_f colour, const pixel_box& clip) {
  for (char32_t c : label_characters(text)) {
    const glyph_bitmap& g = f.glyph(c, px, px);
    if (!g.cover.empty()) {
      // Only the glyph's place is rounded; x itself keeps its fraction, so rounding errors do not
      // add up along the line.
      canvas_.draw_coverage(g.cover.data(), g.width, g.rows, g.pitch,
                            static_cast<int>(std::lround(x)) + g.left,
                            static_cast<int>(std::lround(baseline)) - g.top, colour, clip);
    }
    x += g.advance;
  }
}

// Breaks the text into lines in the label's own units, then places glyphs made at the final pixel
// size. Only positions go through the transform; the bitmaps themselves stay upright.
void painter::draw_label(const engine::label& l, const engine::draw_item& item, const context& cx) {
  font_face* face = fonts_.face_for(l.font());
  const engine::affine m = item.world.then(cx.design_to_pixels);
  const pixel_box clip = clip_of(&l, cx);
  if (!face) {
    // No font anywhere: at least show where the text is.
    canvas_.fill_rect({{0, 0}, item.size}, m, from_rgb(item.colour, 0.3f * item.opacity / 255.0f),
                      clip);
    return;
  }
  const float sx = axis_length(m.a, m.b), sy = axis_length(m.c, m.d);
  const float f = l.font_size();
  // Width and height are sized apart, so an uneven scale stretches the letters. Font size 32 at a
  // scale of 1.5 gives 48 pixels.
  const int px_w = std::min(text_px_most, static_cast<int>(std::lround(f * sx)));
  const int px_h = std::min(text_px_most, static_cast<int>(std::lround(f * sy)));
  if (px_w < 1 || px_h < 1 || sx <= 0) return;

  const std::vector<char32_t> chars = label_characters(l.text());
  // Advances in the label's own units, so that wrapping and alignment use the
  // content size the engine gave it.
  auto advance = [&](std::size_t i) { return face->glyph(chars[i], px_w, px_h).advance / sx; };

  // Holds indices into the text and not characters, because the colour and opacity of single
  // letters are looked up by index.
  struct line {
    std::vector<std::size_t> chars;
    float width = 0;  // up to the last letter that is not a space
  };
  std::vector<line> lines(1);
  float pen = 0;  // width of the current line, spaces included
  const float wrap = l.dimensions().width;
  auto new_line = [&] {
    lines.emplace_back();
    pen = 0;
  };
  auto put = [&](std::size_t i) {
    lines.back().chars.push_back(i);
    pen += advance(i);
    // Trailing spaces move the pen but not the width, so they do not push centred or right-aligned
    // text aside.
    if (chars[i] != U' ') lines.back().width = pen;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] == U'\n') {
      new_line();
      ++i;
      continue;
    }
    // A space never starts a new line; it stays at the end of the one it follows.
    if (chars[i] == U' ') {
      put(i++);
      continue;
    }
    std::size_t end = i;
    float word = 0;
    while (end < chars.size() && chars[end] != U' ' && chars[end] != U'\n') word += advance(end++);
    // Breaks before a word that would overrun: with wrap 100, pen 70 and a word of 40, 110 is too
    // far. A line without visible letters is never broken, so a long first word leaves no blank
    // line above it.
    if (wrap > 0 && lines.back().width > 0 && pen + word > wrap) new_line();
    for (; i < end; ++i) {
      // A word longer than the line is cut.
      if (wrap > 0 && lines.back().width > 0 && pen + advance(i) > wrap && word > wrap) new_line();
      put(i);
    }
  }

  const float box_w = item.size.width, box_h = item.size.height;
  const float text_h = static_cast<float>(lines.size()) * f;
  // The top edge of the text, with y upwards and lines one font size high. For a box of 100 and
  // text of 40, centring gives 70, so the text spans 70 down to 30.
  float top = box_h;
  if (l.vertical_alignment() == engine::v_align::centre) top = (box_h + text_h) / 2;
  if (l.vertical_alignment() == engine::v_align::bottom) top = text_h;

  const bool by_letter = l.letters_made();
  // The label's own opacity is left out on purpose: it may be 0 while its letters are showing.
  const int handed_down = by_letter ? inherited_opacity(&l) : 255;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const line& ln = lines[k];
    float x = 0;
    if (l.horizontal_alignment() == engine::h_align::centre) x = (box_w - ln.width) / 2;
    if (l.horizontal_alignment() == engine::h_align::right) x = box_w - ln.width;
    // With top at 70, size 20 and an ascent share of 0.8, the first baseline is at 54 and the
    // second at 34.
    const float baseline = top - (static_cast<float>(k) + face->ascent_share()) * f;
    for (std::size_t i : ln.chars) {
      const glyph_bitmap& g = face->glyph(chars[i], px_w, px_h);
      engine::rgb colour = item.colour;
      int alpha = item.opacity;
      if (by_letter) {
        const engine::node* letter = l.letter(static_cast<int>(i));
        // A letter that is missing or hidden counts as fully transparent.
        alpha = letter && letter->visible() ? (letter->opacity() * handed_down + 127) / 255 : 0;
        if (letter) colour = letter->colour();
      }
      if (alpha > 0 && !g.cover.empty()) {
        const engine::vec2 p = m.apply({x, baseline});
        canvas_.draw_coverage(
            g.cover.data(), g.width, g.rows, g.pitch, static_cast<int>(std::lround(p.x)) + g.left,
            static_cast<int>(std::lround(p.y)) - g.top, from_rgb(colour, alpha / 255.0f), clip);
      }
      // Moves on even when nothing was drawn, so letters that appear later do not shift the
      // others.
      x += g.advance / sx;
    }
  }
}

void painter::draw_bar(const engine::progress_timer& bar, const engine::draw_item& item,
                       const context& cx) {
  const engine::rect part = bar.filled_part();
  // Written as !(> 0) so that a NaN size is refused along with an empty one.
  if (!(part.size.width > 0) || !(part.size.height > 0)) return;
  draw_picture(bar.picture(), part, item, cx);
}

void painter::draw_strokes(const engine::draw_node& d, const engine::draw_item& item,
                           const context& cx) {
  const engine::affine m = item.world.then(cx.design_to_pixels);
  // A stroke has one radius, so an uneven scale is averaged: 2 across and 4 up widen it by 3.
  const float scale = (axis_length(m.a, m.b) + axis_length(m.c, m.d)) / 2;
  const pixel_box clip = clip_of(&d, cx);
  const float k = static_cast<float>(item.opacity) / 255.0f;
  for (const auto& s : d.segments()) {
    canvas_.fill_capsule(m.apply(s.from), m.apply(s.to), s.radius * scale,
                         {s.colour.r, s.colour.g, s.colour.b, s.colour.a * k}, clip);
  }
  for (const auto& dot : d.dots()) {
    // Equal ends make the capsule a round dot.
    canvas_.fill_capsule(m.apply(dot.at), m.apply(dot.at), dot.radius * scale,
                         {dot.colour.r, dot.colour.g, dot.colour.b, dot.colour.a * k}, clip);
  }
}

// Stands in for the whole particle system with one glow at the node's anchor, coloured by its
// picture's name. The radius follows the scale but stays at 4 pixels or more, so a small system
// remains visible.
void painter::draw_glow(const engine::draw_item& item, const context& cx) {
  const engine::node& n = *item.source;
  const engine::affine m = item.world.then(cx.design_to_pixels);
  const float scale = (axis_length(m.a, m.b) + axis_length(m.c, m.d)) / 2;
  const engine::vec2 at =
      m.apply({n.anchor().x * item.size.width, n.anchor().y * item.size.height});
  canvas_.fill_glow(at, std::max(4.0f, glow_radius * scale),
                    from_rgb(placeholder_colour(n.picture()), 0.7f * item.opacity / 255.0f),
                    clip_of(&n, cx));
}

}  // namespace legacy
