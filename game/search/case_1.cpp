// Placeholder until this screen is built; its own work replaces this file.
#include "game/search/case_1.h"

#include <new>

std::unique_ptr<engine::scene> case_1::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<case_1> case_1::create() {
  std::unique_ptr<case_1> l(new (std::nothrow) case_1());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool case_1::init() { return engine::layer::init(); }
