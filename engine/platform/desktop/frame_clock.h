#pragma once

namespace stage {

// Turns wall-clock readings into frame steps for a real-time host: each frame's dt is capped so that a
// stall never runs seconds of game at once, the first frame (and the first after a restart, such as a
// return to the foreground) has dt 0, and frames are paced at a fixed interval.
class FrameClock {
 public:
  // The longest step one frame may take, in seconds.
  static constexpr double kMaxStep = 0.1;

  // The step for a frame that starts at `now` (seconds on any monotonic clock).
  double step(double now);
  // The next step is 0, whatever time has passed (the app was away).
  void restart() { started_ = false; }
  // How long to wait after a frame that started at `now` and ended at `end` so that frames start
  // `interval` apart; a frame that ran late starts the next one at once and does not try to catch up.
  double waitAfterFrame(double now, double end, double interval);

 private:
  bool started_ = false;
  double last_ = 0;
};

}  // namespace stage
