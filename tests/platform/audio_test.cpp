// The audio engine: its log with virtual time, the music states, the effects'
// pause and resume rules, and the volumes a backend is given.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "tests/support/test_kit.h"

namespace {

using platform::audio_engine;
using strings = std::vector<std::string>;

// Writes down what the engine asks of a device.
struct recording_backend : platform::audio_backend {
  void play_music(const std::string& file, bool loop) override {
    calls.push_back("play_music " + file + (loop ? " loop" : ""));
  }
  void stop_music() override { calls.push_back("stop_music"); }
  void pause_music() override { calls.push_back("pause_music"); }
  void resume_music() override { calls.push_back("resume_music"); }
  // Volumes go into fields and not into calls, so the lists the tests compare hold playback
  // requests alone.
  void set_music_volume(float v) override { music_volume = v; }
  // The loop flag and the volume are dropped: an expected entry is just the id and the file, such
  // as "play_effect 3 find.mp3".
  void play_effect(unsigned id, const std::string& file, bool, float) override {
    calls.push_back("play_effect " + std::to_string(id) + " " + file);
  }
  void stop_effect(unsigned id) override { calls.push_back("stop_effect " + std::to_string(id)); }
  void pause_effect(unsigned id) override { calls.push_back("pause_effect " + std::to_string(id)); }
  void resume_effect(unsigned id) override {
    calls.push_back("resume_effect " + std::to_string(id));
  }
  void set_effects_volume(float v) override { effects_volume = v; }
  // The test decides what has ended by filling the set; while it is empty no effect ever reports
  // its end.
  bool effect_ended(unsigned id) override { return ended.count(id) != 0; }

  strings calls;
  // -1 is a value the engine is never expected to send, as it gives 0 for negative settings, so it
  // shows that no volume has arrived yet.
  float music_volume = -1, effects_volume = -1;
  std::set<unsigned> ended;  // what the mixer would say has come to its end
};

class audio_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    audio().set_backend(&backend);
  }
  void TearDown() override {
    // Detached before the reset, so the reset sends nothing more to it, and the engine, which
    // outlives the test, keeps no pointer to a member about to be destroyed.
    audio().set_backend(nullptr);
    audio().reset();
    kit::engine_test::TearDown();
  }
  static audio_engine& audio() { return audio_engine::instance(); }
  strings logged_calls() const {
    strings out;
    for (const auto& e : audio().log()) out.push_back(e.call);
    return out;
  }

  recording_backend backend;
};

TEST_F(audio_test, EveryCallIsLoggedWithTheVirtualTime) {
  audio().play_background_music("ho_bgm.mp3", true);
  // 60 frames are one second of virtual time, so the effect is logged at 1.0 s, and after 30 more
  // the pause at 1.5 s.
  kit::step_frames(60);
  // After the loop flag come pitch, pan and gain; the log keeps the gain as value, as the checks
  // on log[1] show.
  const unsigned id = audio().play_effect("find.mp3", false, 1.5f, -0.25f, 0.5f);
  kit::step_frames(30);
  audio().pause_effect(id);
  audio().resume_effect(id);
  audio().stop_effect(id);
  audio().pause_all_effects();
  audio().resume_all_effects();
  audio().stop_all_effects();
  audio().preload_effect("click.mp3");
  audio().set_music_volume(0.4f);
  audio().set_effects_volume(1.2f);
  audio().pause_background_music();
  audio().resume_background_music();
  audio().stop_background_music();

  EXPECT_EQ(logged_calls(),
            (strings{"play_music", "play_effect", "pause_effect", "resume_effect", "stop_effect",
                     "pause_all_effects", "resume_all_effects", "stop_all_effects",
                     "preload_effect", "set_music_volume", "set_effects_volume", "pause_music",
                     "resume_music", "stop_music"}));
  const auto& log = audio().log();
  EXPECT_DOUBLE_EQ(log[0].t, 0);
  EXPECT_EQ(log[0].file, "ho_bgm.mp3");
  EXPECT_TRUE(log[0].loop);
  EXPECT_NEAR(log[1].t, 1.0, 1e-9);
  EXPECT_EQ(log[1].file, "find.mp3");
  EXPECT_EQ(log[1].id, id);
  EXPECT_FLOAT_EQ(log[1].value, 0.5f);
  EXPECT_FLOAT_EQ(log[1].pitch, 1.5f);
  EXPECT_FLOAT_EQ(log[1].pan, -0.25f);
  EXPECT_NEAR(log[2].t, 1.5, 1e-9);
  EXPECT_EQ(log[2].id, id);
  EXPECT_EQ(log[8].file, "click.mp3");
  EXPECT_FLOAT_EQ(log[9].value, 0.4f);
  // The log holds the volume as it was set, above 1 too; the limiting concerns what the backend
  // gets.
  EXPECT_FLOAT_EQ(log[10].value, 1.2f);
}

TEST_F(audio_test, OnlyAPlayingTrackCountsAsPlaying) {
  enum op { play, stop, pause, resume };
  struct Case {
    const char* name;
    std::vector<op> ops;
    bool playing;
  };
  // Resume works from a pause alone. A stop ends the track for good, so in play, stop, pause,
  // resume the pause has nothing to hold and the resume nothing to bring back.
  const Case cases[] = {
      {"nothing played", {}, false},
      {"played", {play}, true},
      {"paused", {play, pause}, false},
      {"paused and resumed", {play, pause, resume}, true},
      {"stopped", {play, stop}, false},
      {"resumed after a stop", {play, stop, resume}, false},
      {"paused after a stop, resumed", {play, stop, pause, resume}, false},
      {"resumed without a pause", {resume}, false},
      {"played again after a stop", {play, stop, play}, true},
      {"played again while paused", {play, pause, play}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the music state and the log, so the count at the end is that of this case alone.
    audio().reset();
    for (op o : c.ops) {
      switch (o) {
        case play:
          audio().play_background_music("Game-Menu.mp3", true);
          break;
        case stop:
          audio().stop_background_music();
          break;
        case pause:
          audio().pause_background_music();
          break;
        case resume:
          audio().resume_background_music();
          break;
      }
    }
    EXPECT_EQ(audio().is_background_music_playing(), c.playing);
    // Calls that change nothing are logged as well: a lone resume gives one entry though no music
    // plays.
    EXPECT_EQ(audio().log().size(), c.ops.size());
  }
}

TEST_F(audio_test, VolumesKeepTheirValueAndTheBackendGetsAnAudibleOne) {
  struct Case {
    float set, backend_gets;
  };
  // Values outside 0 to 1 are limited on the way to the backend while the getters return them
  // unchanged: 1.2 reads back as 1.2 but is sent as 1.0, and -0.5 is sent as 0.
  const Case cases[] = {{1.2f, 1.0f}, {1.0f, 1.0f}, {0.4f, 0.4f}, {0.0f, 0.0f}, {-0.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    audio().set_effects_volume(c.set);
    audio().set_music_volume(c.set);
    EXPECT_FLOAT_EQ(audio().effects_volume(), c.set);
    EXPECT_FLOAT_EQ(audio().music_volume(), c.set);
    EXPECT_FLOAT_EQ(backend.effects_volume, c.backend_gets);
    EXPECT_FLOAT_EQ(backend.music_volume, c.backend_gets);
  }
}

TEST_F(audio_test, ResumeAllBringsBackOnlyWhatPauseAllPaused) {
  const unsigned a = audio().play_effect("brush.mp3", true);
  const unsigned b = audio().play_effect("spray.mp3", true);
  const unsigned c = audio().play_effect("scan.mp3", true);
  const unsigned d = audio().play_effect("find.mp3");
  audio().pause_effect(b);  // paused on its own
  audio().stop_effect(d);
  // From here the state is: a and c playing, b paused by its own id, d stopped.
  backend.calls.clear();

  audio().pause_all_effects();
  // Started after the pause, so it plays at once, and the resume must not send it a resume_effect.
  const unsigned later = audio().play_effect("click.mp3");
  audio().resume_all_effects();
  audio().resume_all_effects();  // a second resume finds nothing left to resume

  // The parentheses make the first addition one with a std::string; call + " " alone would add two
  // pointers and not compile.
  const auto s = [](const char* call, unsigned id) { return call + (" " + std::to_string(id)); };
  // Neither b nor d is paused again, and requests go out in the order the effects were started.
  EXPECT_EQ(backend.calls, (strings{s("pause_effect", a), s("pause_effect", c),
                                    s("play_effect", later) + " click.mp3", s("resume_effect", a),
                                    s("resume_effect", c)}));

  // The one paused on its own comes back only by its id.
  backend.calls.clear();
  audio().resume_effect(b);
  // Now b is playing again and later still is, so all four are paused. The stop must reach paused
  // effects too, and it takes away the mark that a resume would look for: the last call sends
  // nothing.
  audio().pause_all_effects();
  audio().stop_all_effects();
  audio().resume_all_effects();
  EXPECT_EQ(backend.calls,
            (strings{s("resume_effect", b), s("pause_effect", a), s("pause_effect", b),
                     s("pause_effect", c), s("pause_effect", later), s("stop_effect", a),
                     s("stop_effect", b), s("stop_effect", c), s("stop_effect", later)}));
}

TEST_F(audio_test, EffectIdsAreDistinctAndNewEffectsAreTakenOnce) {
  const unsigned first = audio().play_effect("a.mp3");
  const unsigned second = audio().play_effect("b.mp3", true);
  // 0 is never handed out for an effect that was played, so it can stand for none.
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  // A logged call that is no effect: it must show up neither in effects_played() nor among the
  // effects taken.
  audio().set_effects_volume(1.2f);
  EXPECT_EQ(audio().effects_played(), (strings{"a.mp3", "b.mp3"}));

  auto taken = audio().take_new_effects();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].file, "a.mp3");
  EXPECT_EQ(taken[1].id, second);
  EXPECT_TRUE(taken[1].loop);

  audio().play_effect("c.mp3");
  taken = audio().take_new_effects();
  // The earlier two are not handed over again, just the one played since the last take.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].file, "c.mp3");
  EXPECT_TRUE(audio().take_new_effects().empty());
  // What has been taken is not kept.
  EXPECT_TRUE(audio().log().empty());
  EXPECT_TRUE(audio().effects_played().empty());
}

// A long run without a take keeps the newest calls only, so the log cannot grow
// without end; a take hands over what is kept and starts afresh.
TEST_F(audio_test, BetweenTakesTheLogKeepsTheLastTenThousandCalls) {
  const std::size_t limit = platform::audio_engine::log_limit;
  ASSERT_EQ(limit, 10000u);
  audio().play_background_music("Bubble-Gum-Puzzler.mp3", true);
  // With the music that makes limit + 51 calls, so 51 are dropped: the music and effects 0 to 49.
  // The last one played is 10049.mp3.
  for (std::size_t i = 0; i < limit + 50; ++i) audio().play_effect(std::to_string(i) + ".mp3");
  ASSERT_EQ(audio().log().size(), limit);
  // The music and the first 50 effects are gone.
  EXPECT_EQ(audio().log().front().file, "50.mp3");
  EXPECT_EQ(audio().log().back().file, std::to_string(limit + 49) + ".mp3");

  const auto taken = audio().take_new_effects();
  // The music entry has already fallen out, so what remains is effects alone and the take returns
  // the full limit.
  ASSERT_EQ(taken.size(), limit);
  EXPECT_EQ(taken.front().file, "50.mp3");
  EXPECT_TRUE(audio().log().empty());
  audio().play_effect("next.mp3");
  EXPECT_EQ(audio().take_new_effects().size(), 1u);
  EXPECT_TRUE(audio().is_background_music_playing()) << "the state is not the log";
}

TEST_F(audio_test, ResetSilencesTheBackendAndRestoresTheDefaults) {
  audio().play_background_music("ho_bgm.mp3", true);
  const unsigned id = audio().play_effect("brush.mp3", true);
  audio().set_music_volume(0.4f);
  audio().set_effects_volume(1.2f);
  backend.calls.clear();

  audio().reset();
  // What still plays is stopped at the device as well, the music first and then the loop, so that
  // no sound goes on without an id the engine knows.
  EXPECT_EQ(backend.calls, (strings{"stop_music", "stop_effect " + std::to_string(id)}));
  EXPECT_FALSE(audio().is_background_music_playing());
  EXPECT_EQ(audio().music_file(), "");
  EXPECT_FLOAT_EQ(audio().music_volume(), 1);
  EXPECT_FLOAT_EQ(audio().effects_volume(), 1);
  EXPECT_TRUE(audio().log().empty());
  EXPECT_TRUE(audio().take_new_effects().empty());
}

TEST_F(audio_test, WithoutABackendEverythingIsOnlyLogged) {
  audio().set_backend(nullptr);
  audio().play_background_music("ho_bgm.mp3", true);
  audio().play_effect("find.mp3");
  audio().pause_all_effects();
  audio().resume_all_effects();
  audio().stop_background_music();
  // Five calls after the backend was detached, five entries: logging does not depend on a device.
  EXPECT_EQ(audio().log().size(), 5u);
  EXPECT_EQ(audio().music_file(), "ho_bgm.mp3");
  EXPECT_TRUE(backend.calls.empty());
}

// Effects the game never stops are forgotten once over, so a long run keeps as
// many as one stretch of play does: headless, a one-shot is over after a fixed
// time of playing, longer than any sound the game plays; a loop plays until stopped.
TEST_F(audio_test, OneShotEffectsAreForgottenOnceOverSoADayOfPlayKeepsTheSamePeak) {
  // Without a backend nobody reports an end, so the engine has to go by the time an effect has
  // played.
  audio().set_backend(nullptr);
  const unsigned loop = audio().play_effect("serchingSound.mp3", true);
  std::size_t first_hour_peak = 0, peak = 0;
  // 3600 seconds at 60 frames. The loop below runs 24 of these hours, 5,184,000 frames with a
  // sound every 90th, which is 57,600 sounds.
  constexpr int frames_per_hour = 3600 * 60;
  for (int frame = 0; frame < 24 * frames_per_hour; ++frame) {
    // A sound every 1.5 s, as a busy screen plays them.
    if (frame % 90 == 0) audio().play_effect("ui_button.mp3");
    engine::director::instance().step_frame();
    peak = std::max(peak, audio().effects_kept());
    if (frame == frames_per_hour) first_hour_peak = peak;
  }
  // The number kept has to level off within the first hour; effects that were never forgotten
  // would raise the peak right up to the last frame.
  EXPECT_EQ(peak, first_hour_peak);
  EXPECT_LT(peak, 1000u);
  // The loop is still known: stopping it reaches the log by its file.
  audio().stop_effect(loop);
  // stop_effect() is given just an id, so the file name in the log has to come from the engine's
  // own record of the loop.
  EXPECT_EQ(audio().log().back().file, "serchingSound.mp3");
}

TEST_F(audio_test, AnEffectIsForgottenWhenTheMixerSaysItHasEnded) {
  const unsigned ended = audio().play_effect("ui_button.mp3");
  const unsigned ended_loop = audio().play_effect("missing_loop.mp3", true);
  const unsigned playing = audio().play_effect("cse_dialog1.mp3");
  // The mixer's word counts for a loop as well, although a loop never runs out by time.
  backend.ended = {ended, ended_loop};
  // Ended effects are dropped as frames go by, so one step is needed before the engine is asked
  // again.
  kit::step_frames(1);
  const unsigned later = audio().play_effect("ui_popup.mp3");
  backend.calls.clear();
  // Used as a probe: pausing everything lists exactly the effects the engine still knows and holds
  // to be playing.
  audio().pause_all_effects();
  const auto s = [](unsigned id) { return "pause_effect " + std::to_string(id); };
  EXPECT_EQ(backend.calls, (strings{s(playing), s(later)}));
}

// A paused effect is not over, however long it stays paused; its time of playing
// goes on from where it stood once it is resumed.
TEST_F(audio_test, APausedOneShotIsKeptWhilePausedAndOverOnceItHasPlayedItsTime) {
  const double over = audio_engine::longest_effect;
  const unsigned id = audio().play_effect("cse_dialog1.mp3");
  kit::step_seconds(over / 2);
  audio().pause_all_effects();
  // By now 2.5 times the limit has passed since the start, but just half of it was spent playing,
  // so the effect has to be still known.
  kit::step_seconds(over * 2);
  const unsigned button = audio().play_effect("ui_button.mp3");
  backend.calls.clear();
  audio().resume_all_effects();
  EXPECT_EQ(backend.calls, (strings{"resume_effect " + std::to_string(id)}));

  // The first effect has now played one second more than its limit and is forgotten, although the
  // backend reported no end. The button sound, started during the pause, has had just over / 2 + 1
  // seconds and stays.
  kit::step_seconds(over / 2 + 1);
  const unsigned popup = audio().play_effect("ui_popup.mp3");
  backend.calls.clear();
  audio().pause_all_effects();
  const auto s = [](unsigned n) { return "pause_effect " + std::to_string(n); };
  // The first id is absent, which shows that its time went on from the half already played and did
  // not start again at the resume.
  EXPECT_EQ(backend.calls, (strings{s(button), s(popup)}));
}

}  // namespace
