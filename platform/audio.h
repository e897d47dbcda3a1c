// The audio engine: one background music track and sound effects.
//
// Headless it makes no sound and logs every call with the virtual time, for tests
// and dumps; a host may add a backend that plays the files. The log keeps only what
// the next take has still to hand over, and at most the last log_limit calls, so a
// long run does not grow with it. Nor do the effects the game never stops: one is
// forgotten once it is over, when the backend says it has ended or, for a one-shot,
// once it has played for longest_effect seconds of virtual time. A paused or stopped
// track does not count as playing. The effects volume keeps what was set (the game
// sets 1.2); a backend clamps it to 1 only when it makes sound.
//
// The log's times come from a clock that the engine's context gives it (the main
// loop's virtual seconds); without one every call is logged at 0.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a host plugs in to make real sound; every call also goes to the log.
struct audio_backend {
  virtual ~audio_backend() = default;
  virtual void play_music(const std::string& file, bool loop) = 0;
  virtual void stop_music() = 0;
  virtual void pause_music() = 0;
  virtual void resume_music() = 0;
  virtual void set_music_volume(float v) = 0;
  virtual void play_effect(unsigned id, const std::string& file, bool loop, float gain) = 0;
  virtual void stop_effect(unsigned id) = 0;
  virtual void pause_effect(unsigned id) = 0;
  virtual void resume_effect(unsigned id) = 0;
  virtual void set_effects_volume(float v) = 0;
  // Whether a started effect has come to its end or never sounded; one that cannot
  // tell answers false and leaves it to the engine's own rule.
  virtual bool effect_ended(unsigned /*id*/) { return false; }
};

class audio_engine {
 public:
  using clock = std::function<double()>;

  explicit audio_engine(clock now = {});
  static audio_engine& instance();  // the current context's
  void reset();                     // silence, default volumes (1, 1), empty log (tests)
  void set_backend(audio_backend* backend);

  // --- music ---
  void play_background_music(std::string_view file, bool loop = false);
  // release_data is kept for the callers' sake; the data stays loaded either way.
  void stop_background_music(bool release_data = false);
  void pause_background_music();
  void resume_background_music();
  bool is_background_music_playing() const;
  const std::string& music_file() const { return music_; }  // empty when none
  float music_volume() const { return music_volume_; }
  void set_music_volume(float v);

  // --- effects ---
  unsigned play_effect(std::string_view file, bool loop = false, float pitch = 1, float pan = 0,
                       float gain = 1);
  void stop_effect(unsigned id);
  void pause_effect(unsigned id);
  void resume_effect(unsigned id);
  void stop_all_effects();
  void pause_all_effects();
  void resume_all_effects();  // only what pause_all_effects paused
  void preload_effect(std::string_view file);
  float effects_volume() const { return effects_volume_; }
  void set_effects_volume(float v);
  // Longer than any sound the game plays as an effect: a one-shot that has played
  // this long is over.
  static constexpr double longest_effect = 600;
  // The effects still known: playing, paused, or not yet over (tests).
  std::size_t effects_kept() const { return effects_.size(); }

  // --- log ---
  static constexpr std::size_t log_limit = 10000;
  struct entry {
    double t;          // virtual seconds, from the clock
    std::string call;  // "play_effect", "stop_all_effects", "play_music", ...
    std::string file;  // empty when the call has none
    bool loop = false;
    unsigned id = 0;
    float value = 0;           // gain or volume, where the call has one
    float pitch = 0, pan = 0;  // play_effect only
  };
  // The calls since the last take, the newest log_limit of them.
  const std::deque<entry>& log() const { return log_; }
  // The effects started since the last call, in order (for dumps); empties the log.
  std::vector<entry> take_new_effects();
  // Files of every play_effect in the log, in order.
  std::vector<std::string> effects_played() const;

 private:
  struct effect {
    unsigned id;
    std::string file;
    bool loop;
    enum { playing, paused, paused_by_all, stopped } state;
    double played = 0;  // seconds played before the last pause
    double since = 0;   // when it last started or resumed playing
  };
  void record(entry e);
  // Forgets the effects that are over.
  void forget_ended();
  // The effect with this id, or null once it has been stopped.
  effect* find_effect(unsigned id);
  // Virtual seconds from the clock (0 without one), by which the log and an
  // effect's time of playing are counted.
  double now() const { return now_ ? now_() : 0; }
  clock now_;
  audio_backend* backend_ = nullptr;
  std::string music_;
  enum { none, playing, paused, stopped } music_state_ = none;
  float music_volume_ = 1, effects_volume_ = 1;
  unsigned next_id_ = 1;
  std::vector<effect> effects_;
  double swept_at_ = -1;  // when the ended effects were last forgotten
  std::deque<entry> log_;
};

}  // namespace platform
