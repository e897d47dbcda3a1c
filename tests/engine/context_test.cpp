// The engine's context: made whole, reset and dropped in one order, and a test's
// leftovers gone by the next test.
#include "platform/engine/context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/progress.h"
#include "platform/android/jni.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/engine/texture_cache.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace {

platform::settings_store& store() { return *platform::settings_store::instance(); }
platform::audio_engine& audio() { return platform::audio_engine::instance(); }
engine::director& dir() { return engine::director::instance(); }

// What a screen's destructor could reach on its way out: the store, the audio,
// the texture cache and its own timers.
struct last_look {
  bool looked = false;
  int coins = 0;
  bool music = false;
  engine::size2 picture;
};

class witness : public engine::node {
 public:
  explicit witness(last_look* seen) : seen_(seen) {}
  ~witness() override {
    seen_->looked = true;
    seen_->coins = store().get_integer("coin_store", -1);
    seen_->music = audio().is_background_music_playing();
    seen_->picture = engine::texture_cache::instance().size_of("given.png");
    unschedule_all();
  }
  void tick(float) {}

 private:
  last_look* seen_;
};

// Scenes (the running one, one asked for, a removed node) go while the services
// still hold what the game left in them, whether the context is reset or dropped.
TEST(engine_context, ScenesGoFirstWhileTheServicesAreStillWhole) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "reset");
    last_look running, asked_for, removed;
    std::optional<engine::context> own(std::in_place, kit::test_device());
    store().set_integer("coin_store", 7);
    audio().play_background_music("ho_bgm.mp3", true);
    engine::texture_cache::instance().set_size("given.png", {3, 4});
    auto s = engine::scene::create();
    s->add_child(std::make_unique<witness>(&running))->schedule(&witness::tick, 0.1f);
    engine::node* to_remove = s->add_child(std::make_unique<witness>(&removed));
    dir().run_with_scene(std::move(s));
    dir().step_frame();
    to_remove->remove_from_parent();
    auto next = engine::scene::create();
    next->add_child(std::make_unique<witness>(&asked_for));
    dir().replace_scene(std::move(next));

    if (drop) {
      own.reset();
    } else {
      own->reset();
    }
    for (const last_look* seen : {&running, &asked_for, &removed}) {
      EXPECT_TRUE(seen->looked);
      EXPECT_EQ(seen->coins, 7);
      EXPECT_TRUE(seen->music);
      EXPECT_EQ(seen->picture, (engine::size2{3, 4}));
    }
  }
}

TEST(engine_context, ANewerContextIsCurrentUntilItIsDropped) {
  engine::context& outer = engine::context::current();
  store().set_integer("coin_store", 1);
  {
    engine::context inner(kit::test_device());
    EXPECT_EQ(&engine::context::current(), &inner);
    EXPECT_EQ(&dir(), &inner.director());
    EXPECT_EQ(&audio(), &inner.audio());
    EXPECT_EQ(&android::java_vm::instance(), &inner.java());
    EXPECT_EQ(store().get_integer("coin_store", -1), -1);
  }
  EXPECT_EQ(&engine::context::current(), &outer);
  EXPECT_EQ(store().get_integer("coin_store", -1), 1);
}

// A node the test still holds when its context goes: its timers and actions go
// with the context, and the node itself can be destroyed afterwards.
TEST(engine_context, ANodeThatOutlivesItsContextIsLeftAlone) {
  bool ticked = false;
  std::unique_ptr<engine::node> kept;
  {
    engine::context inner(kit::test_device());
    auto s = engine::scene::create();
    auto* n = s->add_child(engine::node::create());
    n->run_action(engine::act::call([&] { ticked = true; }));
    dir().run_with_scene(std::move(s));
    kept = engine::node::create();
    kept->run_action(engine::act::call([&] { ticked = true; }));
    EXPECT_EQ(kept->running_action_count(), 1);
  }
  EXPECT_EQ(kept->running_action_count(), 0);
  kept.reset();
  dir().step_frame();
  EXPECT_FALSE(ticked);
}

// A reset keeps every module where it is (a reference taken before it is still
// good) and sets the device up again as the context was made.
TEST(engine_context, ResetSetsTheDeviceUpAgainInPlace) {
  char pattern[] = "/tmp/velkrin-context-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path data = pattern;
  { std::ofstream(data / "settings.txt") << "int coin_store 40\n"; }
  engine::device_setup setup;
  setup.frame = {1920, 1080};
  setup.data_folder = data;
  setup.seed = 9;
  setup.ad_class = false;
  std::vector<std::uint32_t> first;
  {
    engine::context inner(setup);
    engine::director* d = &dir();
    platform::settings_store* s = &store();
    for (int i = 0; i < 3; ++i) first.push_back(arc4random());
    s->set_integer("hint_store", 3);
    d->set_design_resolution({1024, 768});
    engine::script_random({5});

    inner.reset();
    EXPECT_EQ(&dir(), d);
    EXPECT_EQ(&store(), s);
    EXPECT_EQ(d->frame_size(), (engine::size2{1920, 1080}));
    EXPECT_FALSE(d->has_design_resolution());
    EXPECT_EQ(s->get_integer("coin_store", 0), 40);
    EXPECT_EQ(s->get_integer("hint_store", 0), 3) << "written to the file before the reset";
    std::vector<std::uint32_t> again;
    for (int i = 0; i < 3; ++i) again.push_back(arc4random());
    EXPECT_EQ(again, first);
    EXPECT_FALSE(android::vorbelle_kivra::instance().installed());
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

// The first test leaves behind all it touched, on purpose; the next test finds
// none of it (and in either order each passes).
struct silent_backend : platform::audio_backend {
  void play_music(const std::string&, bool) override {}
  void stop_music() override {}
  void pause_music() override {}
  void resume_music() override {}
  void set_music_volume(float) override {}
  void play_effect(unsigned, const std::string&, bool, float) override {}
  void stop_effect(unsigned) override {}
  void pause_effect(unsigned) override {}
  void resume_effect(unsigned) override {}
  void set_effects_volume(float) override {}
};

TEST(context_per_test, ATestLeavesEverythingBehind) {
  auto s = engine::scene::create();
  s->add_child(engine::node::create())->run_action(engine::act::delay(100));
  dir().run_with_scene(std::move(s));
  dir().pause();
  dir().set_frame_size({640, 480});
  engine::texture_cache::instance().set_size("given.png", {3, 4});
  engine::texture_cache::instance().set_quiet(false);
  store().set_integer("coin_store", 900);
  auto* backend = new silent_backend;  // gone before the next test: nothing may call it
  audio().set_backend(backend);
  audio().play_background_music("ho_bgm.mp3", true);
  engine::script_random({1, 2, 3});
  android::vorbelle_kivra::instance().uninstall();
  android::call_static_void(android::method_info{});
  platform::log_write(platform::log_level::debug, "test", "left behind");
  std::string script;
  kit::write_script_to(&script);
  kit::step_frames(2);
  CASE_1_OBJECT = 3;
  coin_store = 900;
  delete backend;
}

TEST(context_per_test, TheNextTestFindsNoneOfIt) {
  EXPECT_EQ(dir().running_scene(), nullptr);
  EXPECT_FALSE(dir().is_paused());
  EXPECT_EQ(dir().frame_count(), 0u);
  EXPECT_EQ(dir().frame_size(), (engine::size2{1024, 768}));
  EXPECT_EQ(dir().window_size(), (engine::size2{1024, 768}));
  EXPECT_EQ(engine::texture_cache::instance().size_of("given.png"), (engine::size2{100, 100}));
  EXPECT_TRUE(engine::texture_cache::instance().quiet());
  EXPECT_EQ(store().get_integer("coin_store", -1), -1);
  EXPECT_EQ(store().counts().writes, 0u);
  EXPECT_FALSE(audio().is_background_music_playing());
  EXPECT_TRUE(audio().log().empty());
  audio().play_effect("find.mp3");  // would reach a backend left behind
  std::uint64_t seed_1 = 1;
  EXPECT_EQ(arc4random(), engine::splitmix64(seed_1));
  EXPECT_TRUE(android::vorbelle_kivra::instance().installed());
  EXPECT_FALSE(android::exception_pending());
  EXPECT_TRUE(platform::log_lines().empty());
  kit::tap(1, 1);  // would write into the script left behind
  EXPECT_EQ(CASE_1_OBJECT, 0);
  EXPECT_EQ(coin_store, 0);
}

}  // namespace
