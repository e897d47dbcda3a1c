// The window: shows the painted frame and turns the person's input into what
// the platform would send.
//
// The mouse is the finger (press, move while held, release), any key release is
// Back, closing the window ends the app, and losing and regaining focus sends the
// app to the background and back. The frame keeps the device's pixels; a window
// made smaller or larger shows it scaled, and mouse positions are mapped back.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class canvas;
class session;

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
  void show(const canvas& c);

 private:
  window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool pressed_ = false;
  bool closed_ = false;
};

}  // namespace host
