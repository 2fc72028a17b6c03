#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/effect_id_source.h"
#include "engine/platform/file_utils.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace stage {

// Plays effects and music through SDL_mixer, reading the files through the asset search folders.
// MP3 and WAV are told apart by content. SDL_mixer cannot change pitch, so pitch is ignored.
class SdlAudio final : public AudioEngine {
 public:
  // Mixer channels: room for several overlapping effects plus long loops.
  static constexpr int kChannels = 32;

  // Where the mix goes: the sound card, or SDL's dummy device (to decode files where there is none).
  enum class Output { Device, Dummy };

  // Opens the audio device; when that fails every call is silent (one warning line).
  explicit SdlAudio(const FileUtils& files, Output output = Output::Device);
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  // True when the device opened.
  bool isOpen() const { return open_; }
  // Why a sound file's bytes would not play (decoded as music streams it, or whole as an effect is),
  // or "" when they would.
  std::string decodeProblem(const std::vector<uint8_t>& bytes, bool asMusic) const;

  void playMusic(std::string_view file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }

  EffectId playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

 private:
  // What a channel last started; its id is stale once the channel has stopped.
  struct ChannelState {
    EffectId id = 0;
    float gain = 1;
  };

  // The decoded effect, or null when missing or corrupt (warned about once).
  Mix_Chunk* chunkFor(const std::string& name);
  // The file's bytes, or nullopt after a warning naming it.
  std::optional<std::vector<uint8_t>> readSound(const std::string& name);
  void warnOnce(const std::string& name, const std::string& problem);
  void applyChannelVolume(int channel);
  void releaseMusic();

  const FileUtils& files_;
  bool open_ = false;
  EffectIdSource ids_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  std::vector<ChannelState> channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> warned_;
  // The playing track and the bytes it streams from (they must outlive it).
  _Mix_Music* music_ = nullptr;
  std::vector<uint8_t> musicBytes_;
};

}  // namespace stage
