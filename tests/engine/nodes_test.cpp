// The node tree: boxes, space conversion, z-order, ownership and the draw list.
#include <gtest/gtest.h>

#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/texture_cache.h"
#include "tests/engine/probe.h"

namespace {

using engine::node;
using engine::rect;
using engine::vec2;

class nodes : public kit::engine_test {};

// Makes a node with a box of its own, needed because a plain node has no picture to take a size
// from. The caller owns it until it is added to a parent.
std::unique_ptr<node> sized(engine::size2 size, vec2 anchor) {
  auto n = node::create();
  n->set_content_size(size);
  n->set_anchor(anchor);
  return n;
}

void expect_rect(const rect& r, const rect& want) {
  EXPECT_NEAR(r.min_x(), want.min_x(), 1e-3);
  EXPECT_NEAR(r.min_y(), want.min_y(), 1e-3);
  EXPECT_NEAR(r.size.width, want.size.width, 1e-3);
  EXPECT_NEAR(r.size.height, want.size.height, 1e-3);
}

// The box is in the parent's space: position less anchor times scaled size. For the centred sprite
// that is 200 - 50 = 150 and 100 - 25 = 75.
TEST_F(nodes, BoundingBoxFollowsAnchorScaleAndRotation) {
  struct Case {
    const char* name;
    vec2 anchor;
    engine::size2 size;
    vec2 position;
    float scale_x, scale_y, rotation;
    // When set, the position places the lower left corner of the unscaled content instead of the
    // anchor, but scaling still pivots on the anchor. The halved layer pivots on (512, 384), so
    // its left edge is at 512 - 256 = 256 and its bottom at 384 - 192 = 192.
    bool ignore_anchor;
    rect box;
  };
  // Negative scales must still give a box with positive size: mirrored from the corner at (200,
  // 100), x runs from 100 to 200 and y from 0 to 100. Turns are clockwise, so about its corner the
  // 100 wide side points down, which gives y from -100 to 0 and a width of 50. At 45 degrees a
  // square of 100 spans its diagonal, 141.42.
  const Case cases[] = {
      {"centred sprite",
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       1,
       1,
       0,
       false,
       {{150, 75}, {100, 50}}},
      {"corner anchor", {0, 0}, {100, 50}, {10, 20}, 1, 1, 0, false, {{10, 20}, {100, 50}}},
      {"doubled", {0.5f, 0.5f}, {100, 50}, {200, 100}, 2, 2, 0, false, {{100, 50}, {200, 100}}},
      {"squeezed flat",
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       1,
       0,
       0,
       false,
       {{150, 100}, {100, 0}}},
      {"scaled to nothing",
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       0,
       0,
       0,
       false,
       {{200, 100}, {0, 0}}},
      {"mirrored", {0.5f, 0.5f}, {100, 50}, {200, 100}, -1, 1, 0, false, {{150, 75}, {100, 50}}},
      {"mirrored off-centre",
       {0, 0},
       {100, 50},
       {200, 100},
       -1,
       -2,
       0,
       false,
       {{100, 0}, {100, 100}}},
      {"quarter turn",
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       1,
       1,
       90,
       false,
       {{175, 50}, {50, 100}}},
      {"turned about its corner",
       {0, 0},
       {100, 50},
       {0, 0},
       1,
       1,
       90,
       false,
       {{0, -100}, {50, 100}}},
      {"eighth turn",
       {0.5f, 0.5f},
       {100, 100},
       {0, 0},
       1,
       1,
       45,
       false,
       {{-70.7107f, -70.7107f}, {141.4214f, 141.4214f}}},
      {"layer squeezed below a banner",
       {0.5f, 0},
       {1024, 768},
       {0, 0},
       1,
       0.9f,
       0,
       true,
       {{0, 0}, {1024, 691.2f}}},
      {"layer halved about its centre",
       {0.5f, 0.5f},
       {1024, 768},
       {0, 0},
       0.5f,
       0.5f,
       0,
       true,
       {{256, 192}, {512, 384}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = sized(c.size, c.anchor);
    n->set_position(c.position);
    n->set_scale(c.scale_x, c.scale_y);
    n->set_rotation(c.rotation);
    n->set_ignore_anchor_for_position(c.ignore_anchor);
    n->set_visible(false);  // plays no part
    expect_rect(n->bounding_box(), c.box);
  }
}

// Edges belong to the rectangle on the far sides as well: it covers x from 10 to 30 and y from 10
// to 20, and (30, 20) is inside. Sharing a single corner is enough for two rectangles to meet.
TEST_F(nodes, RectanglesCountTheirEdges) {
  const rect r{{10, 10}, {20, 10}};
  struct Case {
    vec2 p;
    bool inside;
  };
  const Case points[] = {{{10, 10}, true},     {{30, 20}, true},      {{20, 15}, true},
                         {{9.99f, 15}, false}, {{30.01f, 15}, false}, {{20, 20.01f}, false}};
  for (const Case& c : points) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  struct Pair {
    rect other;
    bool meets;
  };
  const Pair pairs[] = {{{{30, 20}, {5, 5}}, true},    // corner to corner
                        {{{0, 0}, {10, 10}}, true},    // touching at (10, 10)
                        {{{15, 12}, {2, 2}}, true},    // inside
                        {{{31, 10}, {5, 5}}, false},   // beside
                        {{{10, 21}, {5, 5}}, false}};  // above
  for (const Pair& c : pairs) {
    EXPECT_EQ(r.intersects(c.other), c.meets) << c.other.origin.x << "," << c.other.origin.y;
    // Asked the other way round the answer must be the same.
    EXPECT_EQ(c.other.intersects(r), c.meets);
  }
}

TEST_F(nodes, ConvertingIntoANodeUndoesASqueezedLayer) {
  auto s = engine::scene::create();
  auto* screen = s->add_child(std::make_unique<engine::layer>());
  // The banner squeeze: anchored at the bottom centre, 10 % lower.
  screen->set_anchor({0.5f, 0});
  screen->set_scale_y(0.9f);
  auto* box = screen->add_child(sized({100, 100}, {0.5f, 0.5f}));
  box->set_position(300, 400);
  box->set_scale(2);
  kit::run(std::move(s));
  struct Case {
    vec2 world;
    vec2 in_layer;
    vec2 in_box;
  };
  // The layer is squeezed from its bottom edge, so y divides by 0.9: 691.2 becomes 768. The box
  // then takes off its position, halves for its scale and adds its anchor point of 50: (512 - 300)
  // / 2 + 50 is 156 and (768 - 400) / 2 + 50 is 234. The last row is the box's position and so
  // lands on its anchor.
  const Case cases[] = {
      {{512, 691.2f}, {512, 768}, {156, 234}},
      {{100, 90}, {100, 100}, {-50, -100}},
      {{300, 360}, {300, 400}, {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
    const vec2 l = screen->convert_to_node_space(c.world);
    EXPECT_NEAR(l.x, c.in_layer.x, 1e-3);
    EXPECT_NEAR(l.y, c.in_layer.y, 1e-3);
    const vec2 b = box->convert_to_node_space(c.world);
    EXPECT_NEAR(b.x, c.in_box.x, 1e-3);
    EXPECT_NEAR(b.y, c.in_box.y, 1e-3);
    // The way back must undo the way in, through both the box and the layer.
    const vec2 back = box->convert_to_world_space(b);
    EXPECT_NEAR(back.x, c.world.x, 1e-3);
    EXPECT_NEAR(back.y, c.world.y, 1e-3);
  }
  // A hit test in the layer's space finds the box where the squeezed screen shows
  // it: its top edge, 500 in the layer, shows at 450.
  EXPECT_TRUE(box->bounding_box().contains(screen->convert_to_node_space({300, 445})));
  // 445 divided by 0.9 is 494.4, below the top edge at 500, and 455 gives 505.6, above it. The
  // bounding box is in the layer's space, so the world point has to be converted to that space
  // before the test.
  EXPECT_FALSE(box->bounding_box().contains(screen->convert_to_node_space({300, 455})));
}

TEST_F(nodes, ValuesReadBackExactlyAsSet) {
  auto n = node::create();
  // Compared exactly and not nearly: the getter has to return the stored float, not one worked out
  // again from a matrix.
  const float squeezed = 1 - 50.0f / 768.0f;
  n->set_scale_y(squeezed);
  EXPECT_EQ(n->scale_y(), squeezed);
  n->set_scale(0.8f);
  EXPECT_EQ(n->scale_x(), 0.8f);
  EXPECT_EQ(n->scale_y(), 0.8f);
  struct Case {
    int set, read;
  };
  // Values beyond 0 to 255 are held at the nearer end. 254 and 253 must come back unchanged, with
  // no rounding on the way.
  for (const Case& c : {Case{254, 254}, Case{253, 253}, Case{300, 255}, Case{-4, 0}}) {
    n->set_opacity(c.set);
    EXPECT_EQ(n->opacity(), c.read);
  }
  n->set_rotation(-30);
  // The flat rotation is the z part of the 3D one, and a negative angle stays as given instead of
  // turning into 330.
  EXPECT_EQ(n->rotation3d().z, -30);
}

TEST_F(nodes, DefaultsOfEachKind) {
  // Comes before the nodes are made, because the layer and the scene take their content size from
  // it.
  engine::director::instance().set_design_resolution({1024, 768});
  engine::layer l;
  EXPECT_TRUE(l.ignores_anchor_for_position());
  EXPECT_EQ(l.anchor(), (vec2{0.5f, 0.5f}));
  EXPECT_EQ(l.content_size(), (engine::size2{1024, 768}));
  EXPECT_STREQ(l.kind(), "layer");
  auto sp = engine::sprite::create("star.png");
  // Stops the test on null, since the lines below use the sprite.
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->anchor(), (vec2{0.5f, 0.5f}));
  EXPECT_EQ(sp->picture(), "star.png");
  EXPECT_EQ(engine::sprite::create(""), nullptr);
  EXPECT_EQ(engine::scene::create()->content_size(), (engine::size2{1024, 768}));
}

// Lists the children by tag in the order the parent holds them, which is what the z-order test
// compares.
std::vector<int> tags_of(const node& parent) {
  std::vector<int> out;
  for (const auto& c : parent.children()) out.push_back(c->tag());
  return out;
}

TEST_F(nodes, ChildrenKeepZOrderThenOrderOfAdding) {
  auto parent = node::create();
  parent->add_child(node::create(), 0, 1);
  parent->add_child(node::create(), 5, 2);
  parent->add_child(node::create(), 0, 3);
  parent->add_child(node::create(), -1, 4);
  parent->add_child(node::create(), 5, 5);
  // The third argument is the tag. Sorted by z this gives tag 4 at -1, tags 1 and 3 at 0, then 2
  // and 5 at 5; equals keep the order in which they were added.
  EXPECT_EQ(tags_of(*parent), (std::vector<int>{4, 1, 3, 2, 5}));
  // A changed z-order counts as added now, above its new equals.
  parent->child_by_tag(1)->set_local_z(5);
  EXPECT_EQ(tags_of(*parent), (std::vector<int>{4, 3, 2, 5, 1}));
  EXPECT_EQ(parent->child_by_tag(9), nullptr);
  EXPECT_EQ(parent->add_child(std::unique_ptr<node>{}), nullptr);  // a failed factory
  // Adding null returned null and left the five children as they were.
  EXPECT_EQ(parent->children().size(), 5u);
  EXPECT_EQ(parent->child_by_tag(2)->parent(), parent.get());
}

// Joining and leaving take effect at the call, without a frame between, and reach nodes added
// deeper in the running tree.
TEST_F(nodes, JoiningAndLeavingTheRunningScene) {
  auto s = engine::scene::create();
  engine::scene* raw = s.get();
  auto* early = s->add_child(node::create());
  EXPECT_FALSE(early->is_running());
  kit::run(std::move(s));
  EXPECT_TRUE(early->is_running());
  auto* late = early->add_child(node::create());
  EXPECT_TRUE(late->is_running());
  late->remove_from_parent();
  // The removed node may still be asked here because it lives on until a frame ends, and none is
  // stepped in between.
  EXPECT_FALSE(late->is_running());
  EXPECT_EQ(kit::running_scene(), raw);
}

// The checks inside the action and after the step bracket the moment of destruction: the node
// leaves the tree in the middle of its own action, is still whole there, and is gone when the
// frame is over.
TEST_F(nodes, RemovedNodesLiveUntilTheEndOfTheFrame) {
  std::vector<probe_kit::call> log;
  bool destroyed = false;
  auto s = engine::scene::create();
  auto* a = s->add_child(std::make_unique<probe_kit::probe>());
  a->log = &log;
  a->destroyed = &destroyed;
  kit::run(std::move(s));
  a->run_action(engine::act::call([&] {
    kit::running_scene()->remove_all_children();
    EXPECT_FALSE(destroyed);
    a->set_position(1, 1);  // still usable during the frame
  }));
  kit::step_frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(kit::running_scene()->children().empty());
}

// A child with a negative z comes before its parent, so tag 6 precedes 0. Tags 1 and 7 follow in
// order of adding, then the popup 2 with its child 3. Tag 8 has the same local z as 1 and 7, but
// its global z puts it last, above even the popup. Tag 5 is missing along with its hidden parent
// 4.
TEST_F(nodes, TheDrawListHoldsVisibleNodesInDrawingOrder) {
  auto s = engine::scene::create();
  auto* screen = s->add_child(std::make_unique<engine::layer>())
                     ->add_child(engine::sprite::create("screen.png"), 0, 0);
  auto add = [](node* parent, int z, int tag) {
    return parent->add_child(engine::sprite::create("n.png"), z, tag);
  };
  add(screen, 0, 1);
  auto* popup = add(screen, 100, 2);
  add(popup, 0, 3);
  auto* hidden = add(screen, 10, 4);
  add(hidden, 0, 5);
  add(screen, -1, 6);  // below its parent
  add(screen, 0, 7);
  add(screen, 0, 8)->set_global_z(1);  // above everything else
  // The popup's child keeps its full opacity, so its record is expected to show the popup's 128.
  popup->set_opacity(128);
  hidden->set_visible(false);
  kit::run(std::move(s));
  kit::step_frames(1);
  std::vector<int> order;
  for (const auto& item : engine::director::instance().draw_list()) {
    order.push_back(item.source->tag());
    if (item.source->tag() == 3) {
      EXPECT_EQ(item.opacity, 128);  // cascaded
    }
  }
  // The scene and the layer show nothing of their own.
  EXPECT_EQ(order, (std::vector<int>{6, 0, 1, 7, 2, 3, 8}));
}

// The far corner (10, 10) is at (110, 110) in the layer; halving from the bottom edge makes that
// (110, 55) in the world. The record's size stays 10 by 10, since the scale is in the transform.
TEST_F(nodes, DrawListTransformsAreWorldTransforms) {
  auto s = engine::scene::create();
  auto* screen = s->add_child(std::make_unique<engine::layer>());
  screen->set_anchor({0.5f, 0});
  screen->set_scale_y(0.5f);
  // Set before the sprite is made, so that the sprite's content has this size.
  engine::texture_cache::instance().set_size("box.png", {10, 10});
  auto* n = screen->add_child(engine::sprite::create("box.png"));
  n->set_anchor({0, 0});
  n->set_position(100, 100);
  kit::run(std::move(s));
  kit::step_frames(1);
  for (const auto& item : engine::director::instance().draw_list()) {
    if (item.source != n) continue;
    const vec2 corner = item.world.apply({10, 10});
    EXPECT_NEAR(corner.x, 110, 1e-4);
    EXPECT_NEAR(corner.y, 55, 1e-4);
    EXPECT_EQ(item.size, (engine::size2{10, 10}));
    return;
  }
  // Reached when no record belongs to the node. Without it the loop would end quietly and the test
  // would pass with nothing checked.
  ADD_FAILURE() << "node not drawn";
}

}  // namespace
