#include "engine/platform/desktop/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage {
namespace {

TEST(FrameClock, StepsAreCappedNeverNegativeAndZeroAfterARestart) {
  struct Row {
    double now;
    bool restartFirst;
    double step;
  };
  const Row rows[] = {
      {10.0, false, 0.0},  // the first frame
      {10.016, false, 0.016},
      {10.116, false, 0.1},
      {12.0, false, 0.1},  // a stall
      {11.0, false, 0.0},  // a clock that went back
      {11.05, false, 0.05},
      {30.0, true, 0.0},  // back from the background
      {30.0 + 1.0 / 60, false, 1.0 / 60},
  };
  FrameClock clock;
  for (const Row& row : rows) {
    if (row.restartFirst) clock.restart();
    EXPECT_NEAR(clock.step(row.now), row.step, 1e-9) << "at " << row.now;
  }
}

TEST(FrameClock, WaitsOutTheRestOfTheIntervalOnly) {
  struct Row {
    double start, end, wait;
  };
  constexpr double kInterval = 1.0 / 60;
  const Row rows[] = {
      {1.0, 1.005, kInterval - 0.005}, {1.0, 1.0, kInterval},
      {1.0, 1.0 + kInterval, 0},       {1.0, 1.5, 0},  // a late frame does not try to catch up
      {1.0, 0.5, kInterval},                           // a clock that went back waits at most one interval
  };
  FrameClock clock;
  for (const Row& row : rows)
    EXPECT_NEAR(clock.waitAfterFrame(row.start, row.end, kInterval), row.wait, 1e-9);
}

}  // namespace
}  // namespace stage
