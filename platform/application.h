// The application base: the object through which the engine hands control to the
// game (surface attributes, launch, background, foreground).
//
// Constructing one makes it the instance; destroying an older one while a newer one
// is registered leaves the newer one registered. The host calls the start hook as
// the platform would at library load, then the surface attributes, then the launch.
#pragma once

namespace platform {

struct surface_attributes {
  int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, samples = 0;
  friend bool operator==(const surface_attributes&, const surface_attributes&) = default;
};

class application {
 public:
  application();
  virtual ~application();
  application(const application&) = delete;
  application& operator=(const application&) = delete;

  static application* instance();

  virtual bool launch() = 0;  // applicationDidFinishLaunching
  virtual void enter_background() = 0;
  virtual void enter_foreground() = 0;
  virtual void init_surface_attributes() {}
};

// The drawing view's static surface-attributes setting.
void set_surface_attributes(const surface_attributes& a);
surface_attributes current_surface_attributes();

// Implemented by the game: the engine's start hook, run when the native library
// loads (env is the native-interface environment, unused).
void start_hook(void* env);

}  // namespace platform
