// The lab's least form that the search hands over to: what its build reads, plays
// and calls, and Back.
#include <string>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/progress.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace {

// Opens the case_1_autopsy screen through createScene() and checks what it leaves in shared state.
// The globals and the settings store are filled before kit::run, because the build reads them. The
// audio and ad logs are read afterwards from their newest end. The banner squeeze and the exit
// popup come later, once the test steps time or sends a key.
class AutopsyHandover : public kit::engine_test {};

TEST_F(AutopsyHandover, BuildRereadsCoinsFollowsTheSelectorsAndPlaysTheLabMusic) {
  platform::settings_store::instance()->set_integer("coin_store", 300);
  // Differs from the stored 300, so the check below passes only if the build reads the store
  // again.
  coin_store = 0;
  // The 3 in the selector's name gives the case and its value gives the scene, hence case 3, scene
  // 2 below.
  CASE_3_OBJECT = 2;
  platform::audio_engine::instance().play_background_music("ho_bgm.mp3", true);
  platform::settings_store* store = platform::settings_store::instance();
  const auto flushes = store->counts().flushes;
  kit::run(case_1_autopsy::createScene());
  auto* lab = kit::screen_as<case_1_autopsy>();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(coin_store, 300);
  EXPECT_EQ(store->counts().flushes, flushes) << "read without a flush";
  EXPECT_EQ(lab->case_and_scene().current_case, 3);
  EXPECT_EQ(lab->case_and_scene().current_scene, 2);
  EXPECT_EQ(lab->tag(), 200);
  platform::audio_engine& audio = platform::audio_engine::instance();
  EXPECT_EQ(audio.music_file(), "Game-Menu.mp3");
  EXPECT_TRUE(audio.is_background_music_playing());
  // The search's track is stopped before the lab's starts.
  std::vector<std::string> music;
  for (const auto& e : audio.log())
    if (e.call == "stop_music" || e.call == "play_music") music.push_back(e.call + " " + e.file);
  // The indices below count back from the end, and size() is unsigned, so size() - 2 on a shorter
  // list would wrap round.
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music[music.size() - 2], "stop_music ho_bgm.mp3");
  EXPECT_EQ(music.back(), "play_music Game-Menu.mp3");
  bool looped = false;
  for (const auto& e : audio.log())
    if (e.call == "play_music" && e.file == "Game-Menu.mp3") looped = e.loop;
  EXPECT_TRUE(looped);
  std::vector<std::string> methods;
  for (const auto& c : android::vorbelle_kivra::instance().calls()) methods.push_back(c.method);
  ASSERT_GE(methods.size(), 2u);
  EXPECT_EQ(methods[methods.size() - 2], "rectangleBannerHide");
  EXPECT_EQ(methods.back(), "bannerAdTop");
}

// Like every play screen it sits below the top banner once the height is known.
TEST_F(AutopsyHandover, SqueezesBelowTheTopBannerWhenTheHeightArrives) {
  Device_Resosultion_Height = 1080;
  CASE_2_OBJECT = 4;
  kit::run(case_1_autopsy::createScene());
  engine::layer* lab = kit::screen();
  ASSERT_NE(lab, nullptr);
  EXPECT_FLOAT_EQ(lab->scale_y(), 1);
  android::vorbelle_kivra::instance().set_banner_height_answer("90");
  kit::step_seconds(1.1);
  // 1 - 90 / 1080 is about 0.917, the share of the height left under the banner.
  EXPECT_FLOAT_EQ(lab->scale_y(), 1.0f - 90.0f / 1080.0f);
}

TEST_F(AutopsyHandover, AnyKeyOpensTheExitPopupOnlyWhileNoneIsOpen) {
  struct Case {
    int open_before;
    std::size_t popups;
  };
  for (Case c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.open_before);
    kit::reset_all();
    CASE_1_OBJECT = 1;
    kit::run(case_1_autopsy::createScene());
    // With 1 the screen takes a popup to be open although none was made, so no panel is expected
    // and the director keeps running.
    open_check = c.open_before;
    kit::key();
    EXPECT_EQ(kit::find_all("panel_exit.png").size(), c.popups);
    EXPECT_EQ(engine::director::instance().is_paused(), c.popups == 1);
  }
}

}  // namespace
