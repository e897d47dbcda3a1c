/*
 * Opens a resizable window, turns its events into touches, key releases and pauses for a session,
 * and shows the painted frames. In play() a turn pumps the events, runs the frames that are due,
 * paints once and sleeps until the next. pump() and draw() also work on their own, for a caller
 * that runs the frames itself. A closed window and a failed paint are told apart: the first is a
 * false answer from pump(), the second one from draw(), with the reason kept in failure_.
 */
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/core/frame_clock.h"
#include "host/core/painter.h"
#include "host/core/session.h"
#include "platform/engine/director.h"

namespace host {

std::unique_ptr<window> window::open(engine::size2 frame, std::string& why) {
  // Without a display server SDL would still probe for one (and say so on the
  // error stream); only a driver named by hand is worth that.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // These drivers make windows that nobody can see.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "only the " + driver + " video driver is available";
    return nullptr;
  }
  // From here on an early return leaves the clean-up to the destructor; the returns above have to
  // close the video subsystem themselves.
  std::unique_ptr<window> w(new window());
  w->width_ = static_cast<int>(frame.width);
  w->height_ = static_cast<int>(frame.height);

  // A frame larger than the screen opens shrunk to fit, keeping its shape.
  int win_w = w->width_, win_h = w->height_;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The 1.0 keeps small frames from being enlarged. A 1920 x 1080 frame on a usable area of 1366
    // x 768 gets min(1, 0.676, 0.64) = 0.64 and opens at 1228 x 691.
    const double fit = std::min({1.0, usable.w * 0.95 / win_w, usable.h * 0.9 / win_h});
    win_w = std::max(1, static_cast<int>(win_w * fit));
    win_h = std::max(1, static_cast<int>(win_h * fit));
  }
  w->window_ = SDL_CreateWindow("velkrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w,
                                win_h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w->window_) {
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  // Falls back to software drawing when no accelerated renderer can be had. If the window itself
  // failed, no renderer is tried, so the error read below is still the window's.
  if (!w->renderer_ && w->window_) {
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    why = SDL_GetError();
    return nullptr;
  }
  // Mouse positions come back in frame pixels whatever the window's size.
  if (SDL_RenderSetLogicalSize(w->renderer_, w->width_, w->height_) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  w->painter_ = std::make_unique<painter>(w->renderer_);
  return w;
}

// Also runs for a window that open() gave up halfway, hence the null checks.
window::~window() {
  painter_.reset();  // its textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the event queue without waiting for more. Events behind a close are still handled, and
// closed_ is not cleared here, so later calls answer false as well.
bool window::pump(session& s) {
  using engine::touch_phase;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // pressed_ keeps a touch in order: it begins only when none is down, and moves and ends
        // only while one is. A release whose press was not seen is dropped.
        if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
          pressed_ = true;
          s.queue_touch_pixels(touch_phase::began,
                               {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (pressed_) {
          s.queue_touch_pixels(touch_phase::moved,
                               {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
          pressed_ = false;
          s.queue_touch_pixels(touch_phase::ended,
                               {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_KEYUP:
        if (!e.key.repeat) s.queue_key();
        break;
      case SDL_WINDOWEVENT:
        // Before the launch both calls do nothing and answer false, so a focus event that comes
        // early needs no check here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.background();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s.foreground();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      default:
        break;
    }
  }
  return !closed_;
}

// Draws without presenting, so that picture() can read the pixels first. Only the first failure's
// reason is kept.
bool window::paint() {
  if (painter_->paint()) return true;
  if (failure_.empty()) failure_ = painter_->failure();
  return false;
}

bool window::draw() {
  if (!paint()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

std::optional<image> window::picture() {
  if (!paint()) return std::nullopt;
  int out_w = 0, out_h = 0;
  // The output size follows the window and the screen's pixel density, so it can differ from the
  // game's frame size.
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  image img;
  img.width = out_w;
  img.height = out_h;
  img.rgba.resize(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h) * 4);
  // The read has to come before the present, after which the back buffer's content is undefined.
  // An output with no area is not read at all.
  const bool read = out_w > 0 && out_h > 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                         img.rgba.data(), out_w * 4) == 0;
  SDL_RenderPresent(renderer_);
  if (!read) return std::nullopt;
  return img;
}

// Ends when the session is stopped, the director has ended, keep_going answers false or a paint
// fails. An empty keep_going counts as yes.
void window::play(session& s, const std::function<bool()>& keep_going) {
  using wall = std::chrono::steady_clock;
  const wall::time_point start = wall::now();
  auto now = [start] { return std::chrono::duration<double>(wall::now() - start).count(); };
  const engine::director& d = engine::director::instance();
  frame_clock clock(d.frame_interval(), catch_up_frames, now());
  auto running = [&] { return !s.stopping() && !d.has_ended(); };
  while (running() && (!keep_going || keep_going())) {
    // Events are pumped before the frames, so a touch reaches the first frame run in the same
    // turn.
    if (!pump(s)) {
      s.request_stop();
      break;
    }
    const int due = clock.frames_due(now());
    // Several frames can be due after a slow turn; they run back to back and share one paint. If
    // the game ends in the first of three, the other two do not run.
    for (int i = 0; i < due && running(); ++i) s.step();
    // Nothing changes between frames, so only a frame is worth a paint.
    if (due > 0 && !draw()) break;
    // The clock is read again here, so the time spent on frames and painting comes off the sleep.
    std::this_thread::sleep_for(std::chrono::duration<double>(clock.until_next(now())));
  }
}

// A failed query and a null name both give "unknown"; a std::string must not be built from null.
std::string window::renderer_name() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

}  // namespace host
