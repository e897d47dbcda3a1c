#include "host/core/frame_surface.h"

#include <SDL.h>

#include "host/core/painter.h"

namespace host {

frame_surface::frame_surface() = default;

frame_surface::~frame_surface() { let_go(); }

void frame_surface::let_go() {
  painter_.reset();  // its textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

std::optional<pixel_view> frame_surface::paint(engine::size2 frame, std::string& why) {
  const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
  if (!surface_ || surface_->w != w || surface_->h != h) {
    let_go();
    if (w <= 0 || h <= 0) {
      why = "the frame is empty";
      return std::nullopt;
    }
    // B, G, R, A in memory is the native order of X11 windows, so the software
    // renderer's blits take their fast paths; libpng writes it as it is.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_BGRA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      why = SDL_GetError();
      let_go();
      return std::nullopt;
    }
    painter_ = std::make_unique<painter>(renderer_);
  }
  if (!painter_->paint()) {
    why = painter_->failure();
    return std::nullopt;
  }
  if (SDL_RenderFlush(renderer_) != 0) {
    why = SDL_GetError();
    return std::nullopt;
  }
  // The frame is cleared opaque and everything is blended over it.
  return pixel_view{w,    h,   surface_->pitch, static_cast<const std::uint8_t*>(surface_->pixels),
                    true, true};
}

}  // namespace host
