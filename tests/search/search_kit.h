// What the search tests share: a fixture that starts a search of any scene with
// small, non-overlapping hit boxes, and readers for what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/search/case_1.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/progress.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace search_kit {

// No two objects of any scene lie within 20 units of each other on both axes, so
// boxes of this size never overlap.
inline constexpr engine::size2 object_size{20, 20};
// The hint button's touch area: "CloseNormal.png" at 1.8 times its 100 x 100.
inline constexpr engine::vec2 hint_area{964.51f, 56.4f};
inline constexpr engine::vec2 back_place{100.06f, 735.6f};
inline constexpr engine::vec2 more_place{200, 735.6f};
inline constexpr engine::vec2 buy_five_place{385.8f, 247.2f};
inline constexpr engine::vec2 buy_ten_place{639.1f, 247.2f};
inline constexpr engine::vec2 shop_close_place{747.27f, 512};
inline constexpr engine::vec2 reply_place{513.8f, 322.8f};
inline constexpr int frames_per_second = 60;

using picture_size = std::pair<std::string, engine::size2>;

class search_test : public kit::engine_test {
 protected:
  // The handles point at the store, as the launch leaves them.
  void SetUp() override { reset(); }
  // Everything back to the start, for tests that play several searches.
  void reset() {
    kit::reset_all();
    platform::settings_store* store = platform::settings_store::instance();
    coin_store_default = store;
    hint_store_default = store;
    for (int c = 1; c <= 6; ++c)
      for (int l = 1; l <= 4; ++l)
        for (int s = 1; s <= 3; ++s) star_fill_handle(c, l, s) = store;
  }

  // Sets the case's selector to the scene, sizes the scene's pictures (the
  // background fills the screen, objects get object_size, then `sizes`) and runs
  // a new search. No frame has run yet.
  void start(int case_no = 1, int scene = 1, const std::vector<picture_size>& sizes = {}) {
    for (int c = 1; c <= 6; ++c) case_selector(c) = 0;
    case_selector(case_no) = scene;
    row_ = find_scene(case_no, scene);
    ASSERT_NE(row_, nullptr);
    engine::texture_cache& textures = engine::texture_cache::instance();
    textures.set_size(row_->background, {1024, 768});
    for (int n = 1; n <= row_->object_count; ++n)
      textures.set_size(object_picture(*row_, n), object_size);
    for (const picture_size& s : sizes) textures.set_size(s.first, s.second);
    kit::run(case_1::createScene());
    ASSERT_NE(kit::screen_as<case_1>(), nullptr);
    start_frame_ = engine::director::instance().frame_count();
  }
  // Steps to the frame at `seconds` after the start (not back).
  void step_to_time(double seconds) {
    const auto target =
        start_frame_ + static_cast<std::uint64_t>(seconds * frames_per_second + 0.5);
    const auto now = engine::director::instance().frame_count();
    if (target > now) kit::step_frames(static_cast<int>(target - now));
  }

  const scene_entry& row() const { return *row_; }
  engine::node* object(int n) const { return kit::find(object_picture(*row_, n)); }
  engine::node* icon(int n) const { return kit::find(panel_picture(*row_, n)); }

  // Listed and unfound entries (case_1::entry_code::listed), by number. All three counts are
  // empty once another screen has replaced the search.
  std::vector<int> unfound() const {
    std::vector<int> out;
    for (int n = 1; n <= row_->object_count; ++n) {
      const engine::node* i = icon(n);
      if (i && i->visible() && i->opacity() == case_1::entry_code::listed) out.push_back(n);
    }
    return out;
  }
  // Entries listed so far, found or not.
  int listed() const {
    int count = 0;
    for (int n = 1; n <= row_->object_count; ++n) {
      const engine::node* i = icon(n);
      count += i && i->opacity() != case_1::entry_code::unlisted;
    }
    return count;
  }
  // Entries found so far.
  int found() const {
    int count = 0;
    for (int n = 1; n <= row_->object_count; ++n) {
      const engine::node* i = icon(n);
      count += i && i->opacity() == case_1::entry_code::found;
    }
    return count;
  }
  // The entry listed at a design point, or 0.
  int entry_at(engine::vec2 place) const {
    for (int n = 1; n <= row_->object_count; ++n) {
      const engine::node* i = icon(n);
      if (i && i->opacity() == case_1::entry_code::listed && near(i->position(), place)) return n;
    }
    return 0;
  }

  // Steps frame by frame until five entries are listed (at most a second).
  void wait_for_panel() {
    for (int i = 0; i < frames_per_second && listed() < 5; ++i) kit::step_frames(1);
    ASSERT_EQ(listed(), 5);
  }

  // Taps just inside object n's box, 8 units above its centre, which keeps clear of
  // the hint button's touch area.
  void tap_object(int n) {
    const engine::vec2 p = object(n)->position();
    kit::tap(p.x, p.y + 8);
  }
  // Finds a listed object and waits out the lock (3.5 s after a clue object); the
  // tenth find waits for nothing.
  void find_and_wait(int n) {
    tap_object(n);
    EXPECT_EQ(icon(n)->opacity(), case_1::entry_code::found) << "object " << n;
    if (found() < 10) kit::step_seconds(3.6);
  }
  // Finds listed objects, lowest number first, until `count` are found.
  void find_until(int count) {
    for (int guard = 0; found() < count && guard < 100; ++guard) {
      std::vector<int> u = unfound();
      if (u.empty()) {
        kit::step_seconds(0.5);
        continue;
      }
      find_and_wait(u.front());
    }
    ASSERT_EQ(found(), count);
  }

  // A point on the background at height y that no object, button or panel slot
  // covers.
  engine::vec2 empty_point(float y) const {
    for (float x = 270; x < 860; x += 5) {
      bool clear = true;
      for (int n = 1; n <= row_->object_count && clear; ++n) {
        engine::vec2 o = object(n)->position();
        clear = std::abs(o.x - x) > 15 || std::abs(o.y - y) > 15;
      }
      if (clear) return {x, y};
    }
    ADD_FAILURE() << "no empty point at y " << y;
    return {};
  }
  // Wrong taps at p, one a frame.
  void wrong_taps(engine::vec2 p, int count = 3) {
    for (int i = 0; i < count; ++i) kit::tap(p.x, p.y);
  }

  // A label of the screen at a design point, or null.
  engine::label* label_at(engine::vec2 place) const {
    for (engine::node* n : kit::find_kind("label"))
      if (near(n->position(), place)) return static_cast<engine::label*>(n);
    return nullptr;
  }
  std::string clock() const {
    return label_at({53.18f, 19.2f})->text() + ":" + label_at({93.75f, 19.2f})->text();
  }
  // The clock in seconds.
  int seconds_shown() const {
    return std::stoi(label_at({53.18f, 19.2f})->text()) * 60 +
           std::stoi(label_at({93.75f, 19.2f})->text());
  }
  std::string coin_text() const { return label_at({914.93f, 734.4f})->text(); }

  engine::progress_timer* score_bar() const {
    return static_cast<engine::progress_timer*>(kit::find("Star_prog_fill.png"));
  }
  // Star bars 1..3 are the first three "Star_.png" bars, their dimmed overlays the
  // next three.
  engine::progress_timer* star_bar(int i) const {
    return static_cast<engine::progress_timer*>(kit::find_all("Star_.png")[i - 1]);
  }
  engine::progress_timer* star_overlay(int i) const {
    return static_cast<engine::progress_timer*>(kit::find_all("Star_.png")[i + 2]);
  }

  // How often an effect has been played, and when.
  static int played(std::string_view effect) {
    std::vector<std::string> all = platform::audio_engine::instance().effects_played();
    return static_cast<int>(std::count(all.begin(), all.end(), effect));
  }
  static std::vector<double> played_at(std::string_view effect) {
    std::vector<double> out;
    for (const auto& e : platform::audio_engine::instance().log())
      if (e.call == "play_effect" && e.file == effect) out.push_back(e.t);
    return out;
  }
  static double now() { return engine::director::instance().time(); }
  static int stored(std::string_view key) {
    return platform::settings_store::instance()->get_integer(key, -1);
  }

  static bool near(engine::vec2 a, engine::vec2 b, float tolerance = 0.01f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
  }

 private:
  const scene_entry* row_ = nullptr;
  std::uint64_t start_frame_ = 0;
};

}  // namespace search_kit
