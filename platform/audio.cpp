/*
 * Tracks the state of one music track and a list of effects, logs each playback request and passes
 * it on to the backend if there is one. The state is kept without a backend too, so the queries
 * answer the same when headless. An effect's id ties together its log entry, its place in the list
 * and the backend's sound. Ended effects are swept out only when another effect starts.
 */
#include "platform/audio.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// What a real device can play: a volume between silence and full.
float audible(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The time is left at 0 here; record stamps it when the entry goes into the log.
audio_engine::entry call(const char* name, std::string file = {}, bool loop = false,
                         unsigned id = 0, float value = 0) {
  return {.t = 0, .call = name, .file = std::move(file), .loop = loop, .id = id, .value = value};
}

}  // namespace

audio_engine::audio_engine(clock now) : now_(std::move(now)) {}

// The backend is told first, while effects_ still holds the ids to stop. Ids then start again at
// 1, so an id from before the reset may later name another effect. The -1 lets the next sweep run
// even at time 0.
void audio_engine::reset() {
  if (backend_) {
    backend_->stop_music();
    for (const effect& e : effects_) backend_->stop_effect(e.id);
  }
  music_.clear();
  music_state_ = none;
  music_volume_ = effects_volume_ = 1;
  next_id_ = 1;
  effects_.clear();
  swept_at_ = -1;
  log_.clear();
}

// The pointer is not owned: the backend must live until another one or null is set. A new backend
// is not told of music or effects already started.
void audio_engine::set_backend(audio_backend* backend) { backend_ = backend; }

void audio_engine::record(entry e) {
  e.t = now();
  if (log_.size() == log_limit) log_.pop_front();
  log_.push_back(std::move(e));
}

void audio_engine::play_background_music(std::string_view file, bool loop) {
  music_ = std::string(file);
  music_state_ = playing;
  record(call("play_music", music_, loop));
  if (backend_) backend_->play_music(music_, loop);
}

// The file name stays in music_ after a stop. If nothing was ever played the state remains none,
// yet the call is still logged and passed on.
void audio_engine::stop_background_music(bool /*release_data*/) {
  if (music_state_ != none) music_state_ = stopped;
  record(call("stop_music", music_));
  if (backend_) backend_->stop_music();
}

void audio_engine::pause_background_music() {
  if (music_state_ == playing) music_state_ = paused;
  record(call("pause_music", music_));
  if (backend_) backend_->pause_music();
}

void audio_engine::resume_background_music() {
  // Only a paused track comes back; a stopped one stays silent.
  if (music_state_ == paused) music_state_ = playing;
  record(call("resume_music", music_));
  if (backend_) backend_->resume_music();
}

bool audio_engine::is_background_music_playing() const { return music_state_ == playing; }

void audio_engine::set_music_volume(float v) {
  music_volume_ = v;
  record(call("set_music_volume", {}, false, 0, v));
  if (backend_) backend_->set_music_volume(audible(v));
}

unsigned audio_engine::play_effect(std::string_view file, bool loop, float pitch, float pan,
                                   float gain) {
  // Sweeping before the new effect is listed means the backend is not asked about an id it has yet
  // to receive.
  forget_ended();
  const unsigned id = next_id_++;
  effects_.push_back({id, std::string(file), loop, effect::playing, 0, now()});
  entry e = call("play_effect", std::string(file), loop, id, gain);
  e.pitch = pitch;
  e.pan = pan;
  record(std::move(e));
  // Pitch and pan go only into the log; the backend gets the gain.
  if (backend_) backend_->play_effect(id, std::string(file), loop, gain);
  return id;
}

void audio_engine::forget_ended() {
  const double t = now();
  // Once a frame is enough, however many effects a frame starts.
  if (t == swept_at_) return;
  swept_at_ = t;
  std::erase_if(effects_, [&](const effect& e) {
    if (backend_ && backend_->effect_ended(e.id)) return true;
    // Time spent paused does not count. An effect started at 10, paused at 14 and resumed at 30
    // has played 4 + 5 = 9 seconds at 35. A looping effect is not ended by this rule, only by the
    // backend's word or a stop.
    const double played = e.played + (e.state == effect::playing ? t - e.since : 0);
    return !e.loop && played >= longest_effect;
  });
}

audio_engine::effect* audio_engine::find_effect(unsigned id) {
  auto it =
      std::find_if(effects_.begin(), effects_.end(), [id](const effect& e) { return e.id == id; });
  return it == effects_.end() ? nullptr : &*it;
}

void audio_engine::stop_effect(unsigned id) {
  std::string file;
  if (effect* e = find_effect(id)) {
    // The name is copied for the log before the erase, which leaves e invalid. An unknown id is
    // logged with an empty name and still passed to the backend.
    file = e->file;
    // A stopped effect cannot come back, so it is forgotten.
    effects_.erase(effects_.begin() + (e - effects_.data()));
  }
  record(call("stop_effect", file, false, id));
  if (backend_) backend_->stop_effect(id);
}

void audio_engine::pause_effect(unsigned id) {
  std::string file;
  if (effect* e = find_effect(id)) {
    file = e->file;
    // Only a playing effect adds to its played time; doing so for a paused one would count the
    // pause as playing.
    if (e->state == effect::playing) {
      e->state = effect::paused;
      e->played += now() - e->since;
    }
  }
  record(call("pause_effect", file, false, id));
  if (backend_) backend_->pause_effect(id);
}

void audio_engine::resume_effect(unsigned id) {
  std::string file;
  if (effect* e = find_effect(id)) {
    file = e->file;
    // Resuming by id lifts either kind of pause. Setting since to the present keeps the paused
    // stretch out of the played time.
    if (e->state == effect::paused || e->state == effect::paused_by_all) {
      e->state = effect::playing;
      e->since = now();
    }
  }
  record(call("resume_effect", file, false, id));
  if (backend_) backend_->resume_effect(id);
}

void audio_engine::stop_all_effects() {
  record(call("stop_all_effects"));
  if (backend_) {
    // The backend is given a stop for each id, so this has to come before the list is cleared.
    for (const effect& e : effects_) backend_->stop_effect(e.id);
  }
  effects_.clear();
}

void audio_engine::pause_all_effects() {
  record(call("pause_all_effects"));
  for (effect& e : effects_) {
    // Skipping an effect paused by its own id keeps its state as paused, by which
    // resume_all_effects knows to leave it alone.
    if (e.state != effect::playing) continue;
    e.state = effect::paused_by_all;
    e.played += now() - e.since;
    if (backend_) backend_->pause_effect(e.id);
  }
}

void audio_engine::resume_all_effects() {
  record(call("resume_all_effects"));
  // An effect paused on its own stays paused.
  for (effect& e : effects_) {
    if (e.state != effect::paused_by_all) continue;
    e.state = effect::playing;
    e.since = now();
    if (backend_) backend_->resume_effect(e.id);
  }
}

// Preloading is only logged; the backend is not told.
void audio_engine::preload_effect(std::string_view file) {
  record(call("preload_effect", std::string(file)));
}

void audio_engine::set_effects_volume(float v) {
  // Kept as set (the game asks for 1.2); only the sound made is limited.
  effects_volume_ = v;
  record(call("set_effects_volume", {}, false, 0, v));
  if (backend_) backend_->set_effects_volume(audible(v));
}

std::vector<audio_engine::entry> audio_engine::take_new_effects() {
  std::vector<entry> out;
  for (entry& e : log_) {
    if (e.call == "play_effect") out.push_back(std::move(e));
  }
  // Nothing taken is asked for again.
  log_.clear();
  return out;
}

// Copies the names and leaves the log as it is, so repeated calls give the same list until
// something is logged or taken.
std::vector<std::string> audio_engine::effects_played() const {
  std::vector<std::string> out;
  for (const entry& e : log_) {
    if (e.call == "play_effect") out.push_back(e.file);
  }
  return out;
}

}  // namespace platform
