// The window: draws the frame through SDL's renderer and turns the person's input
// into what the platform would send.
//
// The mouse is the finger (press, move while held, release), any key release is
// Back, closing the window ends the app, and losing and regaining focus sends the
// app to the background and back. The frame keeps the device's pixels; a window
// made smaller or larger shows it scaled, and mouse positions are mapped back.
//
// The renderer is SDL's accelerated one where the machine has one, its software
// renderer otherwise; either way the painter is the one `shot` uses. While the
// person plays, the game's clock keeps to the wall clock (see frame_clock.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/core/png_file.h"
#include "platform/engine/geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace host {

class painter;
class session;

// Frames caught up at most after a stall: a quarter of a second.
inline constexpr int catch_up_frames = 15;

class window {
 public:
  // A window for a frame of that many pixels; null with the reason when there is
  // no display.
  static std::unique_ptr<window> open(engine::size2 frame, std::string& why);
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // Hands the waiting events to the session; false once the window is closed.
  bool pump(session& s);
  // Draws the director's last draw list and shows it; false when something it
  // needed could not be made (short of memory, say), with the reason in failure().
  bool draw();
  // Why the first draw that failed did; empty while none has.
  const std::string& failure() const { return failure_; }
  // Draws the frame and reads back what the window then shows, in frame pixels;
  // nothing when the draw or the read fails.
  std::optional<image> picture();
  // Plays until the window is closed, the game ends, a draw fails or keep_going
  // answers false: frames run as wall time passes, and the window draws after them.
  void play(session& s, const std::function<bool()>& keep_going = {});
  // The name of SDL's renderer ("software", "opengl", ...).
  std::string renderer_name() const;

 private:
  window() = default;
  bool paint();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<painter> painter_;
  int width_ = 0, height_ = 0;
  bool pressed_ = false;
  bool closed_ = false;
  std::string failure_;
};

}  // namespace host
