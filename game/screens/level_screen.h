// Placeholder until this screen is built; its own work replaces this file.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class level_screen : public engine::layer {
 public:
  static std::unique_ptr<engine::scene> createScene();
  static std::unique_ptr<level_screen> create();
  bool init() override;
};
