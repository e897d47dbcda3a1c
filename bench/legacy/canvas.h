// The baseline painter's software rasteriser (see painter.h here): a pixel buffer of the frame and
// the few shapes the painter needs (pictures through an affine transform, boxes, round strokes and
// alpha bitmaps), all blended over what is there.
//
// Pixels are bytes R, G, B, A, rows from the top. Pictures are kept with their
// colour premultiplied by their alpha, so that scaling them leaves no dark fringe.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace legacy {

struct image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied
};

// A colour with straight alpha, each part 0..1.
struct rgba_f {
  float r = 1, g = 1, b = 1, a = 1;
};

// A pixel rectangle: x0 <= x < x1, y0 <= y < y1.
struct pixel_box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  pixel_box intersect(const pixel_box& o) const;
};

// The pixels that a rectangle of a node's space touches through m (node space to
// canvas pixels); empty when m sends it past any number.
pixel_box covering(const engine::rect& r, const engine::affine& m);

class canvas {
 public:
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  pixel_box whole() const { return {0, 0, width_, height_}; }
  void clear(engine::rgb c);

  // The part [u0, u1) x [v0, v1) of the picture (in its pixels, rows from the top)
  // over the rectangle dst of a node's space (y up), through m (node space to
  // canvas pixels), multiplied by tint.
  void draw_image(const image& img, float u0, float v0, float u1, float v1, const engine::rect& dst,
                  const engine::affine& m, rgba_f tint, const pixel_box& clip);
  // A filled rectangle of a node's space through m.
  void fill_rect(const engine::rect& dst, const engine::affine& m, rgba_f colour,
                 const pixel_box& clip);
  // A stroke with round ends from a to b of radius r, in canvas pixels (a == b: a dot).
  void fill_capsule(engine::vec2 a, engine::vec2 b, float r, rgba_f colour, const pixel_box& clip);
  // A dot whose alpha falls off to nothing at radius r.
  void fill_glow(engine::vec2 centre, float r, rgba_f colour, const pixel_box& clip);
  // An 8-bit coverage bitmap with its top-left corner at (x, y).
  void draw_coverage(const std::uint8_t* cover, int w, int h, int pitch, int x, int y,
                     rgba_f colour, const pixel_box& clip);

 private:
  // Blends a premultiplied colour, each part 0..255, over pixel p.
  void blend(std::uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned a);
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace legacy
