// The painter shows what the engine's draw list says, through SDL's software
// renderer as `shot` draws it: known frames against stored pictures of them,
// typed letters over a transparent label, only the filled part of a bar, missing
// pictures' names whole in their boxes, and fading pictures.
//
// The stored pictures (tests/host/reference/*.png) were made by this painter and
// looked at; VELKRIN_WRITE_REFERENCES=1 writes them anew after a wanted change.
#include "host/core/painter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/core/frame_surface.h"
#include "host/core/png_file.h"
#include "platform/engine/button.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/label.h"
#include "platform/engine/particles.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

const std::filesystem::path references =
    std::filesystem::path(VELKRIN_SOURCE_DIR) / "tests" / "host" / "reference";

// A picture with something to show how it is turned, scaled and blended: a
// gradient square with a light top band and a see-through lower-right quarter.
host::image test_picture() {
  host::image img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &img.rgba[(y * 64 + x) * 4];
      const bool band = y < 12;
      p[0] = band ? 250 : static_cast<std::uint8_t>(60 + x * 3);
      p[1] = band ? 230 : 90;
      p[2] = band ? 80 : static_cast<std::uint8_t>(220 - y * 2);
      p[3] = x >= 32 && y >= 32 ? 0 : 255;
    }
  return img;
}

class painter_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    char pattern[] = "/tmp/velkrin-painter-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    art_ = pattern;
    std::string error;
    const host::image picture = test_picture();
    ASSERT_TRUE(host::write_png(art_ / "crate.png", host::view_of(picture), error)) << error;
    engine::texture_cache::instance().set_asset_folders({art_});
    kit::run(engine::scene::create());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(art_, ec);
    kit::engine_test::TearDown();
  }

  // The frame as `shot` saves it, copied out.
  host::image paint(engine::size2 frame = {1024, 768}) {
    engine::director& d = engine::director::instance();
    d.set_frame_size(frame);
    d.build_draw_list();
    std::string why;
    const auto view = surface_.paint(frame, why);
    EXPECT_TRUE(view.has_value()) << why;
    host::image img;
    if (!view) return img;
    img.width = view->width;
    img.height = view->height;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* in = view->data + y * view->pitch + x * 4;
        std::uint8_t* out = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
      }
    return img;
  }

  // How many pixels of the box [x0, x1) x [y0, y1) (frame pixels, y down) are not black.
  static int lit(const host::image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
        if (p[0] || p[1] || p[2]) ++n;
      }
    return n;
  }

  std::filesystem::path art_;
  host::frame_surface surface_;
};

struct reference_case {
  const char* name;
  std::function<void(engine::scene&)> build;
};

// Each frame holds one kind of draw, small (400 x 300 pixels for the 1024 x 768
// design space), so that a fault names its kind.
const reference_case reference_cases[] = {
    {"sprite",
     [](engine::scene& sc) {
       auto s = engine::sprite::create("crate.png");
       s->set_position(300, 400);
       sc.add_child(std::move(s));
     }},
    {"sprite_rotated_scaled",
     [](engine::scene& sc) {
       auto s = engine::sprite::create("crate.png");
       s->set_position(512, 384);
       s->set_rotation(30);
       s->set_scale(3, 2);
       sc.add_child(std::move(s));
     }},
    {"sprite_half_transparent",
     [](engine::scene& sc) {
       auto under = engine::sprite::create("crate.png");
       under->set_position(480, 384);
       under->set_scale(3);
       sc.add_child(std::move(under));
       auto s = engine::sprite::create("crate.png");
       s->set_position(560, 430);
       s->set_scale(3);
       s->set_opacity(128);
       s->set_colour({255, 120, 120});
       sc.add_child(std::move(s));
     }},
    {"label",
     [](engine::scene& sc) {
       auto l = engine::label::create("Case 1: Velkrin", "arial.ttf", 60);
       l->set_position(512, 384);
       l->set_colour({255, 247, 220});
       sc.add_child(std::move(l));
     }},
    {"bar_at_40_percent",
     [](engine::scene& sc) {
       auto bar = engine::progress_timer::create(engine::sprite::create("crate.png"));
       bar->set_midpoint({0, 1});
       bar->set_bar_change_rate({1, 0});
       bar->set_percentage(40);
       bar->set_position(512, 384);
       bar->set_scale(6, 3);
       sc.add_child(std::move(bar));
     }},
    {"placeholder_box",
     [](engine::scene& sc) {
       engine::texture_cache::instance().set_size("c1_b1_ob7.png", {400, 240});
       auto s = engine::sprite::create("c1_b1_ob7.png");
       s->set_position(512, 384);
       sc.add_child(std::move(s));
     }},
};

TEST_F(painter_test, ShotOfAKnownFrameMatchesItsStoredPicture) {
  // Per channel, for what a newer FreeType or SDL may round otherwise.
  constexpr int tolerance = 12;
  const bool write = std::getenv("VELKRIN_WRITE_REFERENCES") != nullptr;
  for (const reference_case& c : reference_cases) {
    SCOPED_TRACE(c.name);
    kit::run(engine::scene::create());
    c.build(*kit::running_scene());
    kit::step_frames();
    const host::image shot = paint({400, 300});
    const std::filesystem::path file = references / (std::string(c.name) + ".png");
    if (write) {
      std::string error;
      ASSERT_TRUE(host::write_png(file, host::view_of(shot), error)) << error;
      continue;
    }
    const auto stored = host::read_png(file);
    ASSERT_TRUE(stored.has_value()) << file;
    ASSERT_EQ(stored->width, shot.width);
    ASSERT_EQ(stored->height, shot.height);
    int worst = 0, worst_at = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); ++i) {
      const int d = std::abs(int{shot.rgba[i]} - int{stored->rgba[i]});
      if (d > worst) worst = d, worst_at = static_cast<int>(i / 4);
    }
    EXPECT_LE(worst, tolerance) << "at pixel " << worst_at % shot.width << ", "
                                << worst_at / shot.width;
  }
}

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
    const host::image frame = paint();
    EXPECT_EQ(lit(frame, 412, 284, 612, 484) > 0, c.shows);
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
  bar->set_position(112, 400);  // the top-left corner; frame rows 368..408
  kit::running_scene()->add_child(std::move(bar));
  const host::image frame = paint();
  // A missing picture's box and its name are cut as the picture would be.
  EXPECT_GT(lit(frame, 120, 372, 300, 404), 0);  // the left half is filled
  EXPECT_EQ(lit(frame, 320, 368, 520, 408), 0);  // the right half is not
}

// A picture in a scroll view shows only through the view, and through the view
// of a scroll view around that one too.
TEST_F(painter_test, AScrollViewShowsItsInsideOnlyThroughItsView) {
  engine::texture_cache::instance().set_size("strip.png", {600, 150});
  auto outer = engine::scroll_view::create({300, 200}, {300, 200});
  outer->set_position(100, 300);  // frame columns 100..400, rows 268..468
  auto inner = engine::scroll_view::create({400, 100}, {600, 100});
  inner->set_position(50, 50);  // columns 150..550 before the outer view cuts it
  auto strip = engine::sprite::create("strip.png");
  strip->set_anchor({0, 0});
  inner->container()->add_child(std::move(strip));
  outer->container()->add_child(std::move(inner));
  kit::running_scene()->add_child(std::move(outer));
  const host::image frame = paint();
  EXPECT_GT(lit(frame, 160, 322, 390, 414), 0);  // inside both views
  EXPECT_EQ(lit(frame, 100, 268, 148, 468), 0);  // left of the inner view
  EXPECT_EQ(lit(frame, 402, 318, 560, 418), 0);  // right of the outer view
  EXPECT_EQ(lit(frame, 150, 270, 400, 316), 0);  // above the inner view
}

// A draw node's segments and dots show in their own colours, through the node's
// transform and dimmed by its opacity, and nothing shows off them.
TEST_F(painter_test, StrokesShowInTheirColoursWhereTheNodePutsThem) {
  struct Case {
    const char* name;
    engine::vec2 position;
    float scale;
    int opacity;
  };
  const Case cases[] = {
      {"as drawn", {0, 0}, 1, 255},
      {"moved and scaled", {100, 50}, 1.5f, 255},
      {"half transparent", {0, 0}, 1, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = engine::draw_node::create();
    d->draw_segment({100, 300}, {300, 300}, 4, {1, 0, 0, 1});
    d->draw_dot({400, 200}, 8, {0, 0, 1, 1});
    d->set_position(c.position.x, c.position.y);
    d->set_scale(c.scale);
    d->set_opacity(c.opacity);
    engine::node* shown = kit::running_scene()->add_child(std::move(d));
    const host::image frame = paint();
    // Frame pixel (x, y down) of a point of the node's own space.
    auto at = [&](float x, float y) {
      return std::pair{static_cast<int>(c.position.x + x * c.scale),
                       static_cast<int>(768 - (c.position.y + y * c.scale))};
    };
    auto pixel = [&](std::pair<int, int> p) {
      return &frame.rgba[(static_cast<std::size_t>(p.second) * frame.width + p.first) * 4];
    };
    const std::uint8_t* red = pixel(at(200, 300));
    EXPECT_NEAR(red[0], c.opacity, 3);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    const std::uint8_t* blue = pixel(at(400, 200));
    EXPECT_EQ(blue[0], 0);
    EXPECT_NEAR(blue[2], c.opacity, 3);
    const auto [x0, y0] = at(100, 300 + 12);  // just above the segment
    EXPECT_EQ(lit(frame, x0, y0 - 10, x0 + 200, y0), 0);
    const auto [dx, dy] = at(400 + 14, 200);  // right of the dot
    EXPECT_EQ(lit(frame, dx, dy - 10, dx + 20, dy + 10), 0);
    shown->remove_from_parent();
    kit::step_frames();
  }
}

// A particle system shows a glow in its file's colour where it emits, strongest
// at the middle, as wide as its scale makes it, dimmed by its opacity.
TEST_F(painter_test, AGlowShowsWhereAParticleSystemEmits) {
  const engine::rgb colour = host::placeholder_colour("star_trail.plist");
  struct Case {
    const char* name;
    float scale;
    int opacity;
    bool reaches_30_units;
  };
  const Case cases[] = {
      {"as made", 1, 255, false},
      {"scaled up", 2, 255, true},
      {"half transparent", 1, 128, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = engine::particle_system::create("star_trail.plist");
    p->set_content_size({60, 40});
    p->set_anchor({0.25f, 0.5f});  // emits at (15, 20) of its own space
    p->set_position(500, 400);     // which is frame pixel (500, 368)
    p->set_scale(c.scale);
    p->set_opacity(c.opacity);
    engine::node* shown = kit::running_scene()->add_child(std::move(p));
    const host::image frame = paint();
    const std::uint8_t* middle =
        &frame.rgba[(368 * static_cast<std::size_t>(frame.width) + 500) * 4];
    // Over black, a pixel from the middle vertex falls off by a few percent.
    const float peak = 0.7f * static_cast<float>(c.opacity) / 255;
    const std::uint8_t want[3] = {colour.r, colour.g, colour.b};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle[k], want[k] * peak, want[k] * peak * 0.1f + 2);
    EXPECT_EQ(lit(frame, 500 + 30, 364, 500 + 31, 372) > 0, c.reaches_30_units);
    EXPECT_EQ(lit(frame, 500 - 31, 364, 500 - 30, 372) > 0, c.reaches_30_units);
    EXPECT_EQ(lit(frame, 500 + 45, 300, 600, 440), 0);
    shown->remove_from_parent();
    kit::step_frames();
  }
}

// A missing picture's name reads whole in its box, broken after '_' and '.' and as
// small as it must be; only a box too small for that keeps the name's end.
TEST_F(painter_test, APlaceholdersNameReadsWholeInsideItsBox) {
  struct Case {
    const char* name;
    int w, h;  // pixels
    const char* shows;
    std::size_t lines;  // 0: any number
  };
  const Case cases[] = {
      {"case_1_panel_object_7.png", 60, 60, "case_1_panel_object_7.png", 0},
      // As the search's panel shows its 60 x 60 boxes, scaled: at 1024 x 768, at
      // 1280 x 720 and at 1920 x 1080.
      {"case_1_panel_object_7.png", 54, 54, "case_1_panel_object_7.png", 0},
      {"c2_b4_panel_ob12.png", 54, 54, "c2_b4_panel_ob12.png", 0},
      {"case_2_bg_3_panel_object_12.png", 54, 54, "case_2_bg_3_panel_object_12.png", 0},
      {"case_2_bg_3_panel_object_12.png", 68, 51, "case_2_bg_3_panel_object_12.png", 0},
      {"case_2_bg_3_panel_object_12.png", 98, 73, "case_2_bg_3_panel_object_12.png", 0},
      {"ob7.png", 60, 60, "ob7.png", 1},
      {"level.png", 100, 80, "level.png", 1},
      {"level_line_1.png", 150, 19, "level_line_1.png", 1},
      // Room for two short lines only: the end of the name stays.
      {"case_1_panel_object_7.png", 40, 22, "object_7.png", 0},
      {"case_1_panel_object_7.png", 40, 12, "", 0},  // no room for a line
  };
  host::font_library fonts;
  host::font_face* face = fonts.face_for("");
  ASSERT_NE(face, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.w) + " x " + std::to_string(c.h));
    const host::name_layout layout = host::lay_out_name(*face, c.name, c.w, c.h);
    std::string joined;
    for (const host::name_line& line : layout.lines) {
      SCOPED_TRACE(line.text);
      joined += line.text;
      EXPECT_GE(line.x, 0);
      EXPECT_LE(line.x + line.width, static_cast<float>(c.w));
      EXPECT_GE(line.top, 0);
      EXPECT_LE(line.top + layout.line_height, static_cast<float>(c.h));
    }
    EXPECT_EQ(joined, c.shows);
    if (c.lines) {
      EXPECT_EQ(layout.lines.size(), c.lines);
    }
    if (!layout.lines.empty()) {
      EXPECT_GE(layout.px, 7);
    }
  }
}

// Typing reveals a label letter by letter, and the painter shows letter i as the
// engine counts it, multi-byte letters included: half typed, the label looks as
// its typed half does set whole.
TEST_F(painter_test, AHalfTypedLabelShowsTheTypedLetters) {
  const std::string typed = "Caf\xc3\xa9 \xe2\x80\x98noir\xe2\x80\x99";  // é and curly quotes
  const std::string rest = " tonight";
  auto place = [](std::string_view text) {
    auto l = engine::label::create(text, "arial.ttf", 48);
    l->set_anchor({0, 1});
    l->set_position(100, 500);
    return l;
  };
  engine::label* label = kit::running_scene()->add_child(place(typed + rest));
  label->set_opacity(0);
  const int count = label->letter_count();
  ASSERT_EQ(count, 19);
  for (int i = 0; i < count; ++i)
    if (engine::node* letter = label->letter(i)) letter->set_opacity(i < 11 ? 255 : 0);
  const host::image half = paint();
  label->remove_from_parent();
  kit::step_frames();
  kit::running_scene()->add_child(place(typed));
  const host::image whole = paint();

  ASSERT_EQ(half.rgba.size(), whole.rgba.size());
  int lit_whole = 0, differ = 0;
  for (std::size_t i = 0; i < half.rgba.size(); i += 4) {
    lit_whole += whole.rgba[i] > 0;
    // Letters that touch blend where the whole text keeps the stronger cover.
    differ += std::abs(int{half.rgba[i]} - int{whole.rgba[i]}) > 24;
  }
  EXPECT_GT(lit_whole, 500);
  EXPECT_LE(differ, lit_whole / 50);
}

// An opaque picture is copied without a blend only while it is drawn at full
// opacity; fading, it lets what is under it show through.
TEST_F(painter_test, AnOpaquePictureFadesByItsOpacity) {
  host::image white;
  white.width = white.height = 32;
  white.rgba.assign(32 * 32 * 4, 255);
  std::string error;
  ASSERT_TRUE(host::write_png(art_ / "white.png", host::view_of(white), error)) << error;
  auto s = engine::sprite::create("white.png");
  s->set_position(512, 384);
  s->set_scale(4);
  engine::node* shown = kit::running_scene()->add_child(std::move(s));
  // In turn, so that the picture's blend is switched off and on again.
  for (const int opacity : {255, 128, 255, 64}) {
    SCOPED_TRACE(opacity);
    shown->set_opacity(opacity);
    const host::image frame = paint();
    const std::uint8_t* middle =
        &frame.rgba[(384 * static_cast<std::size_t>(frame.width) + 512) * 4];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle[k], opacity, 3);
  }
}

// A node scaled to nothing, as a pop-in starts, draws nothing and divides by no
// zero (the sanitizer build traps on a float division by zero).
TEST_F(painter_test, AnItemScaledToNothingDrawsNothing) {
  struct Case {
    const char* name;
    float sx, sy;
  };
  const Case cases[] = {{"both", 0, 0}, {"across", 0, 1}, {"up", 1, 0}};
  engine::texture_cache::instance().set_size("c1_b1_ob7.png", {200, 120});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"c1_b1_ob7.png", "crate.png"}) {
      auto s = engine::sprite::create(file);
      s->set_position(512, 384);
      s->set_scale(c.sx, c.sy);
      kit::running_scene()->add_child(std::move(s));
    }
    const host::image frame = paint();
    EXPECT_EQ(lit(frame, 0, 0, frame.width, frame.height), 0);
    kit::running_scene()->remove_all_children();
    kit::step_frames();
  }
}

TEST_F(painter_test, AFrameThatCannotBeMadeIsAnErrorNotACrash) {
  std::string why;
  EXPECT_FALSE(surface_.paint({0, 0}, why).has_value());
  EXPECT_FALSE(why.empty());
  // Rows longer than SDL can count.
  why.clear();
  EXPECT_FALSE(surface_.paint({2e9f, 2}, why).has_value());
  EXPECT_FALSE(why.empty());
  // And the next frame of a sound size is drawn again.
  EXPECT_TRUE(surface_.paint({64, 48}, why).has_value()) << why;
}

}  // namespace
