#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/layer.h"
#include "tools/common/headless_game_session.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {

using tools::gameClassOf;
using tools::pictureOf;

// The whole game under a virtual clock (a headless game session), driven as a child would and read as
// a player or the platform would.
class GameFixture {
 public:
  using Options = tools::HeadlessGameSession::Options;
  GameFixture() : GameFixture(Options{}) {}
  explicit GameFixture(const Options& options);
  ~GameFixture();

  stage::HeadlessHost& host() { return session_.host(); }
  const stage::HeadlessHost& host() const { return session_.host(); }
  stage::Director& director() { return host().director(); }

  // From the main screen, opens the level map as a child would (Play); returns once it shows.
  void openLevelMap();
  // From the main screen, opens activity `level` (1 to 8) as a child would: Play, then the level's button
  // on the map; returns once the activity has run its first frame.
  void openActivity(int level);
  // From the main screen, opens the level map, then a stand-in activity in place of level `level` (no
  // level's button leads to it): the overlay without any real activity; returns after its first frame.
  void openStandIn(int level);

  // Frames of 1/60 s: round(60 s) of them.
  void advance(double seconds) { host().advance(seconds); }
  void frames(int count) { host().advanceFrames(count); }
  double time() const { return host().time(); }

  // One finger in design units of the window.
  void down(stage::Vec2 p) { host().touchDown(p); }
  void move(stage::Vec2 p) { host().touchMove(p); }
  void up(stage::Vec2 p) { host().touchUp(p); }
  void tap(stage::Vec2 p) { host().tap(p); }
  // Down at `from`, `steps` evenly spaced moves ending at `to` with a frame before each, then up.
  void drag(stage::Vec2 from, stage::Vec2 to, int steps);
  // A point of the running screen layer's own coordinates, where it shows in the window.
  stage::Vec2 layerToWindow(stage::Vec2 layerPoint);
  // Taps a point given in the running screen layer's coordinates.
  void tapLayer(stage::Vec2 layerPoint) { tap(layerToWindow(layerPoint)); }
  // Taps the centre of a node's box as it shows in the window.
  void tapNode(const stage::Node& node);
  void back() { host().keyRelease(stage::KeyCode::Back); }
  void otherKey() { host().keyRelease(stage::KeyCode::Other); }
  void background() { host().enterBackground(); }
  void foreground() { host().enterForeground(); }

  stage::RecordingAudio& audio() { return session_.audio(); }
  stage::RecordingAdBridge& ads() { return session_.ads(); }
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

  tools::HeadlessGameSession session_;
};

template <class T>
T* GameFixture::findFirst() {
  for (stage::Node* node : allNodes()) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
  }
  return nullptr;
}

}  // namespace game::testing
