// A particle system made from a plist file. Headless it emits nothing: it is an
// ordinary node with a file name and a duration (-1 for endless).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace engine {

class particle_system : public node {
 public:
  static std::unique_ptr<particle_system> create(std::string_view plist);
  const char* kind() const override { return "particles"; }
  std::string_view picture() const override { return file_; }
  float duration() const { return duration_; }
  void set_duration(float d) { duration_ = d; }

 private:
  std::string file_;
  float duration_ = -1;
};

}  // namespace engine
