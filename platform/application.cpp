#include "platform/application.h"

namespace platform {

namespace {

application* current = nullptr;
surface_attributes surface;

}  // namespace

application::application() { current = this; }

application::~application() {
  // An older object dying after a newer one took over leaves the newer one.
  if (current == this) current = nullptr;
}

application* application::instance() { return current; }

void set_surface_attributes(const surface_attributes& a) { surface = a; }

surface_attributes current_surface_attributes() { return surface; }

}  // namespace platform
