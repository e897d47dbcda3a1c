// The object panel: five slots filled on the first frames, refilled after finds 1
// to 5 so that ten objects are listed in every search.
#include <cstdint>
#include <memory>
#include <utility>

#include "game/search/case_1.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"

namespace {

constexpr engine::vec2 panel_slot_places[5] = {
    {263, 45}, {384, 45}, {509, 45}, {627, 45}, {759, 45}};

}  // namespace

void case_1::build_panel_entries() {
  // Hidden and parked until listed.
  for (int n = 1; n <= entry->object_count; ++n) {
    std::unique_ptr<engine::sprite> icon = engine::sprite::create(panel_picture(*entry, n));
    icon->set_scale(design_scale() * entry->panel_scale);
    icon->set_visible(false);
    engine::sprite* added = add_child(std::move(icon));
    shell::place_at(added, {2000, 2000});
    panel_icons[n - 1] = added;
  }
  for (int i = 0; i < 5; ++i) panel_slots[i] = shell::design_point(panel_slot_places[i]);
  // The first entry is listed on the first frame the scene runs.
  schedule_once(&case_1::random_panel_object_show, 0);
}

// One run lists at most one entry: the next of the first fill while fewer than five
// are listed, otherwise the oldest refill whose 1.3 s are up. A refused draw tries
// again next frame; work still owed keeps the run going one entry a frame.
void case_1::random_panel_object_show(float) {
  const bool filling = listed_count < 5;
  if (!filling && refills_due == 0) return;
  // The forced-entry rule reads the found count of the find that owes this refill,
  // so two finds close together still force what each one's count calls for.
  const int count_for_rule = filling ? found_count : refills_owed.front().found_count;

  std::uint32_t r = arc4random();
  int n = static_cast<int>(r % static_cast<std::uint32_t>(entry->object_count)) + 1;

  // A clue object the scene wants listed by now comes in place of the draw.
  if (const forced_entry* forced = forced_at(*entry, count_for_rule)) {
    if (!clue_listed[forced->mark]) n = forced->object;
  }

  // Listed before: draw again next frame.
  engine::sprite* icon = panel_icons[n - 1];
  if (icon->opacity() != entry_code::unlisted) {
    schedule_once(&case_1::random_panel_object_show, 0);
    return;
  }

  int mark = forced_mark(*entry, n);
  if (mark >= 0) clue_listed[mark] = true;
  icon->set_visible(true);
  icon->set_opacity(entry_code::listed);
  const int p = ++listed_count;

  if (p <= 5) {
    // The first fill appears in place, without animation.
    icon->set_position(panel_slots[p - 1]);
  } else {
    // The rotate-to is shortened by 360, so the entry turns over once.
    refill_slot = refills_owed.front().slot;
    refills_owed.pop_front();
    --refills_due;
    icon->set_position(refill_slot);
    icon->run_action(engine::act::rotate_to(0.5f, engine::vec3{720, 0, 0}));
  }
  if (listed_count < 5 || refills_due > 0) schedule_once(&case_1::random_panel_object_show, 0);
}
