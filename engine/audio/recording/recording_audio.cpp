/*
 * Logs each audio command with a timestamp and then passes it to the next engine if there is one.
 * Without a next engine it answers for itself, with its own ids and clamped volumes. Volume
 * queries are answered but not logged.
 */
#include "engine/audio/recording/recording_audio.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace stage {
namespace {

// Indexed by the enum's value, so the order must match AudioOp. The assertion below catches a
// wrong count, not a swapped pair.
constexpr const char* kOpNames[] = {
    "effect", "stop",      "stopAll",    "pauseAll",    "resumeAll",   "effectsVolume",
    "music",  "musicStop", "musicPause", "musicResume", "musicVolume",
};
static_assert(std::size(kOpNames) == size_t(AudioOp::MusicVolume) + 1);

}  // namespace

const char* audioOpName(AudioOp op) { return kOpNames[size_t(op)]; }

RecordingAudio::RecordingAudio(Clock clock, AudioEngine* forwardTo)
    : clock_(std::move(clock)), next_(forwardTo) {}

std::vector<AudioCall> RecordingAudio::takeCalls() { return std::exchange(calls_, {}); }

// The reference holds only until the next record, because growing calls_ may move its elements.
// Callers fill in their fields at once.
AudioCall& RecordingAudio::record(AudioOp op) {
  AudioCall& call = calls_.emplace_back();
  // An empty clock stamps 0 instead of throwing.
  call.t = clock_ ? clock_() : 0.0;
  call.op = op;
  return call;
}

void RecordingAudio::playMusic(std::string_view file, bool loop) {
  AudioCall& call = record(AudioOp::Music);
  call.name = file;
  call.loop = loop;
  if (next_) next_->playMusic(file, loop);
}

void RecordingAudio::stopMusic() {
  record(AudioOp::MusicStop);
  if (next_) next_->stopMusic();
}

void RecordingAudio::pauseMusic() {
  record(AudioOp::MusicPause);
  if (next_) next_->pauseMusic();
}

void RecordingAudio::resumeMusic() {
  record(AudioOp::MusicResume);
  if (next_) next_->resumeMusic();
}

void RecordingAudio::setMusicVolume(float volume) {
  // The log keeps the volume as requested, while the stored copy is clamped: 1.5 is logged as 1.5
  // and kept as 1.
  record(AudioOp::MusicVolume).value = volume;
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (next_) next_->setMusicVolume(volume);
}

float RecordingAudio::musicVolume() const { return next_ ? next_->musicVolume() : musicVolume_; }

EffectId RecordingAudio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
  AudioCall& call = record(AudioOp::Effect);
  call.name = file;
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  // The id comes from the engine that really plays the effect, so a later stopEffect can be
  // forwarded unchanged. The own counter serves only when nothing is behind this one.
  call.id = next_ ? next_->playEffect(file, loop, pitch, pan, gain) : ids_.next();
  return call.id;
}

void RecordingAudio::stopEffect(EffectId id) {
  record(AudioOp::Stop).id = id;
  if (next_) next_->stopEffect(id);
}

void RecordingAudio::stopAllEffects() {
  record(AudioOp::StopAll);
  if (next_) next_->stopAllEffects();
}

void RecordingAudio::pauseAllEffects() {
  record(AudioOp::PauseAll);
  if (next_) next_->pauseAllEffects();
}

void RecordingAudio::resumeAllEffects() {
  record(AudioOp::ResumeAll);
  if (next_) next_->resumeAllEffects();
}

void RecordingAudio::setEffectsVolume(float volume) {
  record(AudioOp::EffectsVolume).value = volume;
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (next_) next_->setEffectsVolume(volume);
}

float RecordingAudio::effectsVolume() const { return next_ ? next_->effectsVolume() : effectsVolume_; }

}  // namespace stage
