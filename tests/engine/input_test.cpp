// Touch and key delivery: queueing, scene-graph priority and swallowing.
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "tests/support/test_kit.h"

namespace {

using engine::director;
using engine::node;
using engine::touch;
using engine::touch_listener;
using engine::vec2;

// Records what each listener heard, by name.
struct ear {
  // Listeners made by one ear write into this one list, so it shows the order of calls between
  // them as well as the calls.
  std::vector<std::string> heard;

  // The callbacks keep a pointer to this ear, so it must not move or go away while they can still
  // be called. The name and the answer are copied into them.
  touch_listener listener(const std::string& name, bool takes, bool swallow) {
    touch_listener l;
    l.swallow = swallow;
    // Being asked is written down even when the answer is no. The answer decides whether the later
    // events of that touch come here.
    l.began = [this, name, takes](const touch&) {
      heard.push_back(name + " began");
      return takes;
    };
    l.moved = [this, name](const touch&) { heard.push_back(name + " moved"); };
    l.ended = [this, name](const touch&) { heard.push_back(name + " ended"); };
    l.cancelled = [this, name](const touch&) { heard.push_back(name + " cancelled"); };
    return l;
  }
};

class input : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    auto s = engine::scene::create();
    // The pointer is taken while the scene is still in hand; the scene then moves into the kit and
    // goes on owning the layer.
    screen = s->add_child(std::make_unique<engine::layer>());
    kit::run(std::move(s));
  }
  // Belongs to the scene run in SetUp, so it must not be used once another scene has taken its
  // place.
  engine::layer* screen = nullptr;
  ear e;
};

// Both nodes lie under the tap, so the rows turn on the popup's two answers. In the last row the
// popup would swallow but declines, and the touch still goes on: swallowing counts just for a
// listener that takes the touch.
TEST_F(input, TheTopmostListenerIsAskedFirstAndASwallowingTakerStopsTheTouch) {
  struct Case {
    const char* name;
    bool popup_takes, popup_swallows;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"a swallowing popup takes it", true, true, {"popup began", "popup ended"}},
      {"a popup that takes without swallowing shares it",
       true,
       false,
       {"popup began", "screen began", "popup ended", "screen ended"}},
      {"a popup that declines passes it on",
       false,
       true,
       {"popup began", "screen began", "screen ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.heard.clear();
    // Drops the nodes of the row before together with their listeners, which would otherwise be
    // heard again.
    screen->remove_all_children();
    auto* base = screen->add_child(node::create());
    base->add_touch_listener(e.listener("screen", true, true));
    auto* popup = screen->add_child(std::make_unique<engine::layer>(), 100);
    popup->add_touch_listener(e.listener("popup", c.popup_takes, c.popup_swallows));
    // Added after the popup but drawn below it.
    screen->add_child(node::create(), 0)->add_touch_listener(e.listener("late", false, false));
    kit::step_frames(1);
    kit::tap(10, 10);
    // Whether this third listener is asked depends on the popup, so its entries are taken out and
    // the rows need to list the popup and the screen alone.
    std::erase_if(e.heard, [](const std::string& s) { return s.starts_with("late"); });
    EXPECT_EQ(e.heard, c.heard);
  }
}

// Every listener here declines, so the touch passes along the whole line and shows its order, the
// reverse of drawing: z 5, then z 0, then the parent, then z -1, which is drawn below its parent.
// No end is heard, since nobody took the touch.
TEST_F(input, ChildrenAreAskedBeforeTheirParentAndHiddenNodesToo) {
  screen->add_touch_listener(e.listener("parent", false, false));
  auto* child = screen->add_child(node::create());
  child->add_touch_listener(e.listener("child", false, false));
  auto* below = screen->add_child(node::create(), -1);
  below->add_touch_listener(e.listener("below", false, false));
  auto* hidden = screen->add_child(node::create(), 5);
  hidden->set_visible(false);
  hidden->add_touch_listener(e.listener("hidden", false, false));
  kit::tap(10, 10);
  EXPECT_EQ(e.heard, (std::vector<std::string>{"hidden began", "child began", "parent began",
                                               "below began"}));
}

// Three ways of being outside: a scene that was not run, a node without a parent and a node taken
// out again. The listeners would take the touch, so one wrongly asked would show in the list.
TEST_F(input, ListenersOutsideTheRunningSceneAreNotAsked) {
  auto other = engine::scene::create();
  other->add_touch_listener(e.listener("unrun", true, false));
  auto loose = node::create();
  loose->add_touch_listener(e.listener("loose", true, false));
  auto* removed = screen->add_child(node::create());
  removed->add_touch_listener(e.listener("removed", true, false));
  removed->remove_from_parent();
  kit::tap(10, 10);
  EXPECT_TRUE(e.heard.empty());
}

TEST_F(input, ATakenTouchSendsItsMovesAndEndToTheSameListener) {
  std::vector<vec2> at;
  touch_listener l;
  l.swallow = true;
  l.began = [&](const touch& t) {
    at.push_back(t.location());
    return true;
  };
  // The move puts in three places, so the list ends with five: the press, then the move's
  // location, previous location and start, then the release. A move delivered after the end would
  // add three more.
  l.moved = [&](const touch& t) {
    at.push_back(t.location());
    at.push_back(t.previous_location());
    at.push_back(t.start_location());
  };
  l.ended = [&](const touch& t) { at.push_back(t.location()); };
  screen->add_touch_listener(l);
  // Being above the screen's own node, this listener is asked first. Having declined, it must hear
  // neither the move nor the end.
  screen->add_child(node::create(), 1)->add_touch_listener(e.listener("declines", false, true));
  kit::press(100, 200);
  kit::move(150, 250);
  kit::release(160, 260);
  kit::move(0, 0);  // after the end: nobody hears it
  const std::vector<vec2> want{{100, 200}, {150, 250}, {100, 200}, {100, 200}, {160, 260}};
  ASSERT_EQ(at.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(at[i].x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(at[i].y, want[i].y, 1e-3) << i;
  }
  EXPECT_EQ(e.heard, std::vector<std::string>{"declines began"});
}

// The design place is fixed when the touch is delivered: a handler that keeps the
// touch reads the same place after the view has changed.
TEST_F(input, ATouchCarriesTheDesignPlaceItWasDeliveredAt) {
  touch kept;
  touch_listener l;
  l.began = [&](const touch& t) {
    // The touch is copied, since the reference is the caller's and the test reads it after the
    // frame is over.
    kept = t;
    return true;
  };
  screen->add_touch_listener(l);
  engine::director& d = engine::director::instance();
  d.set_frame_size({2048, 1536});
  // The frame is twice the design size of 1024 by 768, and the view's y runs down from the top. So
  // x is 200 / 2 = 100 and y is (1536 - 1136) / 2 = 200.
  d.queue_touch(engine::touch_phase::began, 0, {200, 1136});
  kit::step_frames(1);
  // Were the place worked out when asked for, this smaller frame would now give (200, -368).
  d.set_frame_size({1024, 768});
  EXPECT_NEAR(kept.location().x, 100, 1e-3);
  EXPECT_NEAR(kept.location().y, 200, 1e-3);
  EXPECT_EQ(kept.view, (vec2{200, 1136}));
}

TEST_F(input, EventsWaitForTheNextFrameAndArriveInOrder) {
  screen->add_touch_listener(e.listener("screen", true, true));
  engine::key_listener k;
  k.released = [&](int code) { e.heard.push_back("key " + std::to_string(code)); };
  screen->add_key_listener(k);
  // The three touch events share the id 3, which makes them one touch. The key goes in between
  // them to show that touches and keys are delivered in one common order.
  director::instance().queue_touch(engine::touch_phase::began, 3, {1, 1});
  director::instance().queue_key_release(82);
  director::instance().queue_touch(engine::touch_phase::moved, 3, {2, 2});
  director::instance().queue_touch(engine::touch_phase::cancelled, 3, {2, 2});
  // Queueing by itself calls no listener; delivery is part of the frame.
  EXPECT_TRUE(e.heard.empty());
  kit::step_frames(1);
  EXPECT_EQ(e.heard, (std::vector<std::string>{"screen began", "key 82", "screen moved",
                                               "screen cancelled"}));
}

TEST_F(input, TouchesAndKeysArriveWhileThePauseHoldsTime) {
  screen->add_touch_listener(e.listener("screen", true, true));
  director::instance().pause();
  // A tap steps the frames it needs by itself, so press and release are both delivered here
  // although the director is paused.
  kit::tap(5, 5);
  EXPECT_EQ(e.heard, (std::vector<std::string>{"screen began", "screen ended"}));
}

// A key release has no taker: the popup hears it first, being on top, and the screen hears it too.
// The node outside the scene hears nothing.
TEST_F(input, EveryKeyListenerOfTheRunningSceneHearsAKeyRelease) {
  std::vector<std::string> heard;
  auto key = [&](const std::string& name) {
    engine::key_listener k;
    k.released = [&heard, name](int code) { heard.push_back(name + std::to_string(code)); };
    return k;
  };
  screen->add_key_listener(key("screen "));
  screen->add_child(std::make_unique<engine::layer>(), 100)->add_key_listener(key("popup "));
  auto outside = node::create();
  outside->add_key_listener(key("outside "));
  // Without an argument the kit sends code 6, as the expected entries show. Code 0 after it must
  // be passed on like another code and not be dropped.
  kit::key();
  director::instance().queue_key_release(0);
  kit::step_frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"popup 6", "screen 6", "popup 0", "screen 0"}));
}

// The tree changes while a touch is on its way through it. The node below goes before it has been
// asked and must hear nothing. The top node goes while its own callback runs, so that callback has
// to stay alive until it returns.
TEST_F(input, AListenerMayRemoveItsNodeOrAnotherDuringATouch) {
  auto* top = screen->add_child(node::create(), 2);
  auto* below = screen->add_child(node::create(), 1);
  touch_listener remover;
  remover.began = [&](const touch&) {
    below->remove_from_parent();
    top->remove_from_parent();
    return true;
  };
  top->add_touch_listener(remover);
  below->add_touch_listener(e.listener("below", true, true));
  kit::tap(1, 1);
  EXPECT_TRUE(e.heard.empty());
  EXPECT_TRUE(screen->children().empty());
}

// The new scene is not sent the release either, because it took no press for that touch. The tap
// that follows is a fresh touch and goes to the new scene alone.
TEST_F(input, TheOldSceneHearsNoTouchAfterItsReplacement) {
  screen->add_touch_listener(e.listener("old", true, false));
  kit::press(1, 1);
  auto s = engine::scene::create();
  s->add_touch_listener(e.listener("new", true, false));
  kit::run(std::move(s));
  kit::release(1, 1);  // the old screen's touch ends with it
  kit::tap(1, 1);
  EXPECT_EQ(e.heard, (std::vector<std::string>{"old began", "new began", "new ended"}));
}

}  // namespace
