#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/action/action_manager.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/canvas.h"
#include "engine/scene/display_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/update_scheduler.h"

namespace stage {

// How the design area is fitted to the screen.
enum class ResolutionPolicy {
  ExactFit,  // stretched over the whole screen, each axis by its own factor
};

// Runs the scenes: the frame step (time in, actions, scene switches), input routing and frame drawing.
// Nothing here reads a clock; the host passes each frame's dt.
class Director {
 public:
  explicit Director(Size screenSize);
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;
  ~Director();

  // The window size in points: the design size once it is set, the screen size before.
  Size windowSize() const;
  // The device's surface size (the host sets it, e.g. when the window is resized).
  void setScreenSize(Size size) { screenSize_ = size; }
  Size screenSize() const { return screenSize_; }
  // Fixes the window size to a design size, fitted to the screen by `policy`.
  void setDesignResolution(float width, float height, ResolutionPolicy policy);
  bool hasDesignResolution() const { return designSize_.width > 0; }
  // The frame time the host aims for.
  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double frameInterval() const { return frameInterval_; }
  // Whether the host shows frame statistics.
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool displayStats() const { return displayStats_; }

  // Shows the first scene at once.
  void runWithScene(const RefPtr<Scene>& scene);
  // Replaces the running scene at the start of the next frame; the last request in a frame wins.
  void replaceScene(const RefPtr<Scene>& scene);
  // The same through a fade of `seconds`: the old scene fades to black for half of it, then the new one
  // fades in. Touches and keys are dropped during the fade.
  void replaceScene(const RefPtr<Scene>& scene, double seconds);
  // The scene that is showing; during a fade, the incoming one.
  Scene* runningScene() const { return running_.get(); }
  // The scene being faded out, or null.
  Scene* outgoingScene() const { return outgoing_.get(); }
  bool inTransition() const { return fadeDuration_ > 0; }
  // Called each time a scene has gone for good (replaced, faded out or ended), once what only it held
  // can be freed.
  void setSceneLeftHook(std::function<void()> hook) { sceneLeftHook_ = std::move(hook); }

  // Stops actions and frame updates until resume().
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Ends the app; takes effect at the start of the next frame and wins over any replacement.
  void end() { endRequested_ = true; }
  bool isEnded() const { return endRequested_; }

  // One frame: pending scene switch, then (unless paused) actions and updates by dt.
  void mainLoop(double dt);
  // Seconds of frames so far (paused frames count too).
  double time() const { return time_; }
  // Draws the current frame (with the fade, if any) into `canvas`, all of it.
  void drawScene(Canvas& canvas);
  // Brings a window-sized canvas the director keeps up to the current frame and returns it. Only where
  // the frame differs from the one drawn last is drawn again; when nothing changed, nothing is drawn.
  const Canvas& renderFrame();

  // Input in design units of the window, routed to the running scene; dropped during a fade.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  // Ends the finger that is down where it is (the app left the foreground); during a fade it just ends.
  void interruptTouch();
  void keyReleased(KeyCode key);

  // The parts the frame step drives: actions, per-frame updates and input listeners.
  ActionManager& actionManager() { return actions_; }
  UpdateScheduler& updateScheduler() { return updates_; }
  EventDispatcher& eventDispatcher() { return events_; }

 private:
  // False during a fade and once the app ends.
  bool takesInput() const;
  void applyPendingSwitch();
  void finishTransition();
  void show(const RefPtr<Scene>& scene);
  // Takes a scene off for good and frees what the last frame kept of it.
  void leave(RefPtr<Scene> scene);
  // Draws the frame over what `canvas` holds: the scene showing and the fade's veil.
  void drawContent(Canvas& canvas);

  // Declared first so that they outlive the scenes.
  ActionManager actions_;
  UpdateScheduler updates_;
  EventDispatcher events_;

  Size screenSize_;
  Size designSize_;
  double frameInterval_ = 1.0 / 60;
  bool displayStats_ = false;
  double time_ = 0;
  bool paused_ = false;
  bool endRequested_ = false;
  bool ended_ = false;

  RefPtr<Scene> running_;
  RefPtr<Scene> outgoing_;
  RefPtr<Scene> pending_;
  double pendingFade_ = 0;
  double fadeDuration_ = 0;
  double fadeElapsed_ = 0;
  std::unique_ptr<Canvas> frame_;
  // What frame_ shows; empty when it shows nothing yet.
  std::optional<DisplayList> shown_;
  std::function<void()> sceneLeftHook_;
};

}  // namespace stage
