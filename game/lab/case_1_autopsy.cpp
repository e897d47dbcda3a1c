// Placeholder until this screen is built; its own work replaces this file.
#include "game/lab/case_1_autopsy.h"

#include <new>

std::unique_ptr<engine::scene> case_1_autopsy::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<case_1_autopsy> case_1_autopsy::create() {
  std::unique_ptr<case_1_autopsy> l(new (std::nothrow) case_1_autopsy());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool case_1_autopsy::init() { return engine::layer::init(); }
