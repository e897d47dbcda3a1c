// Draws the engine's draw list through an SDL renderer: the window's, or the
// software renderer over a surface that `shot` saves, so a shot is what the
// window shows.
//
// Every picture, missing picture's box and label text becomes a texture, made
// once and kept by name and size; each item of the draw list is then a textured
// quad carrying its whole transform, colour and opacity. A bar is the filled part
// of its picture's quad; draw nodes and particle systems are plain geometry.
//
// A picture found under the asset folders is drawn as itself; a missing one is a
// see-through box of its placeholder size in a colour made from its name, with
// the name written inside, so every screen can be read without the art. Labels
// are set in TrueType; a label whose letters have been handed out shows each
// letter by that letter's own opacity and colour. Particle systems show a soft
// glow where they emit. Children of a scroll view show only inside its view.
//
// Textures made for one size of a box or a text (one step of a scaling
// animation, say) are let go when they have not been drawn for a while.
//
// Every SDL object it makes is checked: a paint that could not make one (short of
// memory, say) stops and answers false, with the reason. The window and `shot` end
// the run there, so what failed is not tried again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/fonts.h"
#include "platform/engine/director.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {
class label;
class progress_timer;
class draw_node;
}  // namespace engine

namespace host {

// The colour of a missing picture's box, made from its name, and how much of it
// covers what lies under the box: see-through, so what is under it still reads.
engine::rgb placeholder_colour(std::string_view name);
inline constexpr float placeholder_fill_alpha = 0.55f;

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

  void set_clip(const engine::node* n);
  void draw_quad(SDL_Texture* t, const engine::rect& where, const engine::rect& uv,
                 const engine::affine& m, engine::rgb colour, int alpha);
  void draw_picture(std::string_view file, const engine::rect& part, const engine::draw_item& item);
  void draw_placeholder(std::string_view file, const engine::rect& part,
                        const engine::draw_item& item);
  SDL_Surface* box_surface(std::string_view file, int w, int h);
  SDL_Surface* name_surface(std::string_view file, int w, int h, SDL_Rect& bounds);
  void draw_label(const engine::label& l, const engine::draw_item& item);
  void draw_bar(const engine::progress_timer& bar, const engine::draw_item& item);
  void draw_strokes(const engine::draw_node& d, const engine::draw_item& item);
  void draw_glow(const engine::draw_item& item);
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
  std::map<const engine::node*, engine::rect> scroll_views_;  // for one paint, in pixels
  bool clipping_ = false;
  int clip_[4] = {};  // x, y, width, height while clipping
};

}  // namespace host
