#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/platform/ad_bridge.h"
#include "engine/platform/director.h"
#include "engine/platform/file_utils.h"
#include "engine/render/text_rasterizer.h"
#include "engine/render/texture_cache.h"

namespace stage {

class Host;

// The engine context a host owns: the director, asset lookup and pictures, plus the audio engine and ad
// bridge the host installs. Creating one makes it the current context until it is destroyed.
class Engine {
 public:
  explicit Engine(Size screenSize);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Director& director() { return director_; }
  FileUtils& files() { return files_; }
  TextureCache& textures() { return textures_; }
  // Text pictures for every label, with each font file loaded once.
  TextRasterizer& text() { return text_; }
  // Where particle emitters draw their seeds: apart from random32(), so particles never change the game's
  // own random draws.
  SeededRandom& particleRandom() { return particleRandom_; }
  // Writes `message` on stderr the first time it is asked for, so a missing asset is named once.
  void warnOnce(const std::string& message);
  // The installed audio engine; a silent one until the host installs its own.
  AudioEngine& audio();
  void setAudio(AudioEngine* audio) { audio_ = audio; }
  // The installed ad bridge; one that does nothing until the host installs its own.
  AdBridge& ads();
  void setAds(AdBridge* ads) { ads_ = ads; }
  // The host running this context, or null.
  Host* host() const { return host_; }
  void setHost(Host* host) { host_ = host; }

 private:
  // Makes the engine current for its whole life, members included: scenes torn down by the director
  // can still reach the context.
  struct Installation {
    explicit Installation(Engine* engine);
    ~Installation();
    Engine* engine;
    Engine* previous;
  };

  Installation installation_;
  FileUtils files_;
  TextureCache textures_;
  TextRasterizer text_;
  std::set<std::string> warned_;
  SeededRandom particleRandom_;
  std::unique_ptr<AudioEngine> inertAudio_;
  std::unique_ptr<AdBridge> inertAds_;
  AudioEngine* audio_ = nullptr;
  AdBridge* ads_ = nullptr;
  Host* host_ = nullptr;
  // Last, so that scenes go before the pictures and files they use.
  Director director_;
};

// The current engine context (the most recently created one still alive). Using it with none alive is a
// programming error and aborts with a message.
Engine& currentEngine();
// True while an engine context exists.
bool hasCurrentEngine();

}  // namespace stage
