/*
 * Builds the context that ties files, pictures, sound, ads and the director together, and tracks
 * which context is current. Constructing an engine makes it current and remembers the one before,
 * which returns when the current engine is destroyed.
 */
#include "engine/platform/engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/null/null_audio.h"

namespace stage {
namespace {
Engine* current = nullptr;

// The same for every run, so that runs under a virtual clock repeat.
constexpr uint64_t kParticleSeed = 0x5eed;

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
      particleRandom_(kParticleSeed),
      inertAudio_(std::make_unique<NullAudio>()),
      inertAds_(std::make_unique<InertAds>()),
      director_(screenSize) {
  // The director calls this after releasing a departed scene, so pictures that only it held count
  // as unused by then.
  director_.setSceneLeftHook([this] { textures_.dropUnused(); });
}

Engine::~Engine() = default;

// Callers get a usable engine at any time; setting a null pointer brings the silent one back.
AudioEngine& Engine::audio() { return audio_ ? *audio_ : *inertAudio_; }

AdBridge& Engine::ads() { return ads_ ? *ads_ : *inertAds_; }

void Engine::warnOnce(const std::string& message) {
  // Messages are told apart by their whole text, and insert() reports true only for a new one.
  if (warned_.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

Engine& currentEngine() {
  if (!current) {
    std::fprintf(stderr, "stage: no engine context exists (create a host first)\n");
    std::abort();
  }
  return *current;
}

bool hasCurrentEngine() { return current != nullptr; }

}  // namespace stage
