// Placeholder until this screen is built; its own work replaces this file.
#include "game/screens/main_screen.h"

#include <new>

std::unique_ptr<engine::scene> main_screen::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<main_screen> main_screen::create() {
  std::unique_ptr<main_screen> l(new (std::nothrow) main_screen());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool main_screen::init() { return engine::layer::init(); }
