// Placeholder until this screen is built; its own work replaces this file.
#include "game/suspects/evidence_screen.h"

#include <new>

std::unique_ptr<engine::scene> evidence_screen::createScene() {
  auto s = engine::scene::create();
  s->add_child(create());
  return s;
}

std::unique_ptr<evidence_screen> evidence_screen::create() {
  std::unique_ptr<evidence_screen> l(new (std::nothrow) evidence_screen());
  if (!l || !l->init()) return nullptr;
  return l;
}

bool evidence_screen::init() { return engine::layer::init(); }
