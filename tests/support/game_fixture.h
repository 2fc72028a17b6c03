#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "engine/platform/headless/headless_host.h"
#include "engine/platform/recording/recording_ad_bridge.h"
#include "engine/scene/layer.h"
#include "game/app/game_app.h"

namespace game::testing {

// The picture a node was made from: a sprite's or button's picture, a progress bar's sprite's picture,
// a particle emitter's description; "" for other nodes.
std::string pictureOf(const stage::Node& node);
// The game class of a node made by a game class ("MainScreen", "CommonClass", ...), or "" for an
// engine node.
std::string gameClassOf(const stage::Node& node);

// The whole game under a virtual clock: a headless host with a device screen, a seeded random source,
// recording audio and ads, the placeholder asset pack, and a GameApp launched on it from a fresh start.
class GameFixture {
 public:
  struct Options {
    stage::Size screen{1024, 768};
    uint64_t seed = 1;
    std::string assetRoot;  // "" for the placeholder pack
  };
  GameFixture() : GameFixture(Options{}) {}
  explicit GameFixture(const Options& options);
  ~GameFixture();

  stage::HeadlessHost& host() { return host_; }
  stage::Director& director() { return host_.director(); }

  // From the main screen, opens activity `level` (1 to 8) as a child would: Play, then the level's button
  // on the map; returns once the activity has run its first frame.
  void openActivity(int level);

  // Frames of 1/60 s: round(60 s) of them.
  void advance(double seconds) { host_.advance(seconds); }
  void frames(int count) { host_.advanceFrames(count); }
  double time() const { return host_.time(); }

  // One finger in design units of the window.
  void down(stage::Vec2 p) { host_.touchDown(p); }
  void move(stage::Vec2 p) { host_.touchMove(p); }
  void up(stage::Vec2 p) { host_.touchUp(p); }
  void tap(stage::Vec2 p) { host_.tap(p); }
  // Down at `from`, `steps` evenly spaced moves ending at `to` with a frame before each, then up.
  void drag(stage::Vec2 from, stage::Vec2 to, int steps);
  // A point of the running screen layer's own coordinates, where it shows in the window.
  stage::Vec2 layerToWindow(stage::Vec2 layerPoint);
  // Taps a point given in the running screen layer's coordinates.
  void tapLayer(stage::Vec2 layerPoint) { tap(layerToWindow(layerPoint)); }
  // Taps the centre of a node's box as it shows in the window.
  void tapNode(const stage::Node& node);
  void back() { host_.keyRelease(stage::KeyCode::Back); }
  void otherKey() { host_.keyRelease(stage::KeyCode::Other); }
  void background() { host_.enterBackground(); }
  void foreground() { host_.enterForeground(); }

  stage::RecordingAudio& audio() { return audio_; }
  stage::RecordingAdBridge& ads() { return ads_; }
  // Names of the effects played since the last call, in order.
  std::vector<std::string> takeEffects();
  // Names of the Java methods called since the last call, in order.
  std::vector<std::string> takeAdMethods();

  // The layer of the running scene (during a fade, of the incoming one), or null.
  stage::Layer* layer();
  // The game class of that layer ("MainScreen", "Loading", ...), "" when there is none.
  std::string sceneName();
  // Every node of the running scene made from `picture`, in drawing order.
  std::vector<stage::Node*> find(std::string_view picture);
  // The only such node; fails the test and returns null when there is not exactly one.
  stage::Node* findOne(std::string_view picture);
  // The first node of a type in the running scene, in drawing order, or null.
  template <class T>
  T* findFirst();

  // The frame as drawn now: pixel (x, y) in design units, origin bottom-left.
  stage::Color4B pixel(int x, int y);

 private:
  std::vector<stage::Node*> allNodes();

  // The recorders outlive the host, whose engine points at them until it goes.
  stage::RecordingAudio audio_;
  stage::RecordingAdBridge ads_;
  stage::HeadlessHost host_;
  std::unique_ptr<GameApp> app_;
};

template <class T>
T* GameFixture::findFirst() {
  for (stage::Node* node : allNodes()) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
  }
  return nullptr;
}

}  // namespace game::testing
