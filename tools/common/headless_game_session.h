#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/recording/recording_audio.h"
#include "engine/platform/headless/headless_host.h"
#include "engine/platform/recording/recording_ad_bridge.h"
#include "game/app/game_app.h"
#include "tools/common/program_options.h"

namespace tools {

// The whole game under a virtual clock: a headless host with a device screen, a seeded random source,
// recording audio and ads, an asset pack, and a GameApp launched on it from a fresh start.
class HeadlessGameSession {
 public:
  struct Options {
    stage::Size screen{1024, 768};
    uint64_t seed = 1;
    std::string assetRoot = defaultAssetRoot();
  };
  explicit HeadlessGameSession(const Options& options);
  ~HeadlessGameSession();

  // False when the game refused to launch.
  bool launched() const { return launched_; }
  // The host that drives frames, touches and keys.
  stage::HeadlessHost& host() { return host_; }
  const stage::HeadlessHost& host() const { return host_; }
  // Every audio call and every ad call the game has made.
  stage::RecordingAudio& audio() { return audio_; }
  stage::RecordingAdBridge& ads() { return ads_; }

 private:
  // The logs outlive the host, whose scenes may still make calls while they go.
  stage::RecordingAudio audio_;
  stage::RecordingAdBridge ads_;
  stage::HeadlessHost host_;
  std::unique_ptr<game::GameApp> app_;
  bool launched_ = false;
};

}  // namespace tools
