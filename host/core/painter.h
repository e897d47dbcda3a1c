// Draws the engine's draw list through an SDL renderer: the window's, or the
// software renderer over a surface that `shot` saves, so a shot is what the
// window shows. It reads the list's records only, never the nodes behind them.
//
// Every picture, missing picture's box and label text becomes a texture, made
// once and kept by name and size; each record is then a textured quad carrying
// its whole transform, colour and opacity. A bar's record is the filled part of
// its picture's quad; strokes and glows are plain geometry.
//
// A picture found under the asset folders is drawn as itself; a missing one is a
// see-through box of its placeholder size in a colour made from its name, with
// the whole name written inside, in lines as small as the box needs, so every
// screen can be read without the art. Labels
// are set in TrueType; a label whose letters have been handed out shows each
// letter by that letter's own opacity and colour. Particle systems show a soft
// glow where they emit. Records under a scroll view show only inside its view.
//
// Textures made for one size of a box or a text (one step of a scaling
// animation, say) are let go when they have not been drawn for a while.
//
// Every SDL object it makes is checked: a paint that could not make one (short of
// memory, say) stops and answers false, with the reason. The window and `shot` end
// the run there, so what failed is not tried again.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/fonts.h"
#include "platform/engine/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;

namespace host {

// The colour of a missing picture's box, made from its name, and how much of it
// covers what lies under the box: see-through, so what is under it still reads.
engine::rgb placeholder_colour(std::string_view name);
inline constexpr float placeholder_fill_alpha = 0.55f;

// How a missing picture's name is written in its box of w x h pixels (y down): on
// one line when it fits, else broken after its '_' and '.' into lines as large as
// fit, down to the smallest size that still reads. Where even those do not hold
// it, the lines keep the end of the name, which tells one picture from another.
// No lines when the box has no room for one.
struct name_line {
  std::string text;
  float x = 0, top = 0;  // the pen's start and the top of the line
  float width = 0;       // the pen's advance
  float baseline = 0;
};
struct name_layout {
  int px = 0;  // the size of the glyphs
  float line_height = 0;
  std::vector<name_line> lines;
};
name_layout lay_out_name(font_face& face, std::string_view name, int w, int h);

class painter {
 public:
  // Draws on the renderer's target; the renderer outlives the painter.
  explicit painter(SDL_Renderer* target);
  ~painter();
  painter(const painter&) = delete;
  painter& operator=(const painter&) = delete;

  // Clears the target and draws the director's last draw list, in frame pixels;
  // false when something it needed could not be made (see failure()).
  bool paint();
  // Why the last paint failed; empty when it did not.
  const std::string& failure() const { return failure_; }

 private:
  struct made_texture;
  struct picture_texture;
  struct vertex_list;
  struct text_run;

  const picture_texture* picture(std::string_view file);
  made_texture* made(const std::string& key);
  made_texture* keep(const std::string& key, SDL_Surface* surface, engine::rect covers);
  void forget_unused();
  // Keeps SDL's error as the reason the paint fails, unless one is kept already.
  void fail();
  // SDL's software renderer draws a stretched or blended item through a working
  // copy as large as the item on the target, and uses it without a check that it
  // was made: whether memory for one is there. False, and the paint fails, if not.
  bool room_to_draw(const SDL_Vertex* v, int n);

  // The pixel box (x0, y0, x1, y1) of one of the list's clips, within its outer ones.
  const std::array<int, 4>& clip_box(const engine::draw_list& list, int index);
  void set_clip(const engine::draw_list& list, int index);
  void draw_quad(SDL_Texture* t, const engine::rect& where, const engine::rect& uv,
                 const engine::affine& m, engine::rgb colour, int alpha);
  // One record of each kind.
  void draw(const engine::quad_record& q, const engine::draw_record& r);
  void draw(const engine::text_record& t, const engine::draw_record& r);
  void draw(const engine::strokes_record& s, const engine::draw_record& r);
  void draw(const engine::glow_record& g, const engine::draw_record& r);
  void draw_picture(std::string_view file, const engine::rect& part, const engine::draw_record& r);
  void draw_placeholder(std::string_view file, const engine::rect& part,
                        const engine::draw_record& r);
  SDL_Surface* box_surface(std::string_view file, int w, int h);
  SDL_Surface* name_surface(std::string_view file, int w, int h, SDL_Rect& bounds);
  void draw_geometry(const vertex_list& v);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer
  std::string failure_;
  font_library fonts_;
  engine::affine design_to_pixels_;
  std::uint64_t paints_ = 0;
  std::map<std::string, std::unique_ptr<picture_texture>, std::less<>> pictures_;
  std::map<std::string, made_texture, std::less<>> made_;
  std::size_t made_pixels_ = 0;
  std::vector<std::optional<std::array<int, 4>>> clip_boxes_;  // for one paint, by index
  bool clipping_ = false;
  int clip_[4] = {};  // x, y, width, height while clipping
};

}  // namespace host
