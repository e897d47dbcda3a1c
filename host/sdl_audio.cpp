/*
 * Plays the audio engine's music and effects through SDL2_mixer, one music track at a time beside
 * up to 32 effects. Callers know an effect by its id and the mixer by its channel, so a start
 * records the id against the channel it was given and later calls search for it. Loaded effects
 * stay cached until the destructor, while music is loaded again for each play.
 */
#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/texture_cache.h"

namespace host {

namespace {

constexpr int channels = 32;

// Fractions are cut off: 0.5 gives 64 of the mixer's 128, 0.3 gives 38, and 1.2 is clamped to 128.
int mixer_volume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

std::string asset_path(const std::string& file) {
  return engine::texture_cache::instance().find_asset(file).string();
}

// Whether any sound server or card is there; without one SDL's probing only
// fills the error stream with the sound libraries' complaints.
bool sound_device_likely() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir = run;
    return std::filesystem::exists(dir / "pulse" / "native", ec) ||
           std::filesystem::exists(dir / "pipewire-0", ec);
  }
  return false;
}

}  // namespace

std::unique_ptr<sdl_audio> sdl_audio::open() {
  if (!sound_device_likely()) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // The result is not looked at: without a decoder, files of that format fail to load and stay
  // silent.
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Made only once the device is open, because the destructor closes it.
  std::unique_ptr<sdl_audio> a(new sdl_audio());
  Mix_AllocateChannels(channels);
  a->channel_owner_.assign(channels, 0);
  a->channel_gain_.assign(channels, 1);
  return a;
}

// Playback halts before the music and chunks are freed, since the mixer reads from them while they
// play.
sdl_audio::~sdl_audio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The old track is dropped before the new file is looked up, so a missing file leaves silence, not
// the previous music.
void sdl_audio::play_music(const std::string& file, bool loop) {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  const std::string path = asset_path(file);
  if (path.empty()) return;
  music_ = Mix_LoadMUS(path.c_str());
  if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void sdl_audio::stop_music() { Mix_HaltMusic(); }
void sdl_audio::pause_music() { Mix_PauseMusic(); }
void sdl_audio::resume_music() { Mix_ResumeMusic(); }
void sdl_audio::set_music_volume(float v) { Mix_VolumeMusic(mixer_volume(v)); }

// A failed load is cached as null too, so a missing file is searched for once, however often it is
// played. The map owns the chunks.
Mix_Chunk* sdl_audio::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  const std::string path = asset_path(file);
  Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  chunks_[file] = c;
  return c;
}

// A channel keeps its last id after the sound ends, so Mix_Playing() is needed to rule out stale
// entries. It also counts paused channels, which lets resume_effect() find them.
int sdl_audio::channel_of(unsigned id) const {
  for (int ch = 0; ch < channels; ++ch) {
    if (channel_owner_[ch] == id && Mix_Playing(ch)) return ch;
  }
  return -1;
}

void sdl_audio::play_effect(unsigned id, const std::string& file, bool loop, float gain) {
  Mix_Chunk* c = chunk(file);
  if (!c) return;
  // Here the count is of extra repeats, so 0 plays once; Mix_PlayMusic() takes 1 for that.
  const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  // With no channel free the effect is dropped and its id recorded nowhere, so effect_ended()
  // answers true for it.
  if (ch < 0 || ch >= channels) return;
  channel_owner_[ch] = id;
  channel_gain_[ch] = gain;
  // Volume belongs to the channel and outlives the sound, so each start sets it. A gain of 0.5 at
  // effects volume 0.5 gives 32.
  Mix_Volume(ch, mixer_volume(gain * effects_volume_));
}

void sdl_audio::stop_effect(unsigned id) {
  if (int ch = channel_of(id); ch >= 0) Mix_HaltChannel(ch);
}

void sdl_audio::pause_effect(unsigned id) {
  if (int ch = channel_of(id); ch >= 0) Mix_Pause(ch);
}

void sdl_audio::resume_effect(unsigned id) {
  if (int ch = channel_of(id); ch >= 0) Mix_Resume(ch);
}

void sdl_audio::set_effects_volume(float v) {
  // The game sets 1.2 at times; a speaker cannot go past full.
  effects_volume_ = std::clamp(v, 0.0f, 1.0f);
  for (int ch = 0; ch < channels; ++ch) {
    Mix_Volume(ch, mixer_volume(channel_gain_[ch] * effects_volume_));
  }
}

}  // namespace host
