/*
 * Rasterises pictures, boxes, round strokes, glows and coverage bitmaps into one byte buffer, in
 * software. Each drawing method first cuts its target down to a pixel box inside both the caller's
 * clip and the canvas, then visits the pixels of that box and hands premultiplied colours to
 * blend. That box is what keeps the pointer arithmetic within the buffer, as no index is checked
 * again further down. Pictures and rectangles are tested by mapping pixel centres back into node
 * space, so rotation needs no case of its own. resize has to come before drawing: a fresh canvas
 * has no pixels and nothing lands on it.
 */
#include "bench/legacy/canvas.h"

#include <algorithm>
#include <cmath>

namespace legacy {

namespace {

// x / 255 for x up to 255 * 255, exactly.
inline unsigned div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, so 128. Parts outside 0..1 are clamped
// first, which keeps the products given to div255 within its range.
inline unsigned to_byte(float f) {
  return static_cast<unsigned>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Bounds the transformed shape only: under a rotation the box also holds pixels outside the shape,
// so callers still test each one.
pixel_box cover_box(const engine::rect& dst, const engine::affine& m, const pixel_box& clip) {
  return covering(dst, m).intersect(clip);
}

// A determinant near zero means the shape is squashed to a line or a point and has no usable
// inverse. A uniform scale of 0.001 gives 1e-6 and is drawn; 0.00001 gives 1e-10 and is not.
bool invertible(const engine::affine& m) {
  const float det = m.a * m.d - m.b * m.c;
  return std::isfinite(det) && std::fabs(det) > 1e-9f;
}

}  // namespace

// Four corners are enough, because an affine map turns a rectangle into a parallelogram whose
// extremes are its corners.
pixel_box covering(const engine::rect& r, const engine::affine& m) {
  const engine::vec2 c[4] = {m.apply({r.min_x(), r.min_y()}), m.apply({r.max_x(), r.min_y()}),
                             m.apply({r.max_x(), r.max_y()}), m.apply({r.min_x(), r.max_y()})};
  float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // One infinite bound is enough to make the sum non-finite, so a single test covers all four.
  if (!std::isfinite(x0 + x1 + y0 + y1)) return {};
  // Converting a float beyond int's range is undefined, hence the clamp before the cast. At 1e8 a
  // box's width still fits an int as well.
  auto to_int = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  // Rounds outwards, so a pixel touched in part is included: 2.3 to 5.1 becomes 2 to 6, the pixels
  // 2 to 5.
  return {to_int(std::floor(x0)), to_int(std::floor(y0)), to_int(std::ceil(x1)),
          to_int(std::ceil(y1))};
}

// Boxes that do not meet come out inverted, 0..10 with 20..30 as 20..10. empty() recognises that,
// loops over it run zero times, and further intersections keep it empty.
pixel_box pixel_box::intersect(const pixel_box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Discards the old picture and leaves every pixel transparent black. Negative sizes count as zero.
void canvas::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void canvas::clear(engine::rgb c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = 255;
  }
}

// Premultiplied "over": the new colour plus what its alpha leaves of the old one. White at alpha
// 128 over a 100 gives 128 + 100 * 127 / 255 = 178. The cap at 255 stops a sum from wrapping round
// in the byte.
void canvas::blend(std::uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned a) {
  const unsigned keep = 255 - a;
  p[0] = static_cast<std::uint8_t>(std::min(255u, r + div255(p[0] * keep)));
  p[1] = static_cast<std::uint8_t>(std::min(255u, g + div255(p[1] * keep)));
  p[2] = static_cast<std::uint8_t>(std::min(255u, b + div255(p[2] * keep)));
  p[3] = static_cast<std::uint8_t>(std::min(255u, a + div255(p[3] * keep)));
}

void canvas::draw_image(const image& img, float u0, float v0, float u1, float v1,
                        const engine::rect& dst, const engine::affine& m, rgba_f tint,
                        const pixel_box& clip) {
  // Has to precede the divisions by dst's size and the clamps to width - 1 and height - 1, whose
  // range would be upside down for an empty picture.
  if (img.width <= 0 || img.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
  if (!(u1 > u0) || !(v1 > v0) || !invertible(m)) return;
  const pixel_box box = cover_box(dst, m, clip.intersect(whole()));
  if (box.empty()) return;

  // Canvas pixel to picture pixel, as one affine map stepped along each row.
  const engine::affine inv = m.inverse();
  const float su = (u1 - u0) / dst.size.width;
  const float sv = (v1 - v0) / dst.size.height;
  // Picture pixels passed per canvas pixel to the right. The v step is negated because node y
  // grows upwards while picture rows grow downwards.
  const float du_dx = inv.a * su;
  const float dv_dx = -inv.b * sv;
  auto u_at = [&](float x, float y) {
    return u0 + (inv.a * x + inv.c * y + inv.tx - dst.min_x()) * su;
  };
  auto v_at = [&](float x, float y) {
    return v0 + (dst.max_y() - (inv.b * x + inv.d * y + inv.ty)) * sv;
  };

  const unsigned ta = to_byte(tint.a);
  if (ta == 0) return;
  const unsigned tr = to_byte(tint.r), tg = to_byte(tint.g), tb = to_byte(tint.b);
  // Limits sampling to the texels of the requested part, so that the filter never mixes in its
  // neighbours from the same picture: u0 = 10 and u1 = 20 allow columns 10 to 19.
  const int lo_x = std::clamp(static_cast<int>(std::floor(u0)), 0, img.width - 1);
  const int hi_x = std::clamp(static_cast<int>(std::ceil(u1)) - 1, 0, img.width - 1);
  const int lo_y = std::clamp(static_cast<int>(std::floor(v0)), 0, img.height - 1);
  const int hi_y = std::clamp(static_cast<int>(std::ceil(v1)) - 1, 0, img.height - 1);
  const std::uint8_t* src = img.rgba.data();
  const std::size_t stride = static_cast<std::size_t>(img.width) * 4;

  for (int y = box.y0; y < box.y1; ++y) {
    float u = u_at(box.x0 + 0.5f, y + 0.5f);
    float v = v_at(box.x0 + 0.5f, y + 0.5f);
    std::uint8_t* out = &pixels_[(static_cast<std::size_t>(y) * width_ + box.x0) * 4];
    for (int x = box.x0; x < box.x1; ++x, u += du_dx, v += dv_dx, out += 4) {
      if (u < u0 || u >= u1 || v < v0 || v >= v1) continue;
      // Bilinear between the four texel centres around (u, v).
      const float fu = u - 0.5f, fv = v - 0.5f;
      // Floor, not a plain cast, because fu reaches -0.5 at the left edge. For u = 10.25, fu is
      // 9.75: texels 9 and 10, with weight 192 of 256 on the second. If the part starts at 10, the
      // clamp below turns the 9 into 10.
      const float bu = std::floor(fu), bv = std::floor(fv);
      const auto wx = static_cast<unsigned>((fu - bu) * 256),
                 wy = static_cast<unsigned>((fv - bv) * 256);
      const int xa = std::clamp(static_cast<int>(bu), lo_x, hi_x);
      const int xb = std::clamp(static_cast<int>(bu) + 1, lo_x, hi_x);
      const int ya = std::clamp(static_cast<int>(bv), lo_y, hi_y);
      const int yb = std::clamp(static_cast<int>(bv) + 1, lo_y, hi_y);
      const std::uint8_t* p00 = src + ya * stride + xa * 4;
      const std::uint8_t* p01 = src + ya * stride + xb * 4;
      const std::uint8_t* p10 = src + yb * stride + xa * 4;
      const std::uint8_t* p11 = src + yb * stride + xb * 4;
      unsigned c[4];
      for (int k = 0; k < 4; ++k) {
        const unsigned top = p00[k] * (256 - wx) + p01[k] * wx;
        const unsigned bottom = p10[k] * (256 - wx) + p11[k] * wx;
        // The weights multiply up to 256 * 256, which the shift by 16 takes out again.
        c[k] = (top * (256 - wy) + bottom * wy) >> 16;
      }
      const unsigned a = div255(c[3] * ta);
      if (a == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
      // Texels are already premultiplied but the tint is not, so each colour part is multiplied by
      // the tint's colour and by its alpha too.
      blend(out, div255(div255(c[0] * tr) * ta), div255(div255(c[1] * tg) * ta),
            div255(div255(c[2] * tb) * ta), a);
    }
  }
}

void canvas::fill_rect(const engine::rect& dst, const engine::affine& m, rgba_f colour,
                       const pixel_box& clip) {
  if (dst.size.width <= 0 || dst.size.height <= 0 || !invertible(m)) return;
  const pixel_box box = cover_box(dst, m, clip.intersect(whole()));
  if (box.empty()) return;
  const unsigned a = to_byte(colour.a);
  if (a == 0) return;
  // Premultiplied once here, since the whole rectangle has one colour.
  const unsigned r = div255(to_byte(colour.r) * a), g = div255(to_byte(colour.g) * a),
                 b = div255(to_byte(colour.b) * a);
  const engine::affine inv = m.inverse();
  for (int y = box.y0; y < box.y1; ++y) {
    const float py = y + 0.5f;
    float nx = inv.a * (box.x0 + 0.5f) + inv.c * py + inv.tx;
    float ny = inv.b * (box.x0 + 0.5f) + inv.d * py + inv.ty;
    std::uint8_t* out = &pixels_[(static_cast<std::size_t>(y) * width_ + box.x0) * 4];
    // One pixel to the right moves the point in node space by (inv.a, inv.b), which saves a full
    // transform per pixel.
    for (int x = box.x0; x < box.x1; ++x, nx += inv.a, ny += inv.b, out += 4) {
      if (nx < dst.min_x() || nx >= dst.max_x() || ny < dst.min_y() || ny >= dst.max_y()) continue;
      blend(out, r, g, b, a);
    }
  }
}

void canvas::fill_capsule(engine::vec2 a, engine::vec2 b, float radius, rgba_f colour,
                          const pixel_box& clip) {
  if (!(radius > 0) || !std::isfinite(a.x + a.y + b.x + b.y + radius)) return;
  // The soft edge reaches half a pixel past the radius, so the box is made a whole pixel wider.
  const float reach = radius + 1;
  const engine::rect around{{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach},
                            {std::fabs(a.x - b.x) + 2 * reach, std::fabs(a.y - b.y) + 2 * reach}};
  const pixel_box box = cover_box(around, engine::affine{}, clip.intersect(whole()));
  const engine::vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const unsigned ca = to_byte(colour.a);
  if (ca == 0) return;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const engine::vec2 q{x + 0.5f, y + 0.5f};
      const engine::vec2 aq = q - a;
      // Position of the nearest point along the stroke, 0 at a and 1 at b; the clamp makes the
      // ends round. With a == b there is no direction to divide by, and t = 0 leaves a dot.
      const float t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0f, 1.0f) : 0;
      const engine::vec2 near = a + ab * t;
      const float d = std::hypot(q.x - near.x, q.y - near.y);
      // Coverage falls from 1 to 0 across one pixel centred on the edge. For radius 0.75 it is 1
      // at distance 0.25, a half at 0.75 and 0 at 1.25.
      const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      if (cover <= 0) continue;
      const unsigned alpha = div255(ca * to_byte(cover));
      blend(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4],
            div255(to_byte(colour.r) * alpha), div255(to_byte(colour.g) * alpha),
            div255(to_byte(colour.b) * alpha), alpha);
    }
  }
}

void canvas::fill_glow(engine::vec2 centre, float radius, rgba_f colour, const pixel_box& clip) {
  if (!(radius > 0) || !std::isfinite(centre.x + centre.y + radius)) return;
  const engine::rect around{{centre.x - radius, centre.y - radius}, {2 * radius, 2 * radius}};
  const pixel_box box = cover_box(around, engine::affine{}, clip.intersect(whole()));
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const float d = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius;
      if (d >= 1) continue;
      // Squared fall-off: halfway out a quarter of the alpha is left, so 0.7 becomes 0.175, byte
      // 45.
      const unsigned alpha = to_byte(colour.a * (1 - d) * (1 - d));
      if (alpha == 0) continue;
      blend(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4],
            div255(to_byte(colour.r) * alpha), div255(to_byte(colour.g) * alpha),
            div255(to_byte(colour.b) * alpha), alpha);
    }
  }
}

void canvas::draw_coverage(const std::uint8_t* cover, int w, int h, int pitch, int x, int y,
                           rgba_f colour, const pixel_box& clip) {
  const pixel_box box = pixel_box{x, y, x + w, y + h}.intersect(clip).intersect(whole());
  const unsigned ca = to_byte(colour.a);
  if (box.empty() || ca == 0) return;
  const unsigned r = to_byte(colour.r), g = to_byte(colour.g), b = to_byte(colour.b);
  for (int py = box.y0; py < box.y1; ++py) {
    // Offsets are taken from the bitmap's own corner, not the clipped box: with x = -3 the box
    // starts at column 0 and reads the bitmap from its column 3. Rows lie pitch bytes apart,
    // whatever w is.
    const std::uint8_t* row = cover + static_cast<std::ptrdiff_t>(py - y) * pitch;
    std::uint8_t* out = &pixels_[(static_cast<std::size_t>(py) * width_ + box.x0) * 4];
    for (int px = box.x0; px < box.x1; ++px, out += 4) {
      const unsigned c = row[px - x];
      if (c == 0) continue;
      const unsigned alpha = div255(ca * c);
      blend(out, div255(r * alpha), div255(g * alpha), div255(b * alpha), alpha);
    }
  }
}

}  // namespace legacy
