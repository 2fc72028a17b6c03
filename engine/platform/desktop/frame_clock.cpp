#include "engine/platform/desktop/frame_clock.h"

#include <algorithm>

namespace stage {

double FrameClock::step(double now) {
  const double dt = started_ ? now - last_ : 0.0;
  started_ = true;
  last_ = now;
  // A clock that steps back (or a bad reading) gives no time rather than negative time.
  return dt > 0 ? std::min(dt, kMaxStep) : 0.0;
}

double FrameClock::waitAfterFrame(double now, double end, double interval) {
  const double wait = now + interval - end;
  return wait > 0 ? std::min(wait, interval) : 0.0;
}

}  // namespace stage
