// Placing nodes at design points, and the few node shapes the screens make alike.
//
// Decisions:
// - A place is a design point converted with design_to_layer plus a raw offset
//   added after the conversion, unscaled: parking a node off-screen, waiting above
//   its place until it slides in, or a wall wider than the screen keeping its
//   spacing. design_point is the one way to compute it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"

namespace shell {

// The design point in the layer's space, then moved by the raw offset.
engine::vec2 design_point(engine::vec2 design, engine::vec2 raw = {});
// Puts the node at design_point(design, raw).
void place_at(engine::node* n, engine::vec2 design, engine::vec2 raw = {});

// Out of sight and out of reach: hidden and placed at (2000, 2000), since a hit
// test does not depend on visibility. A null node is left alone.
void put_away(engine::node* n);

// A picture at design_point(design, raw), scaled by design_scale, added to the
// parent at z-order z; null when the picture is.
engine::sprite* add_scaled(engine::node* parent, std::string_view picture, engine::vec2 design,
                           engine::vec2 raw = {}, int z = 0);

// A bar over the picture that fills from its left edge to the right over its full
// height, anchored at its top-left corner, empty; null when the picture is.
std::unique_ptr<engine::progress_timer> left_to_right_bar(std::string_view picture);

}  // namespace shell
