// The draw list's records: what each kind of node puts in, what puts nothing in,
// and the view a record under a scroll view is clipped to.
#include "platform/engine/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/button.h"
#include "platform/engine/director.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/label.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

using engine::node;
using engine::rect;

// Both tests on single nodes and the scroll view test start from the same state: bar.png counts as
// 200 by 40 and an empty scene runs. A test hangs its nodes on that scene and reads the records
// through frame().
class draw_list_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // The numbers expected below rest on this size, such as the 50 wide part of a bar filled to 25
    // percent.
    engine::texture_cache::instance().set_size("bar.png", {200, 40});
    kit::run(engine::scene::create());
  }
  // The records of the next frame's list.
  const engine::draw_list& frame() {
    // The list is made from the tree as it stands during the step, so nodes must be in place
    // before the call. What comes back is the director's own list, not a copy; read it before
    // stepping again.
    kit::step_frames(1);
    return engine::director::instance().draw_list();
  }
};

// Compares corner and size one number at a time, so a failure tells which of the four is off. The
// comparison allows no more than a few float steps, which suits values that come from simple
// products.
void expect_rect(const rect& r, const rect& want) {
  EXPECT_FLOAT_EQ(r.min_x(), want.min_x());
  EXPECT_FLOAT_EQ(r.min_y(), want.min_y());
  EXPECT_FLOAT_EQ(r.size.width, want.size.width);
  EXPECT_FLOAT_EQ(r.size.height, want.size.height);
}

// A row has two halves: make builds the node and check looks at what is special to its kind. The
// loop below tests what the kinds share, namely source, opacity, clip and world transform, so a
// new kind needs just a row.
TEST_F(draw_list_test, EachKindOfNodePutsItsOwnRecord) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<node>()> make;
    std::function<void(const engine::draw_record&)> check;
  };
  const Case cases[] = {
      {"a sprite: its picture over all of its content, in its colour",
       [] {
         auto s = engine::sprite::create("bar.png");
         s->set_colour({200, 100, 50});
         return s;
       },
       [](const engine::draw_record& r) {
         // std::get throws when the record holds another alternative, so a node that puts in the
         // wrong kind of record fails here instead of being misread.
         const auto& q = std::get<engine::quad_record>(r.what);
         EXPECT_EQ(q.picture, "bar.png");
         expect_rect(q.part, {{0, 0}, {200, 40}});
         EXPECT_EQ(r.size, (engine::size2{200, 40}));
         EXPECT_EQ(r.colour, (engine::rgb{200, 100, 50}));
       }},
      {"a bar: its picture cut to the filled part",
       [] {
         auto bar = engine::progress_timer::create(engine::sprite::create("bar.png"));
         // With the change rate on x alone, the percentage cuts the width and leaves the height
         // whole. The midpoint at x 0 keeps the left edge in place: 25 percent of 200 gives the
         // part from 0 to 50, still 40 high.
         bar->set_midpoint({0, 1});
         bar->set_bar_change_rate({1, 0});
         bar->set_percentage(25);
         return bar;
       },
       [](const engine::draw_record& r) {
         const auto& q = std::get<engine::quad_record>(r.what);
         EXPECT_EQ(q.picture, "bar.png");
         expect_rect(q.part, {{0, 0}, {50, 40}});
         EXPECT_EQ(r.size, (engine::size2{200, 40}));  // the whole picture's, for its texture
       }},
      {"a button: the picture it shows now",
       [] { return engine::button::create("bar.png", "bar_down.png"); },
       [](const engine::draw_record& r) {
         EXPECT_EQ(std::get<engine::quad_record>(r.what).picture, "bar.png");
       }},
      {"a label: its text, font, box and alignment, whole",
       [] {
         // The box has a width of 60 and a height of 0. The record's size is expected as 60 by 40,
         // so the width stands as given and the height comes from the text; 40 is twice the font
         // size.
         auto l = engine::label::create("two words", "arial.ttf", 20, {60, 0},
                                        engine::h_align::centre, engine::v_align::bottom);
         l->set_colour({10, 20, 30});
         return l;
       },
       [](const engine::draw_record& r) {
         const auto& t = std::get<engine::text_record>(r.what);
         EXPECT_EQ(t.text, "two words");
         EXPECT_EQ(t.font, "arial.ttf");
         EXPECT_FLOAT_EQ(t.font_size, 20);
         EXPECT_FLOAT_EQ(t.wrap_width, 60);
         EXPECT_EQ(t.h, engine::h_align::centre);
         EXPECT_EQ(t.v, engine::v_align::bottom);
         EXPECT_FALSE(t.by_letter);
         EXPECT_EQ(r.colour, (engine::rgb{10, 20, 30}));
         EXPECT_EQ(r.size, (engine::size2{60, 40}));
       }},
      {"a draw node: its segments and dots",
       [] {
         auto d = engine::draw_node::create();
         d->draw_segment({0, 0}, {10, 0}, 2, {1, 0, 0, 1});
         d->draw_dot({5, 5}, 3, {0, 1, 0, 1});
         return d;
       },
       [](const engine::draw_record& r) {
         const auto& s = std::get<engine::strokes_record>(r.what);
         // These two must stop the check, since the lines below index the first segment and the
         // first dot.
         ASSERT_EQ(s.segments.size(), 1u);
         ASSERT_EQ(s.dots.size(), 1u);
         EXPECT_FLOAT_EQ(s.segments[0].to.x, 10);
         EXPECT_FLOAT_EQ(s.dots[0].radius, 3);
       }},
      {"a particle system: a glow where it emits, and its file",
       [] {
         auto p = engine::particle_system::create("star_trail.plist");
         // No picture gives this node a size, so the test sets one. The glow is expected at (20,
         // 10), the middle of 40 by 20 in the node's own space, untouched by the position, turn
         // and scale the loop adds.
         p->set_content_size({40, 20});
         return p;
       },
       [](const engine::draw_record& r) {
         const auto& g = std::get<engine::glow_record>(r.what);
         EXPECT_EQ(g.file, "star_trail.plist");
         EXPECT_FLOAT_EQ(g.at.x, 20);
         EXPECT_FLOAT_EQ(g.at.y, 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one scene. Without this the records of earlier rows would stay in the list
    // and list[0] would not be the node under test.
    kit::running_scene()->remove_all_children();
    // In a parent that moves it and dims it by half, turned a quarter and doubled.
    node* parent = kit::running_scene()->add_child(node::create());
    parent->set_position(10, 20);
    parent->set_opacity(128);
    // The parent takes ownership; n is a plain pointer that stays good until the next row clears
    // the scene.
    node* n = parent->add_child(c.make());
    n->set_position(300, 200);
    n->set_rotation(90);
    n->set_scale(2);
    n->set_opacity(200);
    const engine::draw_list& list = frame();
    // The parent is a plain node and adds no record, so the one record has to be n's. The test
    // stops here otherwise, because list[0] is read next.
    ASSERT_EQ(list.size(), 1u);
    const engine::draw_record& r = list[0];
    EXPECT_EQ(r.source, n);
    // The opacities multiply on a scale of 255, rounded to the nearest: 200 * 128 + 127 is 25727,
    // and divided by 255 that gives 100.
    EXPECT_EQ(r.opacity, (200 * 128 + 127) / 255);
    // -1 means that no clip box applies.
    EXPECT_EQ(r.clip, -1);
    // The anchor is a fraction of the content, while the transform takes points in the node's own
    // units. For the 200 by 40 sprite, anchored at its middle, this is (100, 20).
    const engine::vec2 anchor{n->anchor().x * n->content_size().width,
                              n->anchor().y * n->content_size().height};
    // Turn and scale pivot on the anchor, so it lands on the node's position whatever the kind's
    // size: 10 + 300 is 310 and 20 + 200 is 220.
    const engine::vec2 at = r.world.apply(anchor);
    EXPECT_FLOAT_EQ(at.x, 310);
    EXPECT_FLOAT_EQ(at.y, 220);
    // Clockwise with y up: a step along the node's x goes down, twice as far.
    const engine::vec2 right = r.world.apply(anchor + engine::vec2{1, 0});
    // One unit doubled and turned a quarter ends 2 below the anchor, 220 - 2 = 218. The wider
    // tolerance is for the sine and cosine of 90 degrees, which are not exact in floating point.
    EXPECT_NEAR(right.x, 310, 1e-3);
    EXPECT_NEAR(right.y, 218, 1e-3);
    c.check(r);
  }
}

// The whole list has to be empty, so a row also fails if a parent or the scene itself puts in a
// record.
TEST_F(draw_list_test, WhatShowsNothingPutsNothingIn) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<node>()> make;
  };
  // The empty bar is one whose percentage is left as created, in contrast to the bar set to 25 in
  // the test above.
  const Case cases[] = {
      {"a plain node", [] { return node::create(); }},
      {"a layer", [] { return std::make_unique<engine::layer>(); }},
      {"a transparent sprite",
       [] {
         auto s = engine::sprite::create("bar.png");
         s->set_opacity(0);
         return s;
       }},
      {"a sprite in a transparent parent",
       [] {
         auto parent = node::create();
         // The sprite's own opacity is left alone; it is the product with the parent's 0 that
         // keeps it out of the list.
         parent->set_opacity(0);
         parent->add_child(engine::sprite::create("bar.png"));
         return parent;
       }},
      {"a sprite in a hidden parent",
       [] {
         auto parent = node::create();
         // Hiding works down the tree in the same way: the sprite itself is not hidden, yet it has
         // no record.
         parent->set_visible(false);
         parent->add_child(engine::sprite::create("bar.png"));
         return parent;
       }},
      {"an empty bar",
       [] { return engine::progress_timer::create(engine::sprite::create("bar.png")); }},
      {"a draw node with nothing drawn", [] { return engine::draw_node::create(); }},
      {"a transparent label not typed",
       [] {
         auto l = engine::label::create("text", "arial.ttf", 20);
         l->set_opacity(0);
         return l;
       }},
      {"a transparent particle system",
       [] {
         auto p = engine::particle_system::create("star_trail.plist");
         p->set_opacity(0);
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::running_scene()->remove_all_children();
    kit::running_scene()->add_child(c.make());
    EXPECT_TRUE(frame().empty());
  }
}

// The view's box is the scroll view's content rectangle through its world
// transform; one inside another is clipped to both, the scroll view itself to none.
TEST_F(draw_list_test, RecordsUnderAScrollViewAreClippedToItsView) {
  // The first size is the view and the second the content that scrolls in it. The clip boxes below
  // are expected to have the first.
  auto outer = engine::scroll_view::create({300, 200}, {600, 200});
  outer->set_position(100, 100);
  // Added to the scroll view itself and not to its container, this sprite must be clipped all the
  // same.
  const node* shallow = outer->add_child(engine::sprite::create("bar.png"));
  auto inner = engine::scroll_view::create({100, 50}, {300, 50});
  inner->set_position(20, 30);
  const node* deep = inner->container()->add_child(engine::sprite::create("bar.png"));
  // The inner view sits in the outer one's container, so its place on the screen is found through
  // that container. Moving the pointer leaves the node where it is in memory, so deep stays good.
  outer->container()->add_child(std::move(inner));
  const node* outside = kit::running_scene()->add_child(engine::sprite::create("bar.png"));
  kit::running_scene()->add_child(std::move(outer));
  const engine::draw_list& list = frame();
  // Finds a record by its node, which keeps the test free of the drawing order. A miss gives -2,
  // because -1 is a real answer: drawn and not clipped.
  auto clip_of = [&](const node* n) {
    for (const engine::draw_record& r : list)
      if (r.source == n) return r.clip;
    ADD_FAILURE() << "not drawn";
    return -2;
  };
  // Three sprites make three records; the two scroll views and their containers add none.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(clip_of(outside), -1);
  const int outer_clip = clip_of(shallow);
  // The value is used as an index next, so -1 or -2 must end the test here.
  ASSERT_GE(outer_clip, 0);
  const engine::clip_box& outer_box = list.clips()[outer_clip];
  EXPECT_EQ(outer_box.outer, -1);
  EXPECT_EQ(outer_box.size, (engine::size2{300, 200}));
  EXPECT_FLOAT_EQ(outer_box.world.apply({0, 0}).x, 100);
  EXPECT_FLOAT_EQ(outer_box.world.apply({0, 0}).y, 100);
  const int inner_clip = clip_of(deep);
  ASSERT_GE(inner_clip, 0);
  const engine::clip_box& inner_box = list.clips()[inner_clip];
  // Clip boxes form a chain by index: the inner box names the outer one, whose own outer is -1 and
  // ends the chain. A record therefore carries a single index and is still clipped to both views.
  EXPECT_EQ(inner_box.outer, outer_clip);
  EXPECT_EQ(inner_box.size, (engine::size2{100, 50}));
  // The inner corner adds up both positions, 100 + 20 and 100 + 30, with the outer container not
  // scrolled.
  EXPECT_FLOAT_EQ(inner_box.world.apply({0, 0}).x, 120);
  EXPECT_FLOAT_EQ(inner_box.world.apply({0, 0}).y, 130);
}

}  // namespace
