// Placeholder until this screen is built; its own work replaces this file.
#include "game/screens/loading_screen.h"

#include <new>

std::unique_ptr<engine::scene> loading_screen::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<loading_screen> loading_screen::create() {
  std::unique_ptr<loading_screen> l(new (std::nothrow) loading_screen());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool loading_screen::init() { return engine::layer::init(); }
