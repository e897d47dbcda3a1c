// The object panel: five slots filled on the first frames, refilled after finds 1
// to 5 so that ten objects are listed in every search.
#include <cstdint>

#include "game/search/case_1.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"

// One run lists at most one entry: the next of the first fill while fewer than five
// are listed, otherwise the oldest refill whose 1.3 s are up. A refused draw tries
// again next frame; work still owed keeps the run going one entry a frame.
void case_1::random_panel_object_show(float) {
  const bool filling = listed_count < 5;
  if (!filling && refills_due == 0) return;
  // The forced-entry rule reads the found count of the find that owes this refill,
  // so two finds close together still force what each one's count calls for.
  const int count_for_rule = filling ? found_count : refills_owed.front().found_count;

  // 1.
  std::uint32_t r = arc4random();
  int n = static_cast<int>(r % static_cast<std::uint32_t>(entry->object_count)) + 1;

  // 2.
  if (const forced_entry* forced = forced_at(*entry, count_for_rule)) {
    if (!clue_listed[forced->mark]) n = forced->object;
  }

  // 3. Listed before: draw again next frame.
  engine::sprite* icon = panel_icons[n - 1];
  if (icon->opacity() != 255) {
    schedule_once(&case_1::random_panel_object_show, 0);
    return;
  }

  // 4.
  int mark = forced_mark(*entry, n);
  if (mark >= 0) clue_listed[mark] = true;
  icon->set_visible(true);
  icon->set_opacity(254);
  const int p = ++listed_count;

  if (p <= 5) {
    // 5. No animation.
    icon->set_position(panel_slots[p - 1]);
  } else {
    // 6. The rotate-to is shortened by 360, so the entry turns over once.
    refill_slot = refills_owed.front().slot;
    refills_owed.pop_front();
    --refills_due;
    icon->set_position(refill_slot);
    icon->run_action(engine::act::rotate_to(0.5f, engine::vec3{720, 0, 0}));
  }
  if (listed_count < 5 || refills_due > 0) schedule_once(&case_1::random_panel_object_show, 0);
}
