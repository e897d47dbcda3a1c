// Placeholder until this screen is built; its own work replaces this file.
#include "game/screens/bg_selection.h"

#include <new>

std::unique_ptr<engine::scene> bg_selection::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<bg_selection> bg_selection::create() {
  std::unique_ptr<bg_selection> l(new (std::nothrow) bg_selection());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool bg_selection::init() { return engine::layer::init(); }
