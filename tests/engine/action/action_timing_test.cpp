/*
 * Sets down the timing rules of the actions, using stages whose clock moves in frames of a chosen
 * length, 1/60 s where none is given. An action moves on only in a frame, so a callback is
 * expected at the first frame time at or after its due time, and what is left of that frame counts
 * towards the next step. The tests note stage.time() in callbacks for sequences, repeats and start
 * rules, and read the node's properties partway and at the end for moves, jumps, blinks, fades and
 * turns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/actions.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using ::testing::DoubleNear;
using testing::HeadlessStage;
using ::testing::Pointwise;

// Runs waits with a callback after each, noting the clock whenever one fires.
std::vector<RefPtr<Action>> waitsWithCallbacks(HeadlessStage& stage, const std::vector<double>& waits,
                                               std::vector<double>& fired) {
  // The callbacks keep references to `stage` and `fired`, so both have to outlive the returned
  // steps and whatever action is built from them.
  std::vector<RefPtr<Action>> steps;
  for (double w : waits) {
    steps.push_back(wait(w));
    steps.push_back(callback([&stage, &fired] { fired.push_back(stage.time()); }));
  }
  return steps;
}

// Waits run one after another in frames of `dt`, and the stage times at which the callbacks after
// them are due. `firesAt` needs at least one entry, as the test reads its last one.
struct TimingCase {
  double dt;
  std::vector<double> waits;
  std::vector<double> firesAt;
};

class SequenceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SequenceTiming, CallbacksFireInTheFrameThatReachesTheirSum) {
  const TimingCase& c = GetParam();
  HeadlessStage stage;
  std::vector<double> fired;
  stage.layer().runAction(sequence(waitsWithCallbacks(stage, c.waits, fired)));
  // Three frames beyond the last expected time, so that a callback firing too late or once too
  // often is caught.
  stage.advance(c.firesAt.back() + 3 * c.dt, c.dt);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), c.firesAt));
}

// With frames of 0.1 s, waits of 0.4 and 0.25 end at 0.4 and 0.65; no frame falls on 0.65, so the
// second callback fires at 0.7.
INSTANTIATE_TEST_SUITE_P(Frames, SequenceTiming,
                         ::testing::Values(TimingCase{1.0 / 60, {0.4, 0.25}, {0.4, 0.65}},
                                           TimingCase{0.1, {0.4, 0.25}, {0.4, 0.7}},
                                           // Left-over time passes on: 0.15 ends 0.05 into the second frame.
                                           TimingCase{0.1, {0.15, 0.15}, {0.2, 0.3}},
                                           TimingCase{1.0 / 60, {0.5, 0, 0.3}, {0.5, 0.5, 0.8}},
                                           // A zero-length step completes in the frame it starts.
                                           TimingCase{1.0 / 60, {0, 0}, {1.0 / 60, 1.0 / 60}},
                                           TimingCase{1.0 / 30, {1, 2, 1}, {1, 3, 4}}));

// A round of one wait and one callback, repeated `times` times in frames of `dt` and watched for
// `runFor` seconds.
struct RepeatCase {
  double dt;
  uint32_t times;  // 0 for ever
  double period;
  double runFor;
  std::vector<double> firesAt;
};

class RepeatTiming : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTiming, RoundsCarryLeftOverTime) {
  const RepeatCase& c = GetParam();
  HeadlessStage stage;
  std::vector<double> fired;
  RefPtr<Action> round = sequence(waitsWithCallbacks(stage, {c.period}, fired));
  stage.layer().runAction(c.times ? repeat(round, c.times) : repeatForever(round));
  stage.advance(c.runFor, c.dt);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), c.firesAt));
  // Only a finite repeat that has fired all its rounds is gone; an endless one, or one with rounds
  // to go, is still running.
  EXPECT_EQ(stage.layer().numberOfRunningActions(), c.times && fired.size() == c.times ? 0u : 1u);
}

// In the first case rounds end at 0.25, 0.5 and 0.75, seen in the frames at 0.3, 0.5 and 0.8. If
// each round began afresh at the frame that ended the last, the times would drift to 0.3, 0.6 and
// 0.9.
INSTANTIATE_TEST_SUITE_P(Rounds, RepeatTiming,
                         ::testing::Values(RepeatCase{0.1, 3, 0.25, 2, {0.3, 0.5, 0.8}},
                                           RepeatCase{1.0 / 60, 3, 0.25, 2, {0.25, 0.5, 0.75}},
                                           RepeatCase{1.0 / 60, 0, 0.4, 2.01, {0.4, 0.8, 1.2, 1.6, 2.0}},
                                           RepeatCase{0.1, 0, 0.15, 0.65, {0.2, 0.3, 0.5, 0.6}},
                                           // The largest count behaves as for ever within any test.
                                           RepeatCase{0.1, 4294967295u, 0.5, 1.55, {0.5, 1.0, 1.5}}));

TEST(Repeat, AFiniteRepeatOfZeroLengthRoundsRunsThemAllInTheStepItStarts) {
  for (const double dt : {1.0 / 60, 0.1}) {
    SCOPED_TRACE(::testing::Message() << "frames of " << dt << " s");
    HeadlessStage stage;
    std::vector<double> rounds, after;
    // The three rounds take no time, so the wait starts with the whole first frame still to spend
    // and ends at 0.5, not at 0.5 plus a frame.
    stage.layer().runAction(sequence({repeat(callback([&] { rounds.push_back(stage.time()); }), 3), wait(0.5),
                                      callback([&] { after.push_back(stage.time()); })}));
    stage.advance(1, dt);
    EXPECT_THAT(rounds, Pointwise(DoubleNear(1e-6), std::vector<double>{dt, dt, dt}));
    EXPECT_THAT(after, Pointwise(DoubleNear(1e-6), std::vector<double>{0.5}));
  }
}

TEST(RepeatForever, AZeroLengthRoundRunsOncePerFrame) {
  HeadlessStage stage;
  int calls = 0;
  // An endless repeat of a round that uses up no time could never finish a step if it ran for as
  // long as time was left, so it is held to one round a frame.
  stage.layer().runAction(repeatForever(callback([&calls] { ++calls; })));
  stage.advanceFrames(5);
  EXPECT_EQ(calls, 5);
}

TEST(MoveActions, EndExactlyOnTheirPointsAndPassTheMiddle) {
  HeadlessStage stage;
  RefPtr<Node> node = Node::create();
  // A start and an end that floats cannot hold exactly: adding up steps could miss the destination
  // by a little, and the check at the end allows no error.
  node->setPosition(0.1f, 0.2f);
  stage.layer().addChild(node);
  const Vec2 destination{123.456f, -78.9f};
  node->runAction(moveTo(0.3, destination));
  stage.advance(0.15);
  EXPECT_NEAR(node->position().x, (0.1f + 123.456f) / 2, 1e-3);
  stage.advance(0.15);
  EXPECT_EQ(node->position(), destination);

  node->runAction(sequence({moveBy(0.5, {10, 20}), place({999999, 999999})}));
  // One frame short of the move's end, so place() must not have acted yet; the next frame both
  // finishes the move and places the node.
  stage.advance(0.5 - 1.0 / 60);
  EXPECT_LT(node->position().x, 999999);
  stage.advanceFrames(1);
  EXPECT_EQ(node->position(), Vec2(999999, 999999));
}

TEST(JumpBy, RisesAboveThePathAndLandsOnTheDisplacement) {
  HeadlessStage stage;
  RefPtr<Node> node = Node::create();
  node->setPosition(100, 100);
  stage.layer().addChild(node);
  // Two hops share the second, 0.5 s and 20 units each. At 0.25 s the node is therefore at x = 100
  // + 10 and at the full height, y = 100 + 50.
  node->runAction(jumpBy(1.0, {40, 0}, 50, 2));
  stage.advance(0.25, 0.05);  // the top of the first hop
  EXPECT_NEAR(node->position().x, 110, 1e-3);
  EXPECT_NEAR(node->position().y, 150, 1e-3);
  stage.advance(0.25, 0.05);  // between the hops: back on the path
  EXPECT_NEAR(node->position().y, 100, 1e-3);
  stage.advance(0.5, 0.05);
  EXPECT_EQ(node->position(), Vec2(140, 100));
}

// The visibility expected `at` seconds into a one-second blink of `times` slices, for a node that
// starts shown or hidden.
struct BlinkCase {
  bool startsVisible;
  double at;
  bool visible;
  uint32_t times = 2;
  double dt = 0.05;
};

// blink(1 s, 2): hidden for [0, 0.25) and [0.5, 0.75), shown for the second half of each slice.
// Frames of 1/60 s that sum to a slice boundary reach it.
constexpr BlinkCase kBlinks[] = {
    {true, 0.1, false},
    {true, 0.3, true},
    {true, 0.6, false},
    {true, 0.8, true},
    {true, 1.1, true},
    {false, 0.3, true},
    {false, 1.1, false},
    {true, 0.3, true, 5, 1.0 / 60},
    {true, 0.4, false, 5, 1.0 / 60},
    {true, 0.15, true, 10, 1.0 / 60},
    {true, 0.45, true, 10, 1.0 / 60},
    {true, 0.5, false, 10, 1.0 / 60},
};

TEST(Blink, HidesTheFirstHalfOfEachSliceAndEndsAsItStarted) {
  for (const BlinkCase& c : kBlinks) {
    SCOPED_TRACE(::testing::Message()
                 << "visible " << c.startsVisible << ", " << c.times << " slices, at " << c.at);
    HeadlessStage stage;
    RefPtr<Node> node = Node::create();
    node->setVisible(c.startsVisible);
    stage.layer().addChild(node);
    // With 5 slices of 0.2 s, 0.3 is where the second slice turns to shown and 0.4 is where the
    // third begins hidden. After the end, at 1.1, the node has its starting visibility back, even
    // if that was hidden.
    node->runAction(blink(1.0, c.times));
    stage.advance(c.at, c.dt);
    EXPECT_EQ(node->isVisible(), c.visible);
  }
}

TEST(ToActions, TakeTheirStartValuesWhenTheyStart) {
  HeadlessStage stage;
  RefPtr<Node> node = Node::create();
  stage.layer().addChild(node);
  node->runAction(sequence({wait(0.5), fadeTo(0.5, 0)}));
  node->runAction(sequence({wait(0.5), scaleTo(0.5, 2)}));
  node->runAction(sequence({wait(0.5), rotateTo(0.5, 90)}));
  stage.advance(0.25);
  // Changed while the waits still run. The three actions start at 0.5 from 100, 1.5 and 60, so at
  // 0.75 they are halfway at 50, 1.75 and 75; values taken when the sequences were run would give
  // other results.
  node->setOpacity(100);
  node->setScale(1.5f);
  node->setRotation(60);
  stage.advance(0.5);  // halfway through each
  EXPECT_EQ(node->opacity(), 50);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.75f);
  EXPECT_FLOAT_EQ(node->rotation(), 75);
  stage.advance(0.25);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_FLOAT_EQ(node->scaleY(), 2);
  EXPECT_FLOAT_EQ(node->rotation(), 90);
}

struct TurnCase {
  float from, to, halfway;
};

// From 350 to 10 the turn goes up by 20 through 360, and from 10 to 350 down by 20 through 0. A
// start beyond a full turn is kept as it is: 720 to 90 climbs by 90 and is at 765 halfway.
constexpr TurnCase kTurns[] = {{0, 90, 45}, {350, 10, 360}, {10, 350, 0}, {0, -90, -45}, {720, 90, 765}};

TEST(RotateTo, TurnsTheShortWayRound) {
  for (const TurnCase& c : kTurns) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    HeadlessStage stage;
    RefPtr<Node> node = Node::create();
    node->setRotation(c.from);
    stage.layer().addChild(node);
    node->runAction(rotateTo(1, c.to));
    stage.advance(0.5, 0.05);
    EXPECT_NEAR(node->rotation(), c.halfway, 1e-3);
    stage.advance(0.5, 0.05);
    // The angle ends as the target was written, so 350 to 10 finishes at 10 and not at the equal
    // angle 370.
    EXPECT_FLOAT_EQ(node->rotation(), c.to);
  }
}

TEST(FadeInOut, GoFromTheCurrentOpacity) {
  HeadlessStage stage;
  RefPtr<Node> node = Node::create();
  stage.layer().addChild(node);
  // Halfway from 55 to 255 is 155; a fade that began from 0 would show about 127.
  node->setOpacity(55);
  node->runAction(sequence({fadeIn(0.2), callback([&] { EXPECT_EQ(node->opacity(), 255); }), fadeOut(0.2)}));
  stage.advance(0.1);
  EXPECT_EQ(node->opacity(), 155);
  stage.advance(0.3);
  EXPECT_EQ(node->opacity(), 0);
}

TEST(StartRules, AnActionStartedByACallbackTakesItsFirstStepNextFrame) {
  HeadlessStage stage;
  std::vector<double> fired;
  stage.layer().runAction(sequence(
      {wait(0.1),
       callback([&] { stage.layer().runAction(callback([&] { fired.push_back(stage.time()); })); })}));
  stage.advance(0.2);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), std::vector<double>{0.1 + 1.0 / 60}));
}

TEST(StartRules, AnActionStartedBetweenFramesRunsInTheNextFrame) {
  HeadlessStage stage;
  stage.advance(0.5);
  std::vector<double> fired;
  stage.layer().runAction(callback([&] { fired.push_back(stage.time()); }));
  stage.advanceFrames(1);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), std::vector<double>{0.5 + 1.0 / 60}));
}

TEST(StartRules, ActionsOfANodeOutsideTheSceneWaitUntilItJoins) {
  HeadlessStage stage;
  std::vector<double> fired;
  RefPtr<Node> node = Node::create();
  // The 0.2 s delay does not run while the node is outside the scene. It starts when the node
  // joins at 0.5, which puts the callback at 0.7.
  node->scheduleOnce([&] { fired.push_back(stage.time()); }, 0.2);
  stage.advance(0.5);
  EXPECT_TRUE(fired.empty());
  stage.layer().addChild(node);
  stage.advance(0.5);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), std::vector<double>{0.7}));
}

TEST(Pause, StopsActionsUntilResumed) {
  HeadlessStage stage;
  std::vector<double> fired;
  stage.layer().scheduleOnce([&] { fired.push_back(stage.time()); }, 0.5);
  stage.advance(0.25);
  stage.director().pause();
  // The stage clock goes on during the pause while the actions stand still: 0.25 s before it, 1 s
  // paused and the remaining 0.25 s make 1.5.
  stage.advance(1);
  EXPECT_TRUE(fired.empty());
  stage.director().resume();
  stage.advance(0.5);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), std::vector<double>{1.5}));
}

}  // namespace
}  // namespace stage
