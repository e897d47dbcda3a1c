// Placeholder until this screen is built; its own work replaces this file.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class bg_selection : public engine::layer {
 public:
  static std::unique_ptr<engine::scene> createScene();
  static std::unique_ptr<bg_selection> create();
  bool init() override;
};
