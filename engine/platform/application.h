#pragma once

namespace stage {

// The drawing surface the app asks for before it is created.
struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8;
  int depth = 24, stencil = 8;
  int samples = 0;
};

// The app's entry points, called by the host on the main thread.
class Application {
 public:
  virtual ~Application() = default;

  // The surface attributes to request; asked once before the surface exists.
  virtual ContextAttributes contextAttributes() { return {}; }
  // Called once the surface exists; returns false when the app cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  // The app has lost the foreground.
  virtual void applicationDidEnterBackground() = 0;
  // The app is about to return to the foreground.
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace stage
