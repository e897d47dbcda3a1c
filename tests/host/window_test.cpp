// The window under a virtual X server: it draws with the painter that `shot`
// uses, so what it shows is what a shot saves. Without Xvfb or a display the
// test is skipped.
#include "host/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/core/frame_surface.h"
#include "platform/engine/label.h"
#include "platform/engine/texture_cache.h"
#include "tests/host/virtual_display.h"
#include "tests/support/test_kit.h"

// The sanitizer build's leak check: what SDL's video start-up leaves to the
// system libraries (D-Bus, and the sanitizers' own records of loaded drivers) is
// theirs to keep, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libasan.so\nleak:libubsan.so\n";
}

namespace {

class window_test : public kit::engine_test {};

TEST_F(window_test, TheWindowShowsWhatAShotSaves) {
  hosttest::virtual_display display;
  if (!display.ready()) GTEST_SKIP() << "no display, and Xvfb could not be started";
  constexpr engine::size2 frame{640, 480};
  std::string why;
  auto win = host::window::open(frame, why);
  if (!win) GTEST_SKIP() << "no window: " << why;

  engine::director& d = engine::director::instance();
  d.set_frame_size(frame);
  kit::run(engine::scene::create());
  engine::texture_cache::instance().set_size("Hint.png", {300, 200});
  auto box = engine::sprite::create("Hint.png");
  box->set_position(400, 400);
  kit::running_scene()->add_child(std::move(box));
  auto l = engine::label::create("02:57", "arial.ttf", 50);
  l->set_position(700, 200);
  kit::running_scene()->add_child(std::move(l));
  kit::step_frames();
  d.build_draw_list();

  const auto shown = win->picture();
  ASSERT_TRUE(shown.has_value()) << win->renderer_name();
  host::frame_surface shots;
  const auto saved = shots.paint(frame, why);
  ASSERT_TRUE(saved.has_value()) << why;
  ASSERT_EQ(shown->width, saved->width);
  ASSERT_EQ(shown->height, saved->height);
  // A graphics card's renderer may place an edge half a pixel off, or round a
  // blend otherwise: a pixel agrees when one of the shot's next to it does.
  const int tolerance = win->renderer_name() == "software" ? 2 : 64;
  auto saved_at = [&](int x, int y, int k) {
    return int{saved->data[y * saved->pitch + x * 4 + (2 - k)]};  // B, G, R, A
  };
  int disagree = 0;
  for (int y = 0; y < saved->height; ++y)
    for (int x = 0; x < saved->width; ++x) {
      const std::uint8_t* w = &shown->rgba[(static_cast<std::size_t>(y) * shown->width + x) * 4];
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= saved->width || sy >= saved->height) continue;
          near = true;
          for (int k = 0; k < 3; ++k)
            near = near && std::abs(w[k] - saved_at(sx, sy, k)) <= tolerance;
        }
      if (!near) ++disagree;
    }
  // A few glyph edges filtered otherwise; a missing or moved item is thousands.
  EXPECT_LE(disagree, win->renderer_name() == "software" ? 0 : 300) << win->renderer_name();
}

}  // namespace
