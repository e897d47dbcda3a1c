// Placeholder until this screen is built; its own work replaces this file.
#include "game/screens/level_screen.h"

#include <new>

std::unique_ptr<engine::scene> level_screen::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<level_screen> level_screen::create() {
  std::unique_ptr<level_screen> l(new (std::nothrow) level_screen());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool level_screen::init() { return engine::layer::init(); }
