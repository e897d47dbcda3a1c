#include "host/core/painter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/core/png_file.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/texture_cache.h"

namespace host {

namespace {

// The frame behind every scene, as the engine clears it.
constexpr engine::rgb backdrop = engine::black;
// Sizes of the names written in boxes, in pixels: at most the first on one line
// and the third broken into lines, and never under the second, the smallest that
// still reads. A line is 1.2 sizes high.
constexpr int name_px_most = 16, name_px_least = 7, name_px_broken = 11;
constexpr float name_line_share = 1.2f;
// What a name leaves free of its box, in pixels: each side, and top and bottom.
constexpr int name_margin_x = 3, name_margin_y = 2;
// A particle system's glow, in design units.
constexpr float glow_radius = 20;
// Glyphs past this are a label scaled far up for an instant; drawn at this size.
constexpr int text_px_most = 512;
// A box scaled past this many pixels a side is made at this size and stretched.
constexpr int box_px_most = 4096;
// Textures made for boxes and texts that have not been drawn for this many paints
// are let go, and all those not drawn in the last paint once they hold this many
// pixels between them.
constexpr std::uint64_t unused_paints_most = 120;
constexpr std::size_t made_pixels_most = std::size_t{48} << 20;

float axis_length(float x, float y) { return std::hypot(x, y); }

int to_byte(float f) { return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The pixel box (x0, y0, x1, y1) that a rectangle of a node's space covers through
// m; empty when m sends it past any number.
std::array<int, 4> covering(const engine::rect& r, const engine::affine& m) {
  const engine::vec2 c[4] = {m.apply({r.min_x(), r.min_y()}), m.apply({r.max_x(), r.min_y()}),
                             m.apply({r.max_x(), r.max_y()}), m.apply({r.min_x(), r.max_y()})};
  float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (!std::isfinite(x0 + x1 + y0 + y1)) return {0, 0, 0, 0};
  auto to_int = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  return {to_int(std::floor(x0)), to_int(std::floor(y0)), to_int(std::ceil(x1)),
          to_int(std::ceil(y1))};
}

// A glyph's bitmap placed with its top-left corner at (x, y), pixels with y down.
struct placed_glyph {
  const glyph_bitmap* g;
  int x, y;
};

// White with the glyphs' coverage as alpha, so that a draw's colour and opacity
// tint it; bounds is where its top-left corner lies among the placements. Null
// with bounds left empty when no glyph covers a pixel; null with bounds set when
// the surface could not be made.
SDL_Surface* coverage_surface(const std::vector<placed_glyph>& glyphs, SDL_Rect& bounds) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const placed_glyph& p : glyphs) {
    if (p.g->cover.empty()) continue;
    if (!any) {
      x0 = p.x, y0 = p.y, x1 = p.x + p.g->width, y1 = p.y + p.g->rows;
      any = true;
    }
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x + p.g->width);
    y1 = std::max(y1, p.y + p.g->rows);
  }
  if (!any) return nullptr;
  bounds = {x0, y0, x1 - x0, y1 - y0};
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_BGRA32);
  if (!s) return nullptr;
  auto* base = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < bounds.h; ++y) {
    std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < bounds.w; ++x) {
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = 255;
      row[4 * x + 3] = 0;
    }
  }
  for (const placed_glyph& p : glyphs) {
    const glyph_bitmap& g = *p.g;
    for (int y = 0; y < g.rows; ++y) {
      const std::uint8_t* cover = g.cover.data() + static_cast<std::ptrdiff_t>(y) * g.pitch;
      std::uint8_t* out = base + static_cast<std::ptrdiff_t>(p.y - y0 + y) * s->pitch;
      for (int x = 0; x < g.width; ++x) {
        // Overlapping glyphs keep the stronger coverage.
        std::uint8_t& a = out[4 * (p.x - x0 + x) + 3];
        a = std::max(a, cover[x]);
      }
    }
  }
  return s;
}

// Glyphs over a surface of straight alpha in one grey, once, when a box's texture
// is made.
void write_glyphs(SDL_Surface* s, const std::vector<placed_glyph>& glyphs, int dx, int dy,
                  std::uint8_t grey, float alpha) {
  auto* base = static_cast<std::uint8_t*>(s->pixels);
  for (const placed_glyph& p : glyphs) {
    const glyph_bitmap& g = *p.g;
    for (int y = 0; y < g.rows; ++y) {
      const int row = p.y + dy + y;
      if (row < 0 || row >= s->h) continue;
      const std::uint8_t* cover = g.cover.data() + static_cast<std::ptrdiff_t>(y) * g.pitch;
      for (int x = 0; x < g.width; ++x) {
        const int col = p.x + dx + x;
        if (col < 0 || col >= s->w || cover[x] == 0) continue;
        std::uint8_t* px = base + static_cast<std::ptrdiff_t>(row) * s->pitch + 4 * col;
        const float a = alpha * static_cast<float>(cover[x]) / 255.0f;
        const float under = static_cast<float>(px[3]) / 255.0f * (1 - a);
        const float out = a + under;
        for (int k = 0; k < 3; ++k)
          px[k] = static_cast<std::uint8_t>(std::lround((grey * a + px[k] * under) / out));
        px[3] = static_cast<std::uint8_t>(std::lround(out * 255));
      }
    }
  }
}

// One line of text from a pen at (x, baseline), pixels with y down.
std::vector<placed_glyph> place_line(font_face& f, std::string_view text, int px, float x,
                                     float baseline) {
  std::vector<placed_glyph> out;
  for (char32_t c : label_characters(text)) {
    const glyph_bitmap& g = f.glyph(c, px, px);
    out.push_back({&g, static_cast<int>(std::lround(x)) + g.left,
                   static_cast<int>(std::lround(baseline)) - g.top});
    x += g.advance;
  }
  return out;
}

// The part of a texture (fractions, rows down) that shows `part` of the rectangle
// `whole` it covers (a node's own units, y up).
engine::rect uv_of(const engine::rect& part, const engine::rect& whole) {
  // Kept within the texture: a hair past an edge, as float error leaves it, turns
  // SDL's software copy of an upright quad into triangles.
  auto at = [](float v, float from, float length) {
    return std::clamp((v - from) / length, 0.0f, 1.0f);
  };
  const float u0 = at(part.min_x(), whole.min_x(), whole.size.width);
  const float u1 = at(part.max_x(), whole.min_x(), whole.size.width);
  const float v0 = 1 - at(part.max_y(), whole.min_y(), whole.size.height);
  const float v1 = 1 - at(part.min_y(), whole.min_y(), whole.size.height);
  return {{u0, v0}, {u1 - u0, v1 - v0}};
}

float text_width(font_face& f, std::string_view text, int px) {
  float w = 0;
  for (char32_t c : label_characters(text)) w += f.glyph(c, px, px).advance;
  return w;
}

// A name's lines at one size, filled line by line with its pieces, each whole or,
// when cut, letter by letter; empty when a whole piece is wider than the room.
std::vector<std::string> fill_lines(font_face& f, const std::vector<std::string_view>& pieces,
                                    int px, float room, bool cut) {
  std::vector<std::string> lines;
  auto add = [&](std::string_view part) {
    if (!lines.empty() && text_width(f, lines.back() + std::string(part), px) <= room) {
      lines.back() += part;
    } else {
      lines.emplace_back(part);
    }
  };
  for (std::string_view piece : pieces) {
    if (text_width(f, piece, px) <= room) {
      add(piece);
    } else if (cut) {
      for (std::string_view letter : engine::split_characters(piece)) add(letter);
    } else {
      return {};
    }
  }
  return lines;
}

// Where each character of a text goes, in the order of the text: its pen
// position and baseline in the label's own units (origin at the lower-left corner
// of its content, y up).
struct laid_char {
  std::size_t index;
  float x, baseline;
};

std::vector<laid_char> lay_out(const engine::text_record& t, const std::vector<char32_t>& chars,
                               font_face& face, int px_w, int px_h, float sx, engine::size2 box) {
  // Advances in the label's own units, so that wrapping and alignment use the
  // content size the engine gave it.
  auto advance = [&](std::size_t i) { return face.glyph(chars[i], px_w, px_h).advance / sx; };
  struct line {
    std::vector<std::size_t> chars;
    float width = 0;  // up to the last letter that is not a space
  };
  std::vector<line> lines(1);
  float pen = 0;  // width of the current line, spaces included
  const float wrap = t.wrap_width;
  auto new_line = [&] {
    lines.emplace_back();
    pen = 0;
  };
  auto put = [&](std::size_t i) {
    lines.back().chars.push_back(i);
    pen += advance(i);
    if (chars[i] != U' ') lines.back().width = pen;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] == U'\n') {
      new_line();
      ++i;
      continue;
    }
    if (chars[i] == U' ') {
      put(i++);
      continue;
    }
    std::size_t end = i;
    float word = 0;
    while (end < chars.size() && chars[end] != U' ' && chars[end] != U'\n') word += advance(end++);
    if (wrap > 0 && lines.back().width > 0 && pen + word > wrap) new_line();
    for (; i < end; ++i) {
      // A word longer than the line is cut.
      if (wrap > 0 && lines.back().width > 0 && pen + advance(i) > wrap && word > wrap) new_line();
      put(i);
    }
  }

  const float f = t.font_size;
  const float text_h = static_cast<float>(lines.size()) * f;
  float top = box.height;
  if (t.v == engine::v_align::centre) top = (box.height + text_h) / 2;
  if (t.v == engine::v_align::bottom) top = text_h;

  std::vector<laid_char> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const line& ln = lines[k];
    float x = 0;
    if (t.h == engine::h_align::centre) x = (box.width - ln.width) / 2;
    if (t.h == engine::h_align::right) x = box.width - ln.width;
    const float baseline = top - (static_cast<float>(k) + face.ascent_share()) * f;
    for (std::size_t i : ln.chars) {
      out.push_back({i, x, baseline});
      x += advance(i);
    }
  }
  return out;
}

}  // namespace

engine::rgb placeholder_colour(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  const float hue = static_cast<float>(h % 360);
  const float sat = 0.45f + static_cast<float>((h >> 9) % 30) / 100.0f;
  const float val = 0.70f + static_cast<float>((h >> 17) % 25) / 100.0f;
  const float c = val * sat;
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

name_layout lay_out_name(font_face& face, std::string_view name, int w, int h) {
  name_layout out;
  const float room_w = static_cast<float>(w - 2 * name_margin_x);
  const float room_h = static_cast<float>(h - 2 * name_margin_y);
  auto lines_fit = [&](std::size_t lines, int px) {
    return static_cast<float>(lines) * name_line_share * static_cast<float>(px) <= room_h;
  };
  if (name.empty() || room_w <= 0 || !lines_fit(1, name_px_least)) return out;

  int px = std::clamp(static_cast<int>(static_cast<float>(h) * 0.35f), name_px_least, name_px_most);
  std::vector<std::string> lines;
  if (text_width(face, name, px) <= room_w && lines_fit(1, px)) {
    lines.emplace_back(name);
  } else {
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0, i = 0; i < name.size(); ++i) {
      if (name[i] == '_' || name[i] == '.' || i + 1 == name.size()) {
        pieces.push_back(name.substr(from, i + 1 - from));
        from = i + 1;
      }
    }
    for (px = std::min(px, name_px_broken); px >= name_px_least; --px) {
      lines = fill_lines(face, pieces, px, room_w, false);
      if (!lines.empty() && lines_fit(lines.size(), px)) break;
    }
    if (px < name_px_least) {
      // Cut where it must be, and the lines that do not fit go from the front.
      px = name_px_least;
      lines = fill_lines(face, pieces, px, room_w, true);
      const auto room_lines =
          static_cast<std::size_t>(room_h / (name_line_share * static_cast<float>(px)));
      if (lines.size() > room_lines)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(room_lines));
    }
  }

  out.px = px;
  out.line_height = name_line_share * static_cast<float>(px);
  // The lines stand in the middle of the box; a line's letters sit with their
  // middle, a third of the size above the baseline, in the middle of the line.
  float top = (static_cast<float>(h) - out.line_height * static_cast<float>(lines.size())) / 2;
  for (std::string& text : lines) {
    name_line line;
    line.width = text_width(face, text, px);
    line.x = (static_cast<float>(w) - line.width) / 2;
    line.top = top;
    line.baseline = top + out.line_height / 2 + static_cast<float>(px) * 0.35f;
    line.text = std::move(text);
    out.lines.push_back(std::move(line));
    top += out.line_height;
  }
  return out;
}

// A picture file's texture; null when the file is missing or unreadable.
struct painter::picture_texture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;
  bool blending = true;  // the blend mode set on the texture now
};

// A texture the painter made: a box, a label's text or a letter. covers is the
// rectangle of the node's own space it is drawn over (for a letter, of the label's
// at its size); a texture of null stands for nothing to draw.
struct painter::made_texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  engine::rect covers;
  std::uint64_t last_paint = 0;
};

struct painter::vertex_list {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  int add(engine::vec2 at, SDL_Color c) {
    vertices.push_back({{at.x, at.y}, c, {0, 0}});
    return static_cast<int>(vertices.size()) - 1;
  }
  void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

painter::painter(SDL_Renderer* target) : renderer_(target) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

painter::~painter() {
  for (auto& [name, p] : pictures_)
    if (p && p->texture) SDL_DestroyTexture(p->texture);
  for (auto& [key, t] : made_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

bool painter::paint() {
  ++paints_;
  failure_.clear();
  const engine::director& d = engine::director::instance();
  const engine::vec2 o = d.convert_to_view({0, 0});
  const engine::vec2 ex = d.convert_to_view({1, 0}) - o;
  const engine::vec2 ey = d.convert_to_view({0, 1}) - o;
  design_to_pixels_ = {ex.x, ex.y, ey.x, ey.y, o.x, o.y};

  SDL_RenderSetClipRect(renderer_, nullptr);
  clipping_ = false;
  SDL_SetRenderDrawColor(renderer_, backdrop.r, backdrop.g, backdrop.b, 255);
  if (SDL_RenderClear(renderer_) != 0) fail();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const engine::draw_list& list = d.draw_list();
  clip_boxes_.assign(list.clips().size(), {});
  for (const engine::draw_record& r : list) {
    // What is left would be drawn short of what failed.
    if (!failure_.empty()) break;
    set_clip(list, r.clip);
    if (clipping_ && (clip_[2] <= 0 || clip_[3] <= 0)) continue;
    std::visit([&](const auto& what) { draw(what, r); }, r.what);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipping_ = false;
  forget_unused();
  return failure_.empty();
}

void painter::fail() {
  if (failure_.empty()) failure_ = *SDL_GetError() ? SDL_GetError() : "SDL failed";
}

bool painter::room_to_draw(const SDL_Vertex* v, int n) {
  if (!software_ || n == 0) return true;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  // In the target's own pixels, within it.
  int out_w = 0, out_h = 0;
  float sx = 1, sy = 1;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  auto within = [](float v, int most) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, static_cast<float>(most)) : 0.0f;
  };
  const auto w =
      static_cast<std::size_t>(std::ceil(within(x1 * sx, out_w) - within(x0 * sx, out_w)));
  const auto h =
      static_cast<std::size_t>(std::ceil(within(y1 * sy, out_h) - within(y0 * sy, out_h)));
  // Room for the copy, its alignment and its bookkeeping.
  void* room = SDL_malloc((w + 1) * (h + 1) * 4 + 4096);
  if (!room) {
    SDL_OutOfMemory();
    fail();
    return false;
  }
  SDL_free(room);
  return true;
}

const std::array<int, 4>& painter::clip_box(const engine::draw_list& list, int index) {
  std::optional<std::array<int, 4>>& box = clip_boxes_[static_cast<std::size_t>(index)];
  if (!box) {
    const engine::clip_box& c = list.clips()[static_cast<std::size_t>(index)];
    box = covering({{0, 0}, c.size}, c.world.then(design_to_pixels_));
    if (c.outer >= 0) {
      const std::array<int, 4>& o = clip_box(list, c.outer);
      *box = {std::max((*box)[0], o[0]), std::max((*box)[1], o[1]), std::min((*box)[2], o[2]),
              std::min((*box)[3], o[3])};
    }
  }
  return *box;
}

void painter::set_clip(const engine::draw_list& list, int index) {
  const bool clip = index >= 0;
  const std::array<int, 4> box = clip ? clip_box(list, index) : std::array<int, 4>{};
  const int want[4] = {box[0], box[1], std::max(0, box[2] - box[0]), std::max(0, box[3] - box[1])};
  if (clip == clipping_ && (!clip || std::equal(want, want + 4, clip_))) return;
  clipping_ = clip;
  std::copy(want, want + 4, clip_);
  const SDL_Rect r{want[0], want[1], want[2], want[3]};
  if (SDL_RenderSetClipRect(renderer_, clip ? &r : nullptr) != 0) fail();
}

void painter::draw_quad(SDL_Texture* t, const engine::rect& where, const engine::rect& uv,
                        const engine::affine& m, engine::rgb colour, int alpha) {
  if (alpha <= 0) return;
  // From the top-left corner: SDL's software renderer then sees an upright
  // quad as the rectangle it is and copies it instead of drawing two triangles.
  const engine::vec2 corners[4] = {{where.min_x(), where.max_y()},
                                   {where.max_x(), where.max_y()},
                                   {where.max_x(), where.min_y()},
                                   {where.min_x(), where.min_y()}};
  // The node's y goes up and the texture's rows down.
  const SDL_FPoint tex[4] = {{uv.min_x(), uv.min_y()},
                             {uv.max_x(), uv.min_y()},
                             {uv.max_x(), uv.max_y()},
                             {uv.min_x(), uv.max_y()}};
  const SDL_Color c{colour.r, colour.g, colour.b, static_cast<Uint8>(std::min(alpha, 255))};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const engine::vec2 p = m.apply(corners[i]);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    v[i] = {{p.x, p.y}, c, tex[i]};
  }
  // Clockwise on the screen, whatever the node's scale signs: SDL 2.26's
  // software triangles read past a texture's last row when wound the other way.
  const float turn = (v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                     (v[1].position.y - v[0].position.y) * (v[2].position.x - v[0].position.x);
  static constexpr int clockwise[6] = {0, 1, 2, 0, 2, 3};
  static constexpr int reversed[6] = {0, 3, 2, 0, 2, 1};
  if (!room_to_draw(v, 4)) return;
  if (SDL_RenderGeometry(renderer_, t, v, 4, turn >= 0 ? clockwise : reversed, 6) != 0) fail();
}

const painter::picture_texture* painter::picture(std::string_view file) {
  if (auto it = pictures_.find(file); it != pictures_.end()) return it->second.get();
  auto p = std::make_unique<picture_texture>();
  const engine::texture& t = engine::texture_cache::instance().add(file);
  std::optional<image> img;
  if (t.found) img = read_png(t.path);
  if (img) {
    p->opaque = true;
    for (std::size_t i = 3; i < img->rgba.size() && p->opaque; i += 4)
      p->opaque = img->rgba[i] == 255;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img->rgba.data(), img->width, img->height,
                                                        32, img->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
      p->texture = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
    }
    if (!p->texture) fail();
    if (p->texture) {
      SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
    }
  }
  const picture_texture* result = p.get();
  pictures_.emplace(std::string(file), std::move(p));
  return result;
}

painter::made_texture* painter::made(const std::string& key) {
  auto it = made_.find(key);
  if (it == made_.end()) return nullptr;
  it->second.last_paint = paints_;
  return &it->second;
}

painter::made_texture* painter::keep(const std::string& key, SDL_Surface* surface,
                                     engine::rect covers) {
  made_texture t;
  t.covers = covers;
  t.last_paint = paints_;
  if (surface) {
    t.texture = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                  surface->w, surface->h);
    if (t.texture) {
      if (SDL_UpdateTexture(t.texture, nullptr, surface->pixels, surface->pitch) != 0) fail();
    } else {
      // A renderer without that format converts it.
      t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) fail();
    if (t.texture) {
      SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      made_pixels_ += static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    }
  }
  return &made_.insert_or_assign(key, t).first->second;
}

void painter::forget_unused() {
  const bool crowded = made_pixels_ > made_pixels_most;
  if (!crowded && paints_ % 30 != 0) return;
  for (auto it = made_.begin(); it != made_.end();) {
    const std::uint64_t idle = paints_ - it->second.last_paint;
    if ((crowded && idle > 0) || idle > unused_paints_most) {
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        made_pixels_ -= static_cast<std::size_t>(it->second.width) *
                        static_cast<std::size_t>(it->second.height);
      }
      it = made_.erase(it);
    } else {
      ++it;
    }
  }
}

void painter::draw(const engine::quad_record& q, const engine::draw_record& r) {
  draw_picture(q.picture, q.part, r);
}

void painter::draw_picture(std::string_view file, const engine::rect& part,
                           const engine::draw_record& item) {
  const engine::rect full{{0, 0}, item.size};
  if (full.size.width <= 0 || full.size.height <= 0 || file.empty()) return;
  auto* pic = const_cast<picture_texture*>(picture(file));
  if (!failure_.empty()) return;
  if (!pic->texture) {
    draw_placeholder(file, part, item);
    return;
  }
  // An opaque picture drawn whole-heartedly replaces what is under it, which
  // saves the blend on the large backgrounds.
  const bool blend = !pic->opaque || item.opacity < 255;
  if (blend != pic->blending) {
    SDL_SetTextureBlendMode(pic->texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    pic->blending = blend;
  }
  draw_quad(pic->texture, part, uv_of(part, full), item.world.then(design_to_pixels_), item.colour,
            item.opacity);
}

void painter::draw_placeholder(std::string_view file, const engine::rect& part,
                               const engine::draw_record& item) {
  const engine::affine m = item.world.then(design_to_pixels_);
  const engine::rect full{{0, 0}, item.size};
  // Made at the size it shows, so that its name reads sharp.
  auto px = [](float v) {
    return std::isfinite(v) ? std::clamp(static_cast<int>(std::lround(v)), 1, box_px_most) : 1;
  };
  const float sx = axis_length(m.a, m.b), sy = axis_length(m.c, m.d);
  // A box scaled to nothing shows nothing, and its name's units below divide by the scale.
  if (!(sx > 0) || !(sy > 0)) return;
  const int w = px(full.size.width * sx), h = px(full.size.height * sy);
  const std::string size = std::to_string(w) + "x" + std::to_string(h) + " " + std::string(file);
  // The box has no alpha of its own and is drawn see-through as a whole: SDL's
  // software renderer blends that several times faster than a picture's own
  // alpha, which counts for boxes as large as the frame.
  made_texture* box = made("box " + size);
  if (!box) box = keep("box " + size, box_surface(file, w, h), full);
  if (box->texture)
    draw_quad(box->texture, part, uv_of(part, full), m, engine::white,
              to_byte(placeholder_fill_alpha * static_cast<float>(item.opacity) / 255.0f));
  made_texture* name = made("name " + size);
  if (!name) {
    SDL_Rect bounds{};
    SDL_Surface* s = name_surface(file, w, h, bounds);
    // From the box's pixels (y down) to its own units (y up), one texel a pixel
    // on the screen: SDL's software renderer leaves out some textures stretched
    // by a hair, and text reads best unstretched anyway.
    const float ux = 1 / sx, uy = 1 / sy;
    name = keep("name " + size, s,
                {{bounds.x * ux, full.size.height - (bounds.y + bounds.h) * uy},
                 {bounds.w * ux, bounds.h * uy}});
  }
  if (!name->texture) return;
  // A bar shows only the part of the name inside its filled part.
  const engine::rect& c = name->covers;
  const float x0 = std::max(c.min_x(), part.min_x()), x1 = std::min(c.max_x(), part.max_x());
  const float y0 = std::max(c.min_y(), part.min_y()), y1 = std::min(c.max_y(), part.max_y());
  if (!(x1 > x0) || !(y1 > y0)) return;
  const bool whole = x0 == c.min_x() && x1 == c.max_x() && y0 == c.min_y() && y1 == c.max_y();
  const engine::rect shown = whole ? c : engine::rect{{x0, y0}, {x1 - x0, y1 - y0}};
  draw_quad(name->texture, shown, uv_of(shown, c), m, engine::white, item.opacity);
}

SDL_Surface* painter::box_surface(std::string_view file, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!s) {
    fail();
    return nullptr;
  }
  const engine::rgb colour = placeholder_colour(file);
  // The unused byte full too: some renderers read it as alpha.
  constexpr Uint32 unused_byte = 0xff000000;
  SDL_FillRect(s, nullptr, unused_byte | SDL_MapRGB(s->format, colour.r, colour.g, colour.b));
  // The outline as bright over black as the colour itself, though the box is
  // see-through.
  auto lift = [](std::uint8_t v) {
    return static_cast<Uint8>(std::min(255.0f, std::round(v / placeholder_fill_alpha)));
  };
  const int edge = w >= 24 && h >= 24 ? 2 : 1;
  const SDL_Rect sides[4] = {
      {0, 0, w, edge}, {0, h - edge, w, edge}, {0, 0, edge, h}, {w - edge, 0, edge, h}};
  SDL_FillRects(
      s, sides, 4,
      unused_byte | SDL_MapRGB(s->format, lift(colour.r), lift(colour.g), lift(colour.b)));
  return s;
}

SDL_Surface* painter::name_surface(std::string_view file, int w, int h, SDL_Rect& bounds) {
  font_face* face = fonts_.face_for("");
  if (!face) return nullptr;
  const name_layout layout = lay_out_name(*face, file, w, h);
  std::vector<placed_glyph> glyphs;
  for (const name_line& line : layout.lines)
    for (const placed_glyph& g : place_line(*face, line.text, layout.px, line.x, line.baseline))
      glyphs.push_back(g);
  // Within the box, with a pixel more for the shadow.
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (const placed_glyph& g : glyphs) {
    if (g.g->cover.empty()) continue;
    x0 = std::min(x0, g.x);
    y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.g->width + 1);
    y1 = std::max(y1, g.y + g.g->rows + 1);
  }
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
  if (x1 <= x0 || y1 <= y0) return nullptr;
  bounds = {x0, y0, x1 - x0, y1 - y0};
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_BGRA32);
  if (!s) {
    fail();
    return nullptr;
  }
  SDL_FillRect(s, nullptr, 0);
  for (placed_glyph& g : glyphs) {
    g.x -= x0;
    g.y -= y0;
  }
  const engine::rgb colour = placeholder_colour(file);
  const float lum = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
  const std::uint8_t ink = lum > 150 ? 0 : 255;
  // A soft shadow first, so the name reads on any colour.
  write_glyphs(s, glyphs, 1, 1, static_cast<std::uint8_t>(255 - ink), 0.6f);
  write_glyphs(s, glyphs, 0, 0, ink, 1);
  return s;
}

void painter::draw(const engine::text_record& l, const engine::draw_record& item) {
  font_face* face = fonts_.face_for(l.font);
  const engine::affine m = item.world.then(design_to_pixels_);
  if (!face) {
    // No font anywhere: at least show where the text is.
    draw_quad(nullptr, {{0, 0}, item.size}, {}, m, item.colour, item.opacity * 3 / 10);
    return;
  }
  const float sx = axis_length(m.a, m.b), sy = axis_length(m.c, m.d);
  const float f = l.font_size;
  const int px_w = std::min(text_px_most, static_cast<int>(std::lround(f * sx)));
  const int px_h = std::min(text_px_most, static_cast<int>(std::lround(f * sy)));
  if (px_w < 1 || px_h < 1 || !(sx > 0) || !(sy > 0)) return;
  // One texel a pixel on the screen (see the names in boxes).
  const float ux = 1 / sx, uy = 1 / sy;

  const std::vector<char32_t> chars = label_characters(l.text);
  auto glyph_at = [&](const laid_char& c) {
    const glyph_bitmap& g = face->glyph(chars[c.index], px_w, px_h);
    return placed_glyph{&g, static_cast<int>(std::lround(c.x / ux)) + g.left,
                        -(static_cast<int>(std::lround(c.baseline / uy)) + g.top)};
  };
  // A placed glyph's rectangle in the label's own units (its y grows up).
  auto area = [&](const placed_glyph& p, int w, int h) {
    return engine::rect{{p.x * ux, -(p.y + h) * uy}, {w * ux, h * uy}};
  };

  const std::string size_key =
      std::to_string(px_w) + "x" + std::to_string(px_h) + " " + std::string(l.font);
  if (!l.by_letter) {
    const std::string key = "text " + size_key + " " + std::to_string(item.size.width) + " " +
                            std::to_string(item.size.height) + " " + std::to_string(l.wrap_width) +
                            " " + std::to_string(static_cast<int>(l.h)) +
                            std::to_string(static_cast<int>(l.v)) + "\n" + std::string(l.text);
    made_texture* t = made(key);
    if (!t) {
      std::vector<placed_glyph> glyphs;
      for (const laid_char& c : lay_out(l, chars, *face, px_w, px_h, 1 / ux, item.size))
        glyphs.push_back(glyph_at(c));
      SDL_Rect bounds{};
      SDL_Surface* s = coverage_surface(glyphs, bounds);
      if (!s && bounds.w > 0) fail();
      t = keep(key, s, area({nullptr, bounds.x, bounds.y}, bounds.w, bounds.h));
    }
    if (t->texture)
      draw_quad(t->texture, t->covers, {{0, 0}, {1, 1}}, m, item.colour, item.opacity);
    return;
  }

  // The letters that show come in the order of the text, as the laid-out ones.
  auto look = l.letters.begin();
  for (const laid_char& c : lay_out(l, chars, *face, px_w, px_h, 1 / ux, item.size)) {
    while (look != l.letters.end() && static_cast<std::size_t>(look->index) < c.index) ++look;
    if (look == l.letters.end() || static_cast<std::size_t>(look->index) != c.index) continue;
    const int alpha = look->opacity;
    if (alpha <= 0) continue;
    const placed_glyph p = glyph_at(c);
    if (p.g->cover.empty()) continue;
    const std::string key = "letter " + size_key + " " + std::to_string(chars[c.index]);
    made_texture* t = made(key);
    if (!t) {
      SDL_Rect bounds{};
      SDL_Surface* s = coverage_surface({{p.g, 0, 0}}, bounds);
      if (!s && bounds.w > 0) fail();
      t = keep(key, s, {});
    }
    if (t->texture)
      draw_quad(t->texture, area(p, p.g->width, p.g->rows), {{0, 0}, {1, 1}}, m, look->colour,
                alpha);
  }
}

void painter::draw_geometry(const vertex_list& v) {
  if (v.indices.empty()) return;
  const int n = static_cast<int>(v.vertices.size());
  if (!room_to_draw(v.vertices.data(), n)) return;
  if (SDL_RenderGeometry(renderer_, nullptr, v.vertices.data(), n, v.indices.data(),
                         static_cast<int>(v.indices.size())) != 0)
    fail();
}

void painter::draw(const engine::strokes_record& d, const engine::draw_record& item) {
  const engine::affine m = item.world.then(design_to_pixels_);
  const float scale = (axis_length(m.a, m.b) + axis_length(m.c, m.d)) / 2;
  const float k = static_cast<float>(item.opacity) / 255.0f;
  vertex_list v;
  // A stroke with round ends, as a fan inside and a half-pixel fringe that fades
  // out, so its edge is smooth.
  auto capsule = [&](engine::vec2 a, engine::vec2 b, float radius, engine::rgba colour) {
    if (!(radius > 0) || !std::isfinite(a.x + a.y + b.x + b.y + radius)) return;
    const SDL_Color solid{
        static_cast<Uint8>(to_byte(colour.r)), static_cast<Uint8>(to_byte(colour.g)),
        static_cast<Uint8>(to_byte(colour.b)), static_cast<Uint8>(to_byte(colour.a * k))};
    if (solid.a == 0) return;
    const SDL_Color clear{solid.r, solid.g, solid.b, 0};
    const engine::vec2 ab = b - a;
    const float len = std::hypot(ab.x, ab.y);
    const float along = len > 0 ? std::atan2(ab.y, ab.x) : 0;
    const int steps = std::clamp(static_cast<int>(radius), 4, 16);
    const float inner = std::max(radius - 0.5f, 0.0f), outer = radius + 0.5f;
    const int centre = v.add((a + b) * 0.5f, solid);
    std::vector<std::pair<int, int>> ring;  // inner and outer vertex round the outline
    for (int end = 0; end < 2; ++end) {
      const engine::vec2 at = end == 0 ? b : a;
      for (int i = 0; i <= steps; ++i) {
        const float angle = along - static_cast<float>(M_PI) / 2 +
                            static_cast<float>(M_PI) * i / steps +
                            (end == 0 ? 0 : static_cast<float>(M_PI));
        const engine::vec2 dir{std::cos(angle), std::sin(angle)};
        ring.emplace_back(v.add(at + dir * inner, solid), v.add(at + dir * outer, clear));
      }
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto [in0, out0] = ring[i];
      const auto [in1, out1] = ring[(i + 1) % ring.size()];
      v.triangle(centre, in0, in1);
      v.triangle(in0, out0, out1);
      v.triangle(in0, out1, in1);
    }
  };
  for (const auto& s : d.segments)
    capsule(m.apply(s.from), m.apply(s.to), s.radius * scale, s.colour);
  for (const auto& dot : d.dots)
    capsule(m.apply(dot.at), m.apply(dot.at), dot.radius * scale, dot.colour);
  draw_geometry(v);
}

void painter::draw(const engine::glow_record& g, const engine::draw_record& item) {
  const engine::affine m = item.world.then(design_to_pixels_);
  const float scale = (axis_length(m.a, m.b) + axis_length(m.c, m.d)) / 2;
  const engine::vec2 at = m.apply(g.at);
  const float radius = std::max(4.0f, glow_radius * scale);
  if (!std::isfinite(at.x + at.y + radius)) return;
  const engine::rgb c = placeholder_colour(g.file);
  const float peak = 0.7f * static_cast<float>(item.opacity) / 255.0f;
  // Rings whose alpha falls off with the square of the distance, to nothing at
  // the edge.
  constexpr int rings = 4, around = 24;
  vertex_list v;
  v.add(at, {c.r, c.g, c.b, static_cast<Uint8>(to_byte(peak))});
  for (int r = 1; r <= rings; ++r) {
    const float d = static_cast<float>(r) / rings;
    const SDL_Color col{c.r, c.g, c.b, static_cast<Uint8>(to_byte(peak * (1 - d) * (1 - d)))};
    for (int i = 0; i < around; ++i) {
      const float angle = 2 * static_cast<float>(M_PI) * i / around;
      v.add(at + engine::vec2{std::cos(angle), std::sin(angle)} * (radius * d), col);
    }
  }
  for (int i = 0; i < around; ++i) {
    const int j = (i + 1) % around;
    v.triangle(0, 1 + i, 1 + j);
    for (int r = 1; r < rings; ++r) {
      const int in = 1 + (r - 1) * around, out = 1 + r * around;
      v.triangle(in + i, out + i, out + j);
      v.triangle(in + i, out + j, in + j);
    }
  }
  draw_geometry(v);
}

}  // namespace host
