#include "engine/platform/engine.h"

#include <cstdio>
#include <cstdlib>

namespace stage {
namespace {
Engine* current = nullptr;

// Stands in until the host installs its audio: every effect gets a fresh id and nothing sounds.
class InertAudio : public AudioEngine {
 public:
  void playMusic(std::string_view, bool) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float volume) override { music_ = volume; }
  float musicVolume() const override { return music_; }
  EffectId playEffect(std::string_view, bool, float, float, float) override { return ++lastId_; }
  void stopEffect(EffectId) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void setEffectsVolume(float volume) override { effects_ = volume; }
  float effectsVolume() const override { return effects_; }

 private:
  float music_ = 1, effects_ = 1;
  EffectId lastId_ = 0;
};

// Stands in until the host installs its ad bridge.
class InertAds : public AdBridge {
 public:
  void callVoid(std::string_view) override {}
  void callVoidInt(std::string_view, int) override {}
  std::optional<std::string> callString(std::string_view) override { return std::nullopt; }
};
}  // namespace

Engine::Installation::Installation(Engine* e) : engine(e), previous(current) { current = e; }

Engine::Installation::~Installation() {
  if (current == engine) current = previous;
}

Engine::Engine(Size screenSize)
    : installation_(this),
      textures_(files_),
      inertAudio_(std::make_unique<InertAudio>()),
      inertAds_(std::make_unique<InertAds>()),
      director_(screenSize) {}

Engine::~Engine() = default;

AudioEngine& Engine::audio() { return audio_ ? *audio_ : *inertAudio_; }

AdBridge& Engine::ads() { return ads_ ? *ads_ : *inertAds_; }

Engine& currentEngine() {
  if (!current) {
    std::fprintf(stderr, "stage: no engine context exists (create a host first)\n");
    std::abort();
  }
  return *current;
}

bool hasCurrentEngine() { return current != nullptr; }

}  // namespace stage
