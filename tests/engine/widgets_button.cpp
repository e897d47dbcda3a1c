// Image buttons and the horizontal scroll view, driven by touches at design points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

using engine::button;
using engine::button_event;
using ev = engine::button_event;

// One screen with a listener under everything, to see the touches nothing took.
class ButtonTest : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // Sizes given by hand make the button a 100 x 100 box without any picture files, which the
    // touch points below rely on.
    engine::texture_cache::instance().set_size("btn.png", {100, 100});
    engine::texture_cache::instance().set_size("btn_down.png", {100, 100});
    auto s = engine::scene::create();
    auto l = std::make_unique<engine::layer>();
    l->init();
    engine::touch_listener below;
    // Counts the touches that reach it, so a touch swallowed by something above leaves the counter
    // at 0.
    below.began = [this](const engine::touch&) {
      ++touches_below_;
      return true;
    };
    l->add_touch_listener(below);
    layer_ = s->add_child(std::move(l));
    // Taken before the scene is moved into the run call; afterwards `s` is empty.
    scene_ = s.get();
    kit::run(std::move(s));
  }

  // A button at p with a callback that records what it reports.
  button* add_button(engine::node* parent, engine::vec2 p) {
    button* b = parent->add_child(button::create("btn.png", "btn_down.png"));
    b->set_position(p);
    b->set_callback([this, b](button* sender, button_event e) {
      // The callback must be handed the button it was bound to, which matters once several buttons
      // report into the same list.
      EXPECT_EQ(sender, b);
      events_.push_back(e);
    });
    return b;
  }

  engine::scene* scene_ = nullptr;
  engine::layer* layer_ = nullptr;
  std::vector<button_event> events_;
  int touches_below_ = 0;
};

// Points are in design coordinates, and each case must end with a release because the next case
// reuses the same button.
struct step {
  enum { press, move, release } kind;
  float x, y;
};

void play(const std::vector<step>& steps) {
  for (const step& s : steps) {
    if (s.kind == step::press) kit::press(s.x, s.y);
    if (s.kind == step::move) kit::move(s.x, s.y);
    if (s.kind == step::release) kit::release(s.x, s.y);
  }
}

// The button at (500, 400) covers x 450 to 550 and y 350 to 450, edges included. Where the touch
// is released decides between ended and cancelled, so leaving and coming back still ends normally.
// A touch that began outside belongs to the listener below for its whole life, even when it slides
// onto the button.
TEST_F(ButtonTest, ReportsWhatBecomesOfATouchThatBeganOnIt) {
  struct Case {
    const char* name;
    std::vector<step> steps;
    std::vector<button_event> events;
    int below;
  } cases[] = {
      {"tap", {{step::press, 500, 400}, {step::release, 500, 400}}, {ev::began, ev::ended}, 0},
      {"drag within",
       {{step::press, 460, 370}, {step::move, 540, 430}, {step::release, 549, 449}},
       {ev::began, ev::moved, ev::ended},
       0},
      {"released elsewhere",
       {{step::press, 500, 400}, {step::move, 700, 400}, {step::release, 700, 400}},
       {ev::began, ev::moved, ev::cancelled},
       0},
      {"away and back",
       {{step::press, 500, 400},
        {step::move, 700, 400},
        {step::move, 510, 390},
        {step::release, 510, 390}},
       {ev::began, ev::moved, ev::moved, ev::ended},
       0},
      {"edge of the box counts",
       {{step::press, 550, 450}, {step::release, 450, 350}},
       {ev::began, ev::ended},
       0},
      {"began elsewhere and slid on",
       {{step::press, 700, 400}, {step::move, 500, 400}, {step::release, 500, 400}},
       {},
       1},
  };
  add_button(layer_, {500, 400});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    touches_below_ = 0;
    play(c.steps);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(touches_below_, c.below);
  }
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeldOverIt) {
  button* b = add_button(layer_, {500, 400});
  EXPECT_EQ(b->picture(), "btn.png");
  kit::press(500, 400);
  EXPECT_TRUE(b->is_pressed());
  EXPECT_EQ(b->picture(), "btn_down.png");
  // Moving off shows the normal picture again but does not let go of the touch: returning brings
  // the pressed picture back.
  kit::move(800, 400);
  EXPECT_EQ(b->picture(), "btn.png");
  kit::move(500, 400);
  EXPECT_EQ(b->picture(), "btn_down.png");
  kit::release(500, 400);
  EXPECT_FALSE(b->is_pressed());
  EXPECT_EQ(b->picture(), "btn.png");
}

TEST_F(ButtonTest, TakesAndSwallowsTouchesWithoutACallback) {
  button* b = layer_->add_child(button::create("btn.png", "btn.png"));
  b->set_position(200, 200);
  kit::tap(200, 200);
  // A button without a callback still takes the touch, so nothing behind it reacts.
  EXPECT_EQ(touches_below_, 0);
  kit::tap(400, 400);
  EXPECT_EQ(touches_below_, 1);
  // A callback bound later gets the touches from then on.
  b->set_callback([this](button*, button_event e) { events_.push_back(e); });
  kit::tap(200, 200);
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::ended}));
}

TEST_F(ButtonTest, HiddenButtonOrHiddenAncestorTakesNone) {
  struct Case {
    bool hide_button, hide_parent;
    bool taken;
  } cases[] = {
      {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  engine::node* parent = layer_->add_child(engine::node::create());
  // The button sits in a plain parent so that either of the two can be hidden on its own; the same
  // pair is switched through the four combinations.
  button* b = add_button(parent, {300, 300});
  for (const auto& c : cases) {
    b->set_visible(!c.hide_button);
    parent->set_visible(!c.hide_parent);
    events_.clear();
    touches_below_ = 0;
    kit::tap(300, 300);
    EXPECT_EQ(!events_.empty(), c.taken) << c.hide_button << c.hide_parent;
    // A touch the hidden button does not take has to go on to the listener below, not get lost.
    EXPECT_EQ(touches_below_, c.taken ? 0 : 1);
  }
}

TEST_F(ButtonTest, TouchIsTestedInTheParentsSpace) {
  // The parent doubles everything: the button's 100 x 100 box covers 200 x 200 on
  // screen, centred on (400, 300).
  engine::node* parent = layer_->add_child(engine::node::create());
  parent->set_position(300, 200);
  parent->set_scale(2);
  // Centre: 300 + 2 * 50 = 400 and 200 + 2 * 50 = 300. The box then runs from 300 to 500 and from
  // 200 to 400, so (305, 205) is inside while x 505 and y 195 are just out. An unscaled box would
  // end at 350 and miss the corner points.
  add_button(parent, {50, 50});
  struct Case {
    float x, y;
    bool taken;
  } cases[] = {
      {400, 300, true}, {495, 395, true}, {305, 205, true}, {505, 300, false}, {400, 195, false}};
  for (const auto& c : cases) {
    events_.clear();
    kit::tap(c.x, c.y);
    EXPECT_EQ(!events_.empty(), c.taken) << c.x << ", " << c.y;
  }
}

// The case board's wall: a full-screen view over a container twice as wide.
class ScrollTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // The offset can run from 0 at the left end to 1024 - 2052 = -1028 at the right. Anchored at
    // its middle and placed at (512, 384), the view covers x 0 to 1024 and y 0 to 768.
    auto s = engine::scroll_view::create({1024, 768}, {2052, 768});
    s->set_anchor({0.5f, 0.5f});
    s->set_position(512, 384);
    view_ = layer_->add_child(std::move(s));
  }
  engine::scroll_view* view_ = nullptr;
};

TEST_F(ScrollTest, StartsAtTheLeftEndAndDragsWithinItsEnds) {
  EXPECT_EQ(view_->offset(), 0);
  EXPECT_EQ(view_->view_size(), (engine::size2{1024, 768}));
  // The cases build on each other: -400, then 300 back to -100, then 2000 to the left is held at
  // -1028, and 2000 to the right is held at 0.
  struct Case {
    float from, to;
    float offset;
  } cases[] = {
      {900, 500, -400},     // leftwards drags show the right part
      {500, 800, -100},     //
      {800, -1200, -1028},  // held at the right end: 1024 - 2052
      {100, 2100, 0},       // and at the left end
      {600, 600, 0},
  };
  for (const auto& c : cases) {
    kit::press(c.from, 600);
    // A stop halfway shows that each move adds its own distance: counting from the press every
    // time would overshoot.
    kit::move((c.from + c.to) / 2, 600);
    kit::move(c.to, 600);
    kit::release(c.to, 600);
    EXPECT_EQ(view_->offset(), c.offset) << c.from << " to " << c.to;
  }
  EXPECT_EQ(touches_below_, 0);  // the view took them all
  // Offsets set from code are held to the same two ends as drags.
  view_->set_offset(-5000);
  EXPECT_EQ(view_->offset(), -1028);
  view_->set_offset(30);
  EXPECT_EQ(view_->offset(), 0);
}

TEST_F(ScrollTest, PressThatMovesPastTheThresholdBecomesAScroll) {
  button* b = add_button(view_->container(), {150, 430});
  kit::press(150, 430);
  kit::move(155, 430);
  kit::move(140, 430);  // exactly 10 from the start: still a press
  EXPECT_EQ(view_->offset(), 0);
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::moved, ev::moved}));
  // Now 20 from the start and past the threshold of 10: the button's press is cancelled and the
  // view takes over. It scrolls by this last step alone, 140 to 130, so the offset is -10 and not
  // -20.
  kit::move(130, 430);
  EXPECT_EQ(events_.back(), ev::cancelled);
  EXPECT_FALSE(b->is_pressed());
  EXPECT_EQ(view_->offset(), -10);
  // 100 to the left gives -110; the 5 upwards have no effect.
  kit::move(30, 435);
  EXPECT_EQ(view_->offset(), -110);
  // The release point lies 120 away from the last move, but a release does not scroll, so the
  // offset stays at -110.
  kit::release(150, 430);  // back over the button: nothing more reported
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::moved, ev::moved, ev::cancelled}));
  EXPECT_EQ(view_->offset(), -110);
  EXPECT_EQ(touches_below_, 0);
}

TEST_F(ScrollTest, VerticalMovePastTheThresholdAlsoCancelsButScrollsNothing) {
  add_button(view_->container(), {150, 430});
  kit::press(150, 430);
  // 15 upwards is past the threshold, so this move is reported as cancelled and not as moved. The
  // view scrolls sideways only, so the offset stays at 0.
  kit::move(150, 445);
  kit::release(150, 445);
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::cancelled}));
  EXPECT_EQ(view_->offset(), 0);
}

TEST_F(ScrollTest, ButtonsAreHitWhereTheScrollHasMovedThem) {
  add_button(view_->container(), {1220, 220});  // case 4, off-screen at first
  // The place where the button will be once scrolled, x 192. Nothing may be hit there yet, as the
  // button still sits at 1220, beyond the view's right edge.
  kit::tap(1220 - 1028, 220);
  EXPECT_TRUE(events_.empty());
  view_->set_offset(-1028);
  kit::tap(1220 - 1028, 220);
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::ended}));
}

TEST_F(ScrollTest, ButtonOutsideASmallViewTakesNoTouch) {
  auto small = engine::scroll_view::create({400, 300}, {1000, 300});
  engine::scroll_view* v = layer_->add_child(std::move(small), 1);
  // Inside the 1000-wide container but outside the 400-wide view. Its box alone would accept the
  // touch, so the view's bounds must be checked as well.
  add_button(v->container(), {600, 150});  // beyond the view's right edge at x 400
  add_button(v->container(), {300, 150});
  kit::tap(600, 150);
  EXPECT_TRUE(events_.empty());
  // The second button lies fully inside the view and proves that the view does pass touches on.
  kit::tap(300, 150);
  EXPECT_EQ(events_, (std::vector<button_event>{ev::began, ev::ended}));
}

}  // namespace
