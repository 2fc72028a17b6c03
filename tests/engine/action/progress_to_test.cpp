/*
 * Checks that a progress-to action moves a bar's percentage evenly from the value it finds when it
 * starts, not when it is run, and that it ends harmlessly on a node that is no bar. Each case runs
 * a wait and then the action, and samples the percentage at listed times.
 */
#include "engine/action/progress_to.h"

#include <gtest/gtest.h>

#include "engine/action/actions.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;

struct ProgressCase {
  const char* name;
  float startPercent;
  double delay;              // before the progress-to starts
  float changedBeforeStart;  // a percentage set during the delay; < 0 for none
  double duration;
  float target;
  std::vector<std::pair<double, float>> expected;  // (time since running the sequence, percentage)
};

class ProgressToTiming : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressToTiming, MovesThePercentageFromWhereItIsWhenItStarts) {
  const ProgressCase& c = GetParam();
  HeadlessStage stage;
  auto bar = ProgressBar::create(Sprite::create());
  stage.layer().addChild(bar);
  bar->setPercentage(c.startPercent);
  bar->runAction(sequence({wait(c.delay), progressTo(c.duration, c.target)}));
  if (c.changedBeforeStart >= 0) {
    // Stops halfway through the delay, so the change lands before the action reads its start
    // value.
    stage.advance(c.delay / 2);
    bar->setPercentage(c.changedBeforeStart);
  }
  for (const auto& [time, percent] : c.expected) {
    // The listed times count from 0, so they must rise and the first may not lie before the half
    // delay already spent; the last has to reach the action's end for the count below to be 0.
    stage.advance(time - stage.time());
    EXPECT_NEAR(bar->percentage(), percent, 0.01) << "at " << time << " s";
  }
  EXPECT_EQ(bar->numberOfRunningActions(), 0u);
}

// In the last case the bar is set to 80 during the delay, so halfway to 0 it shows 40; a start
// value of 20 would give 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressToTiming,
    ::testing::Values(ProgressCase{"Cooling", 0, 0, -1, 5, 100, {{1, 20}, {2.5, 50}, {5, 100}, {6, 100}}},
                      ProgressCase{"FromTwenty", 20, 0, -1, 1, 100, {{0.5, 60}, {1, 100}}},
                      ProgressCase{"Down", 90, 0, -1, 2, 10, {{0.5, 70}, {2, 10}}},
                      ProgressCase{"TakesTheValueAtItsStart", 20, 0.5, 80, 1, 0, {{1, 40}, {1.5, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressTo, LeavesANodeThatIsNoBarAlone) {
  HeadlessStage stage;
  auto node = Sprite::create();
  stage.layer().addChild(node);
  node->runAction(progressTo(0.5, 100));
  stage.advance(1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage
