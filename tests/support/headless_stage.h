#pragma once

#include <string>

#include "engine/platform/headless/headless_host.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace stage::testing {

// An engine under a virtual clock for tests: a headless host whose asset search starts at a folder
// (the placeholder pack unless given), with a scene already running and a seeded random source.
class HeadlessStage {
 public:
  // A 1024 x 768 screen with the design resolution set, and an empty scene holding one empty layer.
  HeadlessStage();
  // The same with a given device screen and asset folder ("" for the placeholder pack).
  HeadlessStage(Size screen, const std::string& assetRoot);

  HeadlessHost& host() { return host_; }
  Engine& engine() { return host_.engine(); }
  Director& director() { return host_.director(); }
  // The scene and layer the constructor ran (a test may replace the scene).
  Scene& scene() { return *scene_; }
  Layer& layer() { return *layer_; }

  // Frames of dt (1/60 s by default).
  void advanceFrames(int frames, double dt = 1.0 / 60) { host_.advanceFrames(frames, dt); }
  // round(seconds / dt) frames of dt.
  void advance(double seconds, double dt = 1.0 / 60) { host_.advance(seconds, dt); }
  double time() const { return host_.time(); }

  // One finger in design units of the window.
  void down(Vec2 p) { host_.touchDown(p); }
  void move(Vec2 p) { host_.touchMove(p); }
  void up(Vec2 p) { host_.touchUp(p); }
  void tap(Vec2 p) { host_.tap(p); }
  // A down at `from`, `steps` moves evenly spaced ending at `to`, then an up at `to`; no time passes.
  void drag(Vec2 from, Vec2 to, int steps);
  // Where a point of `node`'s local space shows in the window.
  static Vec2 windowPoint(const Node& node, Vec2 local) { return node.convertToWorldSpace(local); }

  // The frame as drawn now; pixel (x, y) in design units, origin bottom-left, unpremultiplied.
  Color4B pixel(int x, int y);

 private:
  HeadlessHost host_;
  RefPtr<Scene> scene_;
  RefPtr<Layer> layer_;
};

}  // namespace stage::testing
