// The speakers: the audio engine's calls played through SDL2_mixer.
//
// Files are looked up like pictures, under the asset folders; a file that is
// missing or cannot be decoded stays silent. The audio engine keeps the state the
// game sees; this only mirrors it, so sound never changes what the game does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace host {

class sdl_audio : public platform::audio_backend {
 public:
  // Opens the sound device; null when there is none.
  static std::unique_ptr<sdl_audio> open();
  ~sdl_audio() override;

  void play_music(const std::string& file, bool loop) override;
  void stop_music() override;
  void pause_music() override;
  void resume_music() override;
  void set_music_volume(float v) override;
  void play_effect(unsigned id, const std::string& file, bool loop, float gain) override;
  void stop_effect(unsigned id) override;
  void pause_effect(unsigned id) override;
  void resume_effect(unsigned id) override;
  void set_effects_volume(float v) override;
  bool effect_ended(unsigned id) override { return channel_of(id) < 0; }

 private:
  sdl_audio() = default;
  Mix_Chunk* chunk(const std::string& file);
  // The channel still playing effect id, or -1.
  int channel_of(unsigned id) const;
  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;  // null: missing
  std::vector<unsigned> channel_owner_;       // effect id per mixer channel
  std::vector<float> channel_gain_;
  float effects_volume_ = 1;
};

}  // namespace host
