// The suspect screen, in the least form the shell needs of it: its build with the
// music and the banner, a wrong arrest's level-failed popup, and Back. The screen's
// own work replaces the rest.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class evidence_screen : public engine::layer {
 public:
  static std::unique_ptr<engine::scene> createScene();
  static std::unique_ptr<evidence_screen> create();
  bool init() override;

  // After a wrong arrest (scheduled once): the level-failed popup, whose button
  // then restarts this screen.
  void level_fail(float dt);
  void onKeyReleased(int key_code);
};
