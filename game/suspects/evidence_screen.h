// The suspect screen, in the least form the shell needs of it: its build with the
// music and the banner, a wrong arrest's level-failed popup, and Back. The screen's
// own work replaces the rest.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/node.h"

class evidence_screen : public shell::screen<evidence_screen> {
 public:
  static constexpr int layer_tag = 400;

  bool init() override;

  // After a wrong arrest (scheduled once): the level-failed popup, whose button
  // then restarts this screen.
  void level_fail(float dt);
  // Any key acts as Back.
  void onKeyReleased(int key_code);
};
