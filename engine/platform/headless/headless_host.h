#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/random.h"
#include "engine/platform/application.h"
#include "engine/platform/engine.h"
#include "engine/platform/foreground_state.h"
#include "engine/platform/host.h"

namespace stage {

// A host without a window under a virtual clock: the caller advances frames, injects touches and keys
// in design units of the window, and reads the drawn frame.
class HeadlessHost : public Host {
 public:
  // A device screen of the given size (points).
  explicit HeadlessHost(Size screen = {1024, 768});
  ~HeadlessHost() override;

  Engine& engine() { return *engine_; }
  Director& director() { return engine_->director(); }

  Size screenSize() const override { return screen_; }
  bool hasSurface() const override { return surface_; }
  void createSurface(std::string_view title) override;
  // Launches the app; frames are then driven by the caller. Returns 0, or 1 when launching failed.
  int run(Application& app) override;
  // Launches the app (context attributes, then launch finished); false when it refused to start.
  bool launch(Application& app);

  // Advances `frames` frames of `dt` seconds each.
  void advanceFrames(int frames, double dt = 1.0 / 60);
  // Advances round(seconds / dt) frames of dt.
  void advance(double seconds, double dt = 1.0 / 60);
  double time() const { return engine_->director().time(); }

  // One finger, in design units of the window; dropped while in the background.
  void touchDown(Vec2 location);
  void touchMove(Vec2 location);
  void touchUp(Vec2 location);
  // A down and an up at the same point with no time between.
  void tap(Vec2 location);
  // A key release; dropped while in the background.
  void keyRelease(KeyCode key);

  // The app leaves or returns to the foreground (calls the Application's hooks).
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return foreground_.inBackground(); }

  // Draws the frame as it stands and returns it.
  const Canvas& drawFrame();
  // Draws the frame and writes it as a PNG; false with a message when it cannot be written.
  bool writeFrame(const std::string& path);
  // Makes random32() repeatable from `seed` (until this host goes).
  void setRandomSeed(uint64_t seed);

 private:
  Size screen_;
  std::unique_ptr<Engine> engine_;
  Application* app_ = nullptr;
  bool surface_ = false;
  ForegroundState foreground_;
  bool seeded_ = false;
};

}  // namespace stage
