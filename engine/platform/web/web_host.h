#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/vec2.h"
#include "engine/platform/desktop/frame_clock.h"
#include "engine/platform/desktop/stats_overlay.h"
#include "engine/platform/engine.h"
#include "engine/platform/foreground_state.h"
#include "engine/platform/host.h"
#include "engine/platform/web/web_ad_bridge.h"

namespace stage {

class SdlAudio;

// The browser platform: the director's finished frame shown in the page's canvas, which the page
// stretches over the whole window; the mouse and touches as one finger; Escape and the browser's back
// gesture as the back key; a hidden tab as the background; SDL_mixer audio through Web Audio, which the
// browser lets start at the first touch; ad calls on the console and in the page's `sprinkle.ads`.
class WebHost final : public Host {
 public:
  WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;
  ~WebHost() override;

  // The engine context this host owns, and its director.
  Engine& engine() { return *engine_; }
  Director& director() { return engine_->director(); }

  // The canvas's size on the page in CSS pixels (the browser window's, as the page lays it out).
  Size screenSize() const override;
  bool hasSurface() const override { return surface_; }
  // Names the page after the app and starts listening to the canvas, the keys, the tab's visibility
  // and the history's back step.
  void createSurface(std::string_view title) override;
  // Launches the app and hands its frames to the browser's animation loop; returns only if the app
  // refused to start (1). The loop stops once the app ends.
  int run(Application& app) override;

  // A point in canvas CSS pixels (origin top-left) in design units of the window (origin bottom-left).
  Vec2 toDesign(double x, double y) const;

  // What the page's input and lifecycle events become; public for the event callbacks.
  void fingerDown(int id, Vec2 location);
  void fingerMoved(int id, Vec2 location);
  void fingerUp(int id, Vec2 location);
  void fingerCancelled(int id);
  void backKey();
  void otherKey();
  void enterBackground();
  void enterForeground();
  void screenResized();

 private:
  void frame();
  void present();

  WebAdBridge ads_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlAudio> audio_;
  Application* app_ = nullptr;
  bool surface_ = false;
  FrameClock clock_;
  StatsOverlay stats_;
  std::vector<uint32_t> pixels_;  // the frame as the canvas takes it: bytes R, G, B, A
  int finger_ = -1;               // the id of the finger that is down, -1 for none
  ForegroundState foreground_;
};

}  // namespace stage
