// What the lab's road tests share: a won search that hands over to the lab, and
// what the scene selection shows once the lab has stored an unlock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/texture_cache.h"
#include "tests/lab/lab_kit.h"
#include "tests/search/search_kit.h"

namespace lab_road_kit {

// How big the lab's missing pictures are.
enum class sizes {
  fallback,      // the texture cache's own size for a missing picture
  placeholders,  // the project's table, as the host gives them
};

class lab_road_test : public search_kit::search_test {
 protected:
  // Plays the search of the scene to its tenth find and waits for the lab; null
  // (and a failure) when the lab did not come.
  case_1_autopsy* win_search(int case_no, int scene, sizes pictures = sizes::fallback) {
    reset();
    if (pictures == sizes::placeholders) lab_kit::use_placeholder_sizes();
    start(case_no, scene);
    wait_for_panel();
    find_until(10);
    kit::step_seconds(1.75);
    auto* lab = kit::screen_as<case_1_autopsy>();
    EXPECT_NE(lab, nullptr);
    return lab;
  }

  // The evidence story's two pages read as they type, then the suspect-step
  // popup's Start: the suspect screen of the case follows, and scene 4 has stored
  // nothing since `writes` were counted.
  static void read_evidence_to_suspects(const case_1_autopsy& lab, int case_no,
                                        std::uint64_t writes) {
    kit::step_seconds(1.8);
    for (int page = 0; page < 2; ++page) {
      kit::step_seconds(1.5);
      lab_kit::tap_at(lab_kit::next_place);
    }
    kit::step_seconds(1.1);
    EXPECT_EQ(lab.popups().title()->picture(), "Who_is_the_killer.png");
    lab_kit::tap_at(lab_kit::start_low);
    kit::step_seconds(0.1);
    EXPECT_NE(kit::screen_as<evidence_screen>(), nullptr);
    EXPECT_EQ(platform::settings_store::instance()->counts().writes, writes)
        << "scene 4 stores none";
    EXPECT_EQ(case_selector(case_no), 4);
  }

  // The scene selection of the case, with the scene open and pointed at.
  static void expect_selection_showing(int case_no, int scene) {
    kit::step_seconds(0.2);
    auto* selection = kit::screen_as<bg_selection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(platform::settings_store::instance()->get_bool(scene_unlock_key(case_no, scene)));
    EXPECT_EQ(NEXT_HINT_BLINK, scene);
    EXPECT_FALSE(selection->lock_shades[case_no - 1][scene - 1]->visible());
    EXPECT_TRUE(selection->pointer_hand->visible());
    EXPECT_EQ(case_selector(case_no), scene - 1) << "the lab writes no selector";
  }
};

}  // namespace lab_road_kit
