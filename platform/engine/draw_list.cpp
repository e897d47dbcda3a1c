#include "platform/engine/draw_list.h"

#include <algorithm>

#include "platform/engine/node.h"

namespace engine {

void draw_list::add(const node& n, const draw_state& at, record_variant what) {
  records_.push_back({&n, at.world, n.content_size(), n.colour(), at.opacity, at.clip, what});
}

void draw_list::sort_by_global_z() {
  auto by_global_z = [](const draw_record& x, const draw_record& y) {
    return x.source->global_z() < y.source->global_z();
  };
  if (!std::is_sorted(records_.begin(), records_.end(), by_global_z)) {
    std::stable_sort(records_.begin(), records_.end(), by_global_z);
  }
}

}  // namespace engine
