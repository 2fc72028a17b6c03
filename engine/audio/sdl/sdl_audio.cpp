/*
 * Plays music and effects through SDL_mixer. Effects are decoded once and cached by name, then
 * played on a fixed set of channels that remember the effect id and gain last put on them. Music
 * is one track at a time, read from bytes this object holds. If the device cannot be opened, open_
 * stays false: playback calls do nothing, yet volumes are still stored and effects still get ids.
 */
#include "engine/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stage {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;

// Maps 0..1 to SDL_mixer's integer scale, whose maximum is 128: 0.5 gives 64.
int mixerVolume(float fraction) {
  return int(std::lround(std::clamp(fraction, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Full volume on the side the sound is panned to, the other side fading out.
void applyPan(int channel, float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // Pan 0.5 gives left 128 and right 255; pan 0 leaves both at 255.
  const auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
  const auto right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
}

}  // namespace

SdlAudio::SdlAudio(const FileUtils& files, Output output) : files_(files), channels_(kChannels) {
  // SDL picks its driver when the audio subsystem starts, so the hint has to come first.
  if (output == Output::Dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "warning: no audio device (%s); sound is off\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
    std::fprintf(stderr, "warning: cannot open audio (%s); sound is off\n", Mix_GetError());
    // Undo the steps that succeeded, since the destructor does nothing while open_ is false.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Playback stops before the chunks are freed, and both come before the mixer closes. Here -1
  // means every channel.
  Mix_HaltChannel(-1);
  releaseMusic();
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::warnOnce(const std::string& name, const std::string& problem) {
  // The insert fails for a name already in the set, so each sound is reported once, whatever the
  // problem.
  if (!warned_.insert(name).second) return;
  std::fprintf(stderr, "warning: sound \"%s\" %s; it plays silently\n", name.c_str(), problem.c_str());
}

std::optional<std::vector<uint8_t>> SdlAudio::readSound(const std::string& name) {
  std::string problem;
  auto bytes = files_.readAsset(name, kMaxSoundFileBytes, &problem);
  if (!bytes) warnOnce(name, problem);
  return bytes;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& name) {
  if (const auto found = chunks_.find(name); found != chunks_.end()) return found->second;
  Mix_Chunk* chunk = nullptr;
  if (const auto bytes = readSound(name)) {
    // Mix_LoadWAV_RW decodes the whole file, so the bytes may go right after.
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    if (!chunk) warnOnce(name, std::string("cannot be decoded (") + Mix_GetError() + ")");
  }
  // A failure is cached too, as null, so a missing or broken file is not read again on every play.
  chunks_.emplace(name, chunk);
  return chunk;
}

// Tries a decode and discards the result; an empty return means it worked. The loaders need an
// open mixer, hence the first check.
std::string SdlAudio::decodeProblem(const std::vector<uint8_t>& bytes, bool asMusic) const {
  if (!open_) return "cannot be decoded without an audio device";
  if (bytes.empty()) return "is empty";
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  bool decoded = false;
  if (asMusic) {
    Mix_Music* music = Mix_LoadMUS_RW(source, 1);
    decoded = music != nullptr;
    if (music) Mix_FreeMusic(music);
  } else {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    decoded = chunk != nullptr;
    if (chunk) Mix_FreeChunk(chunk);
  }
  return decoded ? "" : std::string("cannot be decoded (") + Mix_GetError() + ")";
}

void SdlAudio::releaseMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  // The bytes are cleared only after the track is freed, because the track reads from them.
  music_ = nullptr;
  musicBytes_.clear();
}

void SdlAudio::playMusic(std::string_view file, bool loop) {
  if (!open_) return;
  // The old track ends before the new file is read, so a missing file leaves silence.
  releaseMusic();
  const std::string name(file);
  auto bytes = readSound(name);
  if (!bytes) return;
  // Music is decoded while it plays, so the bytes move into a member that outlives this call.
  musicBytes_ = std::move(*bytes);
  music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size())), 1);
  if (!music_) {
    warnOnce(name, std::string("cannot be decoded (") + Mix_GetError() + ")");
    musicBytes_.clear();
    return;
  }
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  Mix_PlayMusic(music_, loop ? -1 : 0);
}

void SdlAudio::stopMusic() {
  if (open_) releaseMusic();
}

void SdlAudio::pauseMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlAudio::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

EffectId SdlAudio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
  const EffectId id = ids_.next();
  if (!open_) return id;
  Mix_Chunk* chunk = chunkFor(std::string(file));
  if (!chunk) return id;
  // Extra plays: -1 repeats for ever.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return id;  // every channel busy: this one stays silent
  // Replaces the id and gain of the effect that used this channel before. The volume is then set
  // afresh, as a channel keeps its old one.
  channels_[channel] = {id, std::clamp(gain, 0.0f, 1.0f)};
  applyChannelVolume(channel);
  applyPan(channel, pan);
  return id;
}

void SdlAudio::applyChannelVolume(int channel) {
  // The two factors multiply: effects volume 0.5 with gain 0.5 gives 0.25, or 32 of 128.
  Mix_Volume(channel, mixerVolume(effectsVolume_ * channels_[channel].gain));
}

void SdlAudio::stopEffect(EffectId id) {
  if (!open_ || id == 0) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    // A channel keeps its id after its sound ends, so a match counts only while it is playing.
    if (channels_[channel].id == id && Mix_Playing(channel)) {
      Mix_HaltChannel(channel);
      return;
    }
  }
}

void SdlAudio::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!open_) return;
  // Applied channel by channel, so sounds already playing change too and each keeps its own gain.
  for (int channel = 0; channel < kChannels; ++channel) applyChannelVolume(channel);
}

}  // namespace stage
