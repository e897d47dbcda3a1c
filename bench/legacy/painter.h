// The host's painter as it was before it drew through SDL's renderer, kept only
// as the baseline that host_bench measures the renderer against; no program links
// it.
//
// Draws the engine's draw list into a canvas of the device's frame, as the window
// shows it and `shot` saves it.
//
// A picture found under the asset folders is drawn as itself; a missing one is a
// box of its placeholder size in a colour made from its name, with the name
// written inside, so every screen can be read without the art. Labels are set in
// TrueType; a label whose letters have been handed out shows each letter by that
// letter's own opacity and colour. Bars show their filled part, draw nodes their
// strokes and dots, and particle systems a soft glow where they emit. Children of
// a scroll view show only inside its view.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bench/legacy/canvas.h"
#include "host/core/fonts.h"
#include "platform/engine/director.h"

namespace engine {
class label;
class progress_timer;
class draw_node;
}  // namespace engine

namespace legacy {

using host::font_face;
using host::font_library;
using host::glyph_bitmap;
using host::label_characters;

// The colour of a missing picture's box, made from its name, and how much of it
// covers what lies under the box: see-through, so what is under it still reads.
engine::rgb placeholder_colour(std::string_view name);
inline constexpr float placeholder_fill_alpha = 0.55f;

class painter {
 public:
  painter();
  ~painter();
  painter(const painter&) = delete;
  painter& operator=(const painter&) = delete;

  // Draws the director's last draw list over a cleared canvas of the frame's size.
  const canvas& paint(engine::size2 frame);
  const canvas& last() const { return canvas_; }

 private:
  struct context;
  const image* picture(std::string_view file);
  void draw_picture(std::string_view file, const engine::rect& part, const engine::draw_item& item,
                    const context& cx);
  void draw_placeholder(std::string_view file, const engine::rect& full, const engine::rect& part,
                        const engine::draw_item& item, const context& cx);
  void draw_label(const engine::label& l, const engine::draw_item& item, const context& cx);
  void draw_bar(const engine::progress_timer& bar, const engine::draw_item& item,
                const context& cx);
  void draw_strokes(const engine::draw_node& d, const engine::draw_item& item, const context& cx);
  void draw_glow(const engine::draw_item& item, const context& cx);
  // One line of text in canvas pixels from a pen at (x, baseline), within clip.
  float text_width(font_face& f, std::string_view text, int px);
  void draw_text_line(font_face& f, std::string_view text, int px, float x, float baseline,
                      rgba_f colour, const pixel_box& clip);
  pixel_box clip_of(const engine::node* n, const context& cx);

  canvas canvas_;
  font_library fonts_;
  std::map<std::string, std::unique_ptr<image>, std::less<>> pictures_;  // null: missing
  std::map<const engine::node*, pixel_box> scroll_clips_;                // for one paint
};

}  // namespace legacy
