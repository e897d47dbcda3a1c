// The application object: start-up, background and foreground, and the banner
// helper that every screen but the loading screen runs.
#pragma once

#include <memory>

#include "game/shell/banner.h"
#include "platform/application.h"
#include "platform/engine/node.h"

class game_app : private platform::application {
 public:
  game_app() = default;
  ~game_app() override = default;

  bool launch() override;
  void enter_background() override;
  void enter_foreground() override;
  void init_surface_attributes() override;

  // The engine's view of this object (the base is private).
  platform::application* as_application() { return this; }

  // Keeps the menu music alive and squeezes the layer once below the top banner
  // (shell::banner_squeeze).
  static void GetBannerHeight(engine::layer* screen);
};

// The process-wide owner of the current game_app.
inline std::unique_ptr<game_app> game_app_owner;
