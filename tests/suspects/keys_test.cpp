// Back on the suspect screen: at every step, with the lock set or not, a released
// key opens the exit popup, and No plays on where the player was; over the
// level-failed popup, and once the case board has been asked for, it opens nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/screens/level_screen.h"
#include "game/shell/exit_popup.h"
#include "game/shell/lavel_fail.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "tests/shell/play_layer.h"
#include "tests/suspects/suspect_kit.h"

namespace {

using namespace suspects_test;
using shell_test::children_of;

engine::director& dir() { return engine::director::instance(); }

class keys_test : public suspect_test {
 protected:
  // A key, the popup over the screen with everything paused, then No on a finger
  // of its own (another may be holding an item).
  void back_and_no(int expected_step) {
    SCOPED_TRACE(expected_step);
    ASSERT_EQ(screen()->step_now(), expected_step);
    kit::key();
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(dir().is_paused());
    EXPECT_FALSE(platform::audio_engine::instance().is_background_music_playing());
    std::vector<Exit_PopUp_Ad_View*> popups = children_of<Exit_PopUp_Ad_View>(screen());
    ASSERT_FALSE(popups.empty());
    EXPECT_FALSE(popups.back()->parked());
    const engine::vec2 no = kit::world_position(kit::find_all("exit_no.png").back());
    dir().queue_touch(engine::touch_phase::began, 7, dir().convert_to_view(no));
    dir().queue_touch(engine::touch_phase::ended, 7, dir().convert_to_view(no));
    kit::step_frames(1);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(dir().is_paused());
    EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
    EXPECT_EQ(screen()->step_now(), expected_step);
  }
};

TEST_F(keys_test, BackOpensTheExitPopupAtEveryStep) {
  build(3);
  kit::step_seconds(1);
  back_and_no(step_code::briefing);
  kit::step_seconds(2.1);
  tap_at(start_place);
  EXPECT_TRUE(screen()->locked());
  back_and_no(step_code::profiles);
  kit::step_seconds(0.7);
  tap_node(portrait(suspect_side::left));
  back_and_no(step_code::profile_opening);
  kit::step_seconds(0.7);
  tap_node(portrait(suspect_side::right));
  kit::step_seconds(0.6);
  back_and_no(step_code::comparing);
  kit::step_seconds(0.6);
  end_comparison();
  back_and_no(step_code::choose_item);

  // Holding an item: Back, No, and the drag goes on to its target.
  const engine::vec2 from = kit::world_position(item(1));
  kit::press(from.x, from.y);
  back_and_no(step_code::item_held);
  const engine::vec2 to = kit::world_position(target(1));
  kit::move(to.x, to.y);
  back_and_no(step_code::item_placed);
  kit::release(to.x, to.y);
  kit::step_seconds(1.1);
  for (int i = 2; i <= 5; ++i) {
    place(i);
    kit::step_seconds(i < 5 ? 1.1 : 4.6);
  }
  back_and_no(step_code::all_placed);
  tap_at(start_place);
  back_and_no(step_code::arrest_choice);
  kit::step_seconds(2.0);
  arrest(suspect_side::right);
  kit::step_seconds(0.5);  // while the arrest's motion runs
  back_and_no(step_code::verdict);
  kit::step_seconds(7.3);
  tap_node(kit::find("Guilty.png"));
  kit::step_seconds(1);
  back_and_no(step_code::closing_story);

  // Play went on whole through every popup.
  kit::step_seconds(2.6);
  tap_node(kit::find("next_button.png"));
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(CASE_4_OBJECT, 1);
}

TEST_F(keys_test, BackOpensNothingOverTheLevelFailedPopup) {
  evidence_screen* s = build(1);
  to_arrest();
  arrest(suspect_side::right);
  kit::step_frames(1);
  ASSERT_TRUE(shows_level_failed(s));
  kit::key();
  kit::key();
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(children_of<Exit_PopUp_Ad_View>(s).empty());
  EXPECT_TRUE(dir().is_paused());
  // Its button is still the way on.
  shell_test::tap_on("reply_button.png");
  EXPECT_NE(kit::screen_as<evidence_screen>(), s);
  EXPECT_FALSE(dir().is_paused());
}

TEST_F(keys_test, BackInTheFrameOfTheClosingTapOpensNothing) {
  build(2);
  to_arrest();
  to_story();
  const engine::vec2 next = kit::world_position(kit::find("next_button.png"));
  kit::queue_tap(next.x, next.y);
  dir().queue_key_release(6);
  kit::step_frames(1);
  EXPECT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(dir().is_paused());
  EXPECT_TRUE(platform::audio_engine::instance().is_background_music_playing());
}

}  // namespace
