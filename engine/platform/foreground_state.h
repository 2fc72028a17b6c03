#pragma once

namespace stage {

class Application;
class Director;

// Whether the app is in the foreground, and the steps every host takes when that changes.
class ForegroundState {
 public:
  bool inBackground() const { return background_; }
  // Ends a finger still down where it is (buttons are cancelled, other listeners get an end) and
  // tells the app it has left; false, doing nothing, when it is already in the background.
  bool enterBackground(Director& director, Application* app);
  // Tells the app it is back; false, doing nothing, when it is already in the foreground.
  bool enterForeground(Application* app);

 private:
  bool background_ = false;
};

}  // namespace stage
