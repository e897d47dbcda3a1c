// The lab scene that follows every search. This is its least form: the build that
// every lab shares (coins, the scene to show, banners, music) and Back; the lab's
// phases and clue games come with its own work.
#pragma once

#include <memory>

#include "game/shell/progress.h"
#include "game/shell/screen_kit.h"
#include "platform/engine/node.h"

class case_1_autopsy : public shell::screen<case_1_autopsy> {
 public:
  static constexpr int layer_tag = 200;

  bool init() override;

  // Any key acts as Back.
  void onKeyReleased(int key_code);

  // The case and scene whose lab this is, read from the selectors by the build.
  scene_choice shown() const { return current; }

 private:
  scene_choice current;
};
