// The painter shows what the engine's draw list says: typed letters over a
// transparent label, and only the filled part of a bar.
#include "host/core/painter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

class painter_test : public kit::engine_test {
 protected:
  // How many pixels of the box [x0, x1) x [y0, y1) (canvas pixels, y down) differ
  // from an empty frame.
  int changed(const host::canvas& c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * c.width() + x) * 4;
        for (int k = 0; k < 3; ++k)
          if (c.pixels()[i + k] != empty_.pixels()[i + k]) {
            ++n;
            break;
          }
      }
    return n;
  }

  const host::canvas& paint() {
    engine::director::instance().build_draw_list();
    return painter_.paint({1024, 768});
  }

  void SetUp() override {
    kit::engine_test::SetUp();
    kit::run(engine::scene::create());
    empty_ = paint();
  }

  host::painter painter_;
  host::canvas empty_;
};

TEST_F(painter_test, ATransparentLabelShowsTheLettersSetOpaque) {
  struct Case {
    const char* name;
    int first_letter_opacity;
    bool shows;
  };
  const Case cases[] = {{"a typed letter", 255, true}, {"nothing typed yet", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = engine::label::create("WW", "arial.ttf", 60);
    l->set_position(512, 384);
    l->set_opacity(0);
    engine::label* shown = kit::running_scene()->add_child(std::move(l));
    shown->letter(1)->set_opacity(0);
    shown->letter(0)->set_opacity(c.first_letter_opacity);
    const host::canvas& frame = paint();
    EXPECT_EQ(changed(frame, 412, 284, 612, 484) > 0, c.shows);
    shown->remove_from_parent();
    kit::step_frames();
  }
}

TEST_F(painter_test, ABarShowsOnlyItsFilledPart) {
  engine::texture_cache::instance().set_size("bar.png", {400, 40});
  auto bar = engine::progress_timer::create(engine::sprite::create("bar.png"));
  bar->set_anchor({0, 1});
  bar->set_midpoint({0, 1});
  bar->set_bar_change_rate({1, 0});
  bar->set_percentage(50);
  bar->set_position(112, 400);  // the top-left corner; canvas rows 368..408
  kit::running_scene()->add_child(std::move(bar));
  const host::canvas& frame = paint();
  // A missing picture keeps its outline and its name in the middle of the whole
  // box; only the fill follows the bar.
  EXPECT_GT(changed(frame, 120, 372, 270, 404), 0);  // the left half is filled
  EXPECT_EQ(changed(frame, 420, 372, 505, 404), 0);  // the right half is not
}

}  // namespace
