// A particle system made from a plist file. Headless it emits nothing: it is an
// ordinary node with a file name, a duration (-1 for endless) and whether it is
// still emitting; a stopped system stays in the tree until it is removed.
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
  // Emitting until stopped (an endless one never stops by itself).
  bool is_active() const { return active_; }
  void stop_system() { active_ = false; }

 protected:
  // Headless it shows where it emits.
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  std::string file_;
  float duration_ = -1;
  bool active_ = true;
};

}  // namespace engine
