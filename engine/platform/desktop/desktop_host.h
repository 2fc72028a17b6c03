#pragma once

#include <memory>
#include <string_view>

#include "engine/base/vec2.h"
#include "engine/platform/desktop/frame_clock.h"
#include "engine/platform/desktop/stats_overlay.h"
#include "engine/platform/engine.h"
#include "engine/platform/foreground_state.h"
#include "engine/platform/host.h"
#include "engine/platform/log/log_ad_bridge.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace stage {

class SdlAudio;

// The desktop platform: an SDL2 window showing the director's finished frame stretched over it, the
// mouse as one finger, Escape and Backspace as the back key, focus and minimizing as background and
// foreground, SDL_mixer audio and a logging ad bridge.
class DesktopHost final : public Host {
 public:
  struct Options {
    Size screen{1024, 768};  // the window's first size; ignored when fullscreen
    bool fullscreen = false;
  };

  explicit DesktopHost(const Options& options);
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;
  ~DesktopHost() override;

  // The engine context this host owns, and its director.
  Engine& engine() { return *engine_; }
  Director& director() { return engine_->director(); }

  // The window's size once it exists, before that the size it will have.
  Size screenSize() const override;
  bool hasSurface() const override { return window_ != nullptr; }
  // Opens the resizable window; on failure says why on stderr and leaves the host without a surface.
  void createSurface(std::string_view title) override;
  // Launches the app, then runs frames in real time until the window closes or the app ends. Returns 0,
  // or 1 when the app refused to start or no window could be opened.
  int run(Application& app) override;

  // The pieces of run(), for callers with their own clock.
  // Launches the app (context attributes, then launch finished); false when it refused to start.
  bool launch(Application& app);
  // One frame starting at wall-clock time `now` (seconds): handles the queued events, advances the
  // engine by the frame's step and shows the frame. False once the window has closed or the app ended.
  bool runFrame(double now);
  // Seconds to wait after a frame that started at `now` before the next one starts.
  double waitAfterFrame(double now);

  // True between losing the focus (or minimizing) and getting it back.
  bool inBackground() const { return foreground_.inBackground(); }
  // A point in window pixels (origin top-left) in design units of the window (origin bottom-left).
  Vec2 toDesign(int x, int y) const;
  // The window and its renderer, null until createSurface() succeeds.
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void enterBackground();
  void enterForeground();
  void present();

  Options options_;
  bool videoReady_ = false;
  LogAdBridge ads_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlAudio> audio_;
  Application* app_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  FrameClock clock_;
  StatsOverlay stats_;
  bool fingerDown_ = false;
  ForegroundState foreground_;
  bool quit_ = false;
};

}  // namespace stage
