/*
 * Brings finished records into ascending global z, skipping the sort when the tree walk already
 * left them in that order.
 */
#include "platform/engine/draw_list.h"

#include <algorithm>

#include "platform/engine/node.h"

namespace engine {

void draw_list::sort_by_global_z() {
  auto by_global_z = [](const draw_record& x, const draw_record& y) {
    return x.source->global_z() < y.source->global_z();
  };
  if (!std::is_sorted(records_.begin(), records_.end(), by_global_z)) {
    std::stable_sort(records_.begin(), records_.end(), by_global_z);
  }
}

}  // namespace engine
