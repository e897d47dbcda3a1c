// Placeholder until this screen is built; its own work replaces this file.
#pragma once

#include <memory>

#include "platform/engine/node.h"

class case_1_autopsy : public engine::layer {
 public:
  static std::unique_ptr<engine::scene> createScene();
  static std::unique_ptr<case_1_autopsy> create();
  bool init() override;
};
