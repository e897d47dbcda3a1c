// The screen kit: making a screen, the frame every screen has (touch point, touch
// lock, Back), the find sound and delayed steps.
#include "game/shell/screen_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "tests/support/test_kit.h"

namespace {

using screen_kit_test = kit::engine_test;
using strings = std::vector<std::string>;

struct built_screen : shell::screen<built_screen> {
  // Shared by every built_screen, because create() makes the object itself and leaves no chance to
  // set a member first. It has to be put back to false, or later screens of this type would fail
  // too.
  static inline bool fail = false;
  bool init() override { return engine::layer::init() && !fail; }
};

TEST_F(screen_kit_test, AScreenIsMadeWholeOrNotAtAll) {
  built_screen::fail = false;
  auto s = built_screen::createScene();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->children().size(), 1u);
  EXPECT_NE(dynamic_cast<built_screen*>(s->children()[0].get()), nullptr);

  built_screen::fail = true;
  EXPECT_EQ(built_screen::create(), nullptr);
  // A screen whose init fails must not come back inside an otherwise empty scene; both makers
  // answer null.
  EXPECT_EQ(built_screen::createScene(), nullptr);
  built_screen::fail = false;
}

// A screen that notes the touch point each handler finds, and one that has only the
// touch-began handler.
struct touched_screen : shell::screen<touched_screen> {
  bool init() override {
    if (!engine::layer::init()) return false;
    shell::listen_for_touches(this);
    shell::listen_for_keys(this);
    return true;
  }
  bool onTouchBegan(const engine::touch&) {
    seen.push_back(touch_point);
    return true;
  }
  void onTouchMoved(const engine::touch&) { seen.push_back(touch_point); }
  void onTouchEnded(const engine::touch&) { seen.push_back(touch_point); }
  void onKeyReleased(int) { ++backs; }
  // One entry per handler call, in order of arrival. It copies touch_point rather than the
  // handler's argument, so it shows what the frame had set before the handler ran.
  std::vector<engine::vec2> seen;
  int backs = 0;
};
struct began_only_screen : shell::screen<began_only_screen> {
  bool init() override {
    if (!engine::layer::init()) return false;
    shell::listen_for_touches(this);
    return true;
  }
  bool onTouchBegan(const engine::touch&) { return true; }
};

template <class T>
T* run_screen() {
  // createScene hands over the scene and not the layer, so the layer is looked up again once its
  // scene runs. The pointer belongs to that scene.
  kit::run(T::createScene());
  return kit::screen_as<T>();
}

// Squeezed below a banner as the banner helper does it, so design points and the
// layer's space differ.
void squeeze(engine::layer* l) {
  l->set_anchor({0.5f, 0});
  l->set_scale_y(0.9f);
}

void expect_near(engine::vec2 got, engine::vec2 want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST_F(screen_kit_test, EveryHandlerFindsTheTouchInTheLayersOwnSpace) {
  touched_screen* s = run_screen<touched_screen>();
  squeeze(s);
  const engine::vec2 down{300, 400}, over{320, 420}, up{340, 440}, cancelled{360, 460};
  kit::press(down.x, down.y);
  kit::move(over.x, over.y);
  kit::release(up.x, up.y);
  kit::press(down.x, down.y);
  engine::director& d = engine::director::instance();
  // A cancelled phase is put into the director's queue directly. The queue takes view coordinates,
  // hence the conversion from the design point, and the touch is delivered with the next frame.
  d.queue_touch(engine::touch_phase::cancelled, 0, d.convert_to_view(cancelled));
  kit::step_frames(1);
  // The same touch as the handlers' own conversion would give it.
  ASSERT_EQ(s->seen.size(), 5u);
  // Five calls from two touches: press, move and release, then press and cancel. The cancelled
  // touch has no handler of its own in this screen, yet it still reaches one with its point set.
  const engine::vec2 want[] = {down, over, up, down, cancelled};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    expect_near(s->seen[i], s->convert_to_node_space(want[i]));
  }
  // Without this check the comparison above could pass with no conversion taking place at all.
  EXPECT_NE(s->seen[0].y, down.y);  // the squeeze does move it

  kit::key();
  EXPECT_EQ(s->backs, 1);
}

TEST_F(screen_kit_test, ALayerWithoutMoveOrReleaseHandlersStillKeepsTheTouchPoint) {
  began_only_screen* s = run_screen<began_only_screen>();
  squeeze(s);
  kit::press(100, 200);
  kit::move(150, 250);
  // The screen has no handler for moves or releases, so the frame itself must keep touch_point
  // current for code that reads it later.
  expect_near(s->touch_point, s->convert_to_node_space({150, 250}));
  kit::release(180, 280);
  expect_near(s->touch_point, s->convert_to_node_space({180, 280}));
}

// A step's request for touch_manage replaces one still pending: the lock clears
// once, at the time of the later request.
TEST_F(screen_kit_test, TheTouchLockClearsOnceAtTheLaterRequestsTime) {
  struct Case {
    float first, second;  // the second asked for 0.2 s after the first
  };
  // First row: the lock was due at 1.0 s, but the request made at 0.2 s moves it to 0.5 s, so it
  // holds at 0.45 s and is gone at 0.55 s. Second row: 0.3 s gives way to 1.2 s, so the lock still
  // holds at 1.15 s.
  for (Case c : {Case{1.0f, 0.3f}, Case{0.3f, 1.0f}}) {
    SCOPED_TRACE(c.first);
    touched_screen* s = run_screen<touched_screen>();
    s->touch_lock = 1;
    s->schedule_once(&touched_screen::touch_manage, c.first);
    kit::step_seconds(0.2);
    s->schedule_once(&touched_screen::touch_manage, c.second);
    kit::step_seconds(c.second - 0.05);
    EXPECT_TRUE(s->locked());
    kit::step_seconds(0.1);
    EXPECT_FALSE(s->locked());
    // Locked again to catch a leftover run: in the first row the wait lasts until about 2.05 s,
    // well past the 1.0 s first asked for.
    s->touch_lock = 1;
    kit::step_seconds(1.5);
    EXPECT_TRUE(s->locked()) << "a second run";
  }
}

TEST_F(screen_kit_test, AScreenWhosePlayIsOverKeepsItsLock) {
  struct ended_screen : shell::screen<ended_screen> {
    // While this answers true, touch_manage leaves the lock alone when it falls due, so a pending
    // unlock cannot reopen a finished screen to touches.
    bool lock_held_for_good() const { return over; }
    bool over = false;
  };
  ended_screen* s = run_screen<ended_screen>();
  s->touch_lock = 1;
  s->over = true;
  s->schedule_once(&ended_screen::touch_manage, 0.1f);
  kit::step_seconds(0.2);
  EXPECT_TRUE(s->locked());
  // The skipped run does not come back by itself; a new request is needed before the lock clears.
  s->over = false;
  s->schedule_once(&ended_screen::touch_manage, 0.1f);
  kit::step_seconds(0.2);
  EXPECT_FALSE(s->locked());
}

// What the opener did, in order, with whether the main loop stood still then.
struct modal_log {
  // Static, so the hold's two functions and the popup maker write to one list and their order can
  // be compared. It outlives a test and must be cleared before each opening.
  static inline std::vector<std::string> steps;
  static void note(const std::string& what) {
    steps.push_back(what + (engine::director::instance().is_paused() ? " paused" : " running"));
  }
  static void pause() { note("hold"); }
  static void resume() { note("give back"); }
};

shell::popup_maker noting_maker(bool builds) {
  // builds is captured by value because the maker is called after this function has returned. Its
  // note comes before the null answer, so a failed making is logged as well.
  return [builds]() -> std::unique_ptr<engine::layer> {
    modal_log::note("make");
    if (!builds) return nullptr;
    return std::make_unique<engine::layer>();
  };
}

// Opens a popup over the screen with a hold that notes its steps, from a fresh log.
void open_noting(engine::layer* screen, bool builds) {
  modal_log::steps.clear();
  shell::open_modal(screen, noting_maker(builds),
                    {.pause = modal_log::pause, .resume = modal_log::resume});
}

TEST_F(screen_kit_test, APopupIsMadeOverTheStoppedLoopAndStandsOnTop) {
  touched_screen* s = run_screen<touched_screen>();
  open_noting(s, true);
  // The opener's hold is taken while the loop still runs, and the popup is made after the loop has
  // stopped.
  EXPECT_EQ(modal_log::steps, (strings{"hold running", "make paused"}));
  EXPECT_TRUE(engine::director::instance().is_paused());
  ASSERT_EQ(s->children().size(), 1u);
  EXPECT_EQ(s->children()[0]->local_z(), shell::modal_z);
  EXPECT_EQ(shell::modal_z, 100);
}

TEST_F(screen_kit_test, APopupThatCannotBeMadeGivesBackWhatItsOpenerHeld) {
  touched_screen* s = run_screen<touched_screen>();
  open_noting(s, false);
  // The hold is given back before the loop resumes, the reverse of the order in which the two were
  // taken.
  EXPECT_EQ(modal_log::steps, (strings{"hold running", "make paused", "give back paused"}));
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_TRUE(s->children().empty());

  // Without a hold only the loop is paused and resumed.
  modal_log::steps.clear();
  shell::open_modal(s, noting_maker(false));
  EXPECT_EQ(modal_log::steps, strings{"make paused"});
  EXPECT_FALSE(engine::director::instance().is_paused());
}

TEST_F(screen_kit_test, AScreenBeingReplacedGetsNoPopup) {
  touched_screen* s = run_screen<touched_screen>();
  engine::director::instance().replace_scene(engine::scene::create());
  open_noting(s, true);
  // An empty log means the pending scene change is noticed before the hold is taken, so there is
  // nothing to give back and no maker is called.
  EXPECT_TRUE(modal_log::steps.empty());
  EXPECT_FALSE(engine::director::instance().is_paused());
  EXPECT_TRUE(s->children().empty());
}

TEST_F(screen_kit_test, FindSoundPlaysTheDrawnBonusWithTheFind) {
  // The files run downwards while the answer runs upwards: a draw of 3 returns 4, and bonus[3] is
  // ho_bonus3.mp3.
  const char* bonus[] = {"ho_bonus6.mp3", "ho_bonus5.mp3", "ho_bonus4.mp3", "ho_bonus3.mp3",
                         "ho_bonus2.mp3"};
  // Draws 0 to 4 answer one more than the draw, and the 9 shows that a larger draw falls to the
  // last bonus, 5, instead of running past the list.
  engine::script_random({0, 1, 2, 3, 4, 9});
  const int want[] = {1, 2, 3, 4, 5, 5};
  for (int n : want) {
    platform::audio_engine& audio = platform::audio_engine::instance();
    // The list of played effects keeps growing through the loop, so each round compares just the
    // part added after this size.
    const auto from = audio.effects_played().size();
    EXPECT_EQ(shell::play_find_sound(), n);
    const auto played = audio.effects_played();
    EXPECT_EQ(std::vector<std::string>(played.begin() + from, played.end()),
              (std::vector<std::string>{"ho_find.mp3", bonus[n - 1]}));
  }
}

TEST_F(screen_kit_test, LaterRunsOnTheNextFrameOrAfterItsDelay) {
  auto s = engine::scene::create();
  engine::node* n = s->add_child(engine::node::create());
  kit::run(std::move(s));
  std::vector<int> ran;
  shell::later(n, 0, [&] { ran.push_back(0); });
  shell::later(n, 0.5f, [&] { ran.push_back(1); });
  // Even a zero delay does not run inside the call; the step waits for the next frame, so the
  // caller can finish first.
  EXPECT_TRUE(ran.empty());
  kit::step_frames(1);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  // The half-second step is still short of its time after the first frame and 0.45 s; the further
  // 0.05 s brings it due.
  kit::step_seconds(0.45);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  kit::step_seconds(0.05);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
}

}  // namespace
