/*
 * Checks that one action object can be run more than once: again after a stop, on several nodes at
 * the same time, and again from its own last callback. The first two are tables whose maker
 * functions wrap a supplied callback in the action under test; the shared test body runs the
 * result and compares when, or how often, the callback fired. The makers capture nothing, which
 * lets the lambdas convert to the plain function pointer the tables store.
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

// Builds an action around a callback that notes the clock whenever it fires.
using ActionMaker = RefPtr<Action> (*)(RefPtr<Action> note);

// One way of building an action, with the stage times at which its callback is due once it has
// been stopped and run again.
struct RestartCase {
  const char* what;
  ActionMaker make;
  std::vector<double> firesAt;  // after the restart at 0.05 s, within 0.5 s
  // Actions still on the layer at the end: none for a finite action that has run out, one for an
  // endless repeat.
  size_t runningAfter;
};

class RestartAfterStop : public ::testing::TestWithParam<RestartCase> {};

// A game stops a node's actions and runs the same one again (a "wiggle" it replays on each tap).
TEST_P(RestartAfterStop, RunsAnewFromTheStart) {
  const RestartCase& c = GetParam();
  HeadlessStage stage;
  std::vector<double> fired;
  // Both runs below use this same object. If it kept the 0.05 s of progress from the first run,
  // the 0.2 s wait would end at 0.2 instead of 0.25.
  RefPtr<Action> action = c.make(callback([&] { fired.push_back(stage.time()); }));
  stage.layer().runAction(action);
  stage.advance(0.05);
  stage.layer().stopAllActions();
  stage.layer().runAction(action);
  stage.advance(0.5);
  // Pointwise also compares the lengths, so a missing or an extra firing fails as well as a late
  // one.
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), c.firesAt));
  EXPECT_EQ(stage.layer().numberOfRunningActions(), c.runningAfter);
}

INSTANTIATE_TEST_SUITE_P(Stops, RestartAfterStop,
                         ::testing::Values(RestartCase{"mid-sequence",
                                                       [](RefPtr<Action> note) {
                                                         return sequence({wait(0.2), note});
                                                       },
                                                       {0.25},
                                                       0},
                                           RestartCase{"mid-repeat",
                                                       [](RefPtr<Action> note) {
                                                         // Round one ends at 0.05 + 0.2 = 0.25 and round two
                                                         // at 0.45, so a round counted before the stop would
                                                         // show as a missing time.
                                                         return repeat(sequence({wait(0.2), note}), 2);
                                                       },
                                                       {0.25, 0.45},
                                                       0},
                                           RestartCase{"mid-repeat-forever",
                                                       [](RefPtr<Action> note) {
                                                         // The third round would end at 0.65, past the 0.55 s
                                                         // the test runs, so two firings are seen and the
                                                         // repeat is still active.
                                                         return repeatForever(sequence({wait(0.2), note}));
                                                       },
                                                       {0.25, 0.45},
                                                       1}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) {
                           std::string name = info.param.what;
                           // GoogleTest allows no dashes in test names, so "mid-repeat" becomes
                           // "midrepeat".
                           std::erase(name, '-');
                           return name;
                         });

struct SharedCase {
  const char* what;
  int nodes;
  ActionMaker make;
  // How often the callback fires on each node: once per round, and 0 for the bare move, which
  // ignores the callback it is given.
  int arrivalsPerNode;
};

class OneActionOnSeveralNodes : public ::testing::TestWithParam<SharedCase> {};

TEST_P(OneActionOnSeveralNodes, EachNodeRunsItsOwnCopy) {
  const SharedCase& c = GetParam();
  HeadlessStage stage;
  int arrivals = 0;
  // A single object is handed to all the nodes. Shared progress or a shared target would show as
  // nodes that are not at 50 halfway or have not reached 100 at the end.
  RefPtr<Action> action = c.make(callback([&] { ++arrivals; }));
  std::vector<RefPtr<Node>> nodes;
  for (int i = 0; i < c.nodes; ++i) {
    nodes.push_back(Node::create());
    stage.layer().addChild(nodes.back());
    nodes.back()->runAction(action);
  }
  stage.advance(0.5);
  for (const auto& node : nodes) EXPECT_NEAR(node->position().x, 50, 1e-3);
  stage.advance(0.5);
  for (const auto& node : nodes) {
    // The end point is compared exactly, while the halfway point above is allowed a small error.
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
  EXPECT_EQ(arrivals, c.nodes * c.arrivalsPerNode);
}

INSTANTIATE_TEST_SUITE_P(Shares, OneActionOnSeveralNodes,
                         ::testing::Values(SharedCase{"move", 2,
                                                      [](RefPtr<Action>) {
                                                        return moveBy(1, {100, 0});
                                                      },
                                                      0},
                                           SharedCase{"sequence", 3,
                                                      [](RefPtr<Action> note) {
                                                        return sequence({moveBy(1, {100, 0}), note});
                                                      },
                                                      1},
                                           SharedCase{
                                               "repeat", 2,
                                               [](RefPtr<Action> note) {
                                                 // Two rounds of 50 units in 0.5 s each cover the
                                                 // same path as the single move, so the same position
                                                 // checks hold for it.
                                                 return repeat(sequence({moveBy(0.5, {50, 0}), note}), 2);
                                               },
                                               2}),
                         [](const ::testing::TestParamInfo<SharedCase>& info) {
                           // The node count goes into the name, for example "sequenceOn3".
                           return std::string(info.param.what) + "On" + std::to_string(info.param.nodes);
                         });

// A sequence that runs itself again from its last callback loops without doubling up.
TEST(ActionReuse, ASequenceRunAgainFromItsOwnCallbackStartsAfterItEnds) {
  HeadlessStage stage;
  std::vector<double> fired;
  RefPtr<Action> loop;
  // `loop` is captured by reference because it is still empty when the lambda is made; it is read
  // only when the callback fires. This also keeps the action from holding a reference to itself.
  loop = sequence({wait(0.2), callback([&] {
                     fired.push_back(stage.time());
                     // The firing is noted before the test, so the first and second firings start
                     // another run and the third does not: three in all.
                     if (fired.size() < 3) stage.layer().runAction(loop);
                   })});
  stage.layer().runAction(loop);
  stage.advance(1);
  EXPECT_THAT(fired, Pointwise(DoubleNear(1e-6), std::vector<double>{0.2, 0.4, 0.6}));
  EXPECT_EQ(stage.layer().numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage
