// Small value types of the engine: points, sizes, rectangles, transforms and
// colours.
//
// Plain structs with free functions and the few operators they need. Every
// coordinate is a float in design units (1024 x 768 once the design resolution
// is set), x to the right and y up.
#pragma once

#include <cstdint>

namespace engine {

struct vec2 {
  float x = 0;
  float y = 0;
};

constexpr vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr vec2 operator*(vec2 a, float k) { return {a.x * k, a.y * k}; }
constexpr bool operator==(vec2 a, vec2 b) { return a.x == b.x && a.y == b.y; }

struct size2 {
  float width = 0;
  float height = 0;
};

constexpr bool operator==(size2 a, size2 b) { return a.width == b.width && a.height == b.height; }

// An axis-aligned rectangle: origin is its lower-left corner.
struct rect {
  vec2 origin;
  size2 size;

  constexpr float min_x() const { return origin.x; }
  constexpr float min_y() const { return origin.y; }
  constexpr float max_x() const { return origin.x + size.width; }
  constexpr float max_y() const { return origin.y + size.height; }
  constexpr vec2 centre() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }

  // Both tests count the edges as inside.
  constexpr bool contains(vec2 p) const {
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
  }
  constexpr bool intersects(const rect& o) const {
    return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() ||
             o.max_y() < min_y());
  }
};

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr vec2 apply(vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This first, then outer.
  constexpr affine then(const affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
  }
  constexpr affine inverse() const {
    const float det = a * d - b * c;
    if (det == 0) {
      // A node squeezed to nothing: undo at least its translation.
      return {1, 0, 0, 1, -tx, -ty};
    }
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

struct rgb {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
};

constexpr bool operator==(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline constexpr rgb white{255, 255, 255};
inline constexpr rgb black{0, 0, 0};

// A colour with alpha, each channel 0..1 (a draw node's strokes).
struct rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
