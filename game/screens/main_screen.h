// Placeholder until this screen is built; its own work replaces this file.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class main_screen : public engine::layer {
 public:
  static std::unique_ptr<engine::scene> createScene();
  static std::unique_ptr<main_screen> create();
  bool init() override;
};
