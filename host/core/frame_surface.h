// The frame drawn into memory by SDL's software renderer: what `shot` saves. It
// is the window's painter on a surface of the device's frame, so a shot is what
// the window shows, with or without a display.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/core/png_file.h"
#include "platform/engine/geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace host {

class painter;

class frame_surface {
 public:
  frame_surface();
  ~frame_surface();
  frame_surface(const frame_surface&) = delete;
  frame_surface& operator=(const frame_surface&) = delete;

  // Draws the director's last draw list over a frame of that size and answers its
  // pixels, valid until the next paint; nothing, with the reason, when a surface
  // of that size, or anything drawn on it, cannot be made.
  std::optional<pixel_view> paint(engine::size2 frame, std::string& why);

 private:
  void let_go();
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<painter> painter_;
};

}  // namespace host
