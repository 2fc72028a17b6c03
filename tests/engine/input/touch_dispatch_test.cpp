/*
 * Pins down who hears a touch or a key, and in what order. Listeners belong to nodes and write to
 * a shared log, so each test drives input through the headless stage or its director and compares
 * the whole log, where a missing, extra or misplaced event fails. Touches go from the topmost node
 * down until a claimant swallows them, and later events reach just the claimants; keys go to all
 * enabled listeners. Several tests change listeners or nodes from inside a handler, to fix what
 * counts for the event in progress and what waits for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/input/event_dispatcher.h"
#include "tests/support/headless_stage.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using Log = std::vector<std::string>;

// A node with a touch listener that notes every event as "<name> <kind>".
struct Target {
  RefPtr<Node> node;
  RefPtr<TouchListener> listener;
};

// Sets no onCancelled, which the interruption test relies on. The handlers copy the name but refer
// to the log, so the log must outlive the listener's last event.
Target addTarget(HeadlessStage& stage, Node& parent, const std::string& name, int z, bool claims,
                 bool swallows, Log& log) {
  Target t{Node::create(), TouchListener::create()};
  t.listener->setSwallowTouches(swallows);
  t.listener->onBegan = [&log, name, claims](const Touch&) {
    log.push_back(name + " began");
    // The result decides whether this listener hears the moves and the end of the touch.
    return claims;
  };
  t.listener->onMoved = [&log, name](const Touch&) { log.push_back(name + " moved"); };
  t.listener->onEnded = [&log, name](const Touch&) { log.push_back(name + " ended"); };
  parent.addChild(t.node, z);
  // Ties the listener to its node, whose place in the scene decides its turn and whose removal
  // silences it.
  stage.director().eventDispatcher().addTouchListener(t.listener, t.node.get());
  return t;
}

struct Layout {
  const char* name;
  int z;
  bool claims;
  bool swallows;
};

struct DispatchCase {
  const char* title;
  // The first one added is the lowest among equal z.
  std::vector<Layout> targets;  // added in this order under the layer
  Log expected;                 // for a down, a move and an up
};

// Adds nothing to the fixture; it exists to carry the case parameter.
class TouchDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(TouchDispatch, TopmostFirstClaimAndSwallow) {
  const DispatchCase& c = GetParam();
  HeadlessStage stage;
  Log log;
  std::vector<Target> targets;
  for (const Layout& l : c.targets)
    targets.push_back(addTarget(stage, stage.layer(), l.name, l.z, l.claims, l.swallows, log));
  // All three events are sent in every case, so an event missing from the log was withheld by the
  // dispatcher.
  stage.down({10, 10});
  stage.move({20, 20});
  stage.up({20, 20});
  EXPECT_EQ(log, c.expected);
}

// The last argument derives a test name from each title, since GoogleTest accepts just letters,
// digits and underscores there. The names must also differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDispatch,
    ::testing::Values(DispatchCase{"later sibling is on top",
                                   {{"a", 0, true, false}, {"b", 0, true, false}},
                                   {"b began", "a began", "b moved", "a moved", "b ended", "a ended"}},
                      DispatchCase{"higher z is on top",
                                   {{"a", 5, true, false}, {"b", 0, true, false}},
                                   {"a began", "b began", "a moved", "b moved", "a ended", "b ended"}},
                      DispatchCase{"a swallowing claimant keeps the touch",
                                   {{"a", 0, true, false}, {"b", 0, true, true}},
                                   {"b began", "b moved", "b ended"}},
                      DispatchCase{"swallowing without claiming lets it through",
                                   {{"a", 0, true, false}, {"b", 0, false, true}},
                                   {"b began", "a began", "a moved", "a ended"}},
                      DispatchCase{"only claimants hear the rest",
                                   {{"a", 0, false, false}, {"b", 0, true, false}},
                                   {"b began", "a began", "b moved", "b ended"}}),
    [](const auto& info) { return stage::testing::testNameOf(info.param.title); });

TEST(TouchDispatchRules, AChildOfALowerNodeIsBelowALaterSibling) {
  HeadlessStage stage;
  Log log;
  RefPtr<Node> low = Node::create();
  stage.layer().addChild(low, 0);
  // Its z of 100 counts among the children of "low" alone. Between the branches, "low" with 0 lies
  // under "high" with 1, so "high" hears the touch first.
  Target deep = addTarget(stage, *low, "deep", 100, true, false, log);
  Target high = addTarget(stage, stage.layer(), "high", 1, true, false, log);
  stage.tap({1, 1});
  EXPECT_EQ(log, (Log{"high began", "deep began", "high ended", "deep ended"}));
}

TEST(TouchDispatchRules, ADisabledListenerGetsNothingAndNeverSeesATouchBegunWhileDisabled) {
  HeadlessStage stage;
  Log log;
  Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
  t.listener->setEnabled(false);
  stage.down({1, 1});
  // Being enabled again in the middle of a touch does not let the listener join it, as it never
  // claimed the down.
  t.listener->setEnabled(true);
  stage.move({2, 2});
  stage.up({2, 2});
  EXPECT_TRUE(log.empty());
  // A fresh touch does arrive, so the silence before came from the disabled state and not from a
  // broken setup.
  stage.tap({3, 3});
  EXPECT_EQ(log, (Log{"t began", "t ended"}));
}

TEST(TouchDispatchRules, AListenerDisabledDuringATouchGetsNothingMoreOfIt) {
  HeadlessStage stage;
  Log log;
  Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
  stage.down({1, 1});
  t.listener->setEnabled(false);
  stage.move({2, 2});
  t.listener->setEnabled(true);  // back on before the finger lifts: still nothing of this touch
  stage.move({3, 3});
  stage.up({3, 3});
  EXPECT_EQ(log, (Log{"t began"}));
}

TEST(TouchDispatchRules, ASecondFingerIsIgnoredWhileOneIsDown) {
  HeadlessStage stage;
  Log log;
  Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
  // Goes to the director directly because this test has to choose the finger ids.
  stage.director().touchBegan(1, {1, 1});
  stage.director().touchBegan(2, {5, 5});
  stage.director().touchMoved(2, {6, 6});
  stage.director().touchEnded(2, {6, 6});
  stage.director().touchMoved(1, {2, 2});
  stage.director().touchEnded(1, {2, 2});
  // Finger 1 has lifted, so finger 2 can now start a touch of its own; its earlier press left
  // nothing behind.
  stage.director().touchBegan(2, {5, 5});
  EXPECT_EQ(log, (Log{"t began", "t moved", "t ended", "t began"}));
}

TEST(TouchDispatchRules, WildSequencesAreDroppedQuietly) {
  HeadlessStage stage;
  Log log;
  Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
  // With no finger down, a move and an up have nothing to belong to.
  stage.move({1, 1});
  stage.up({1, 1});
  stage.down({2, 2});
  // A second down during a touch is dropped, so "t began" appears once. The first up then ends the
  // touch and the second finds none.
  stage.down({3, 3});
  stage.up({3, 3});
  stage.up({3, 3});
  EXPECT_EQ(log, (Log{"t began", "t ended"}));
}

TEST(TouchDispatchRules, AListenerWhoseNodeLeavesDuringADispatchGetsNothingMore) {
  HeadlessStage stage;
  Log log;
  Target below = addTarget(stage, stage.layer(), "below", 0, true, false, log);
  Target above = addTarget(stage, stage.layer(), "above", 1, true, false, log);
  // The top listener removes the one below while the touch begins, and adds a new one.
  RefPtr<Node> added = Node::create();
  above.listener->onBegan = [&](const Touch&) {
    log.push_back("above began");
    // The handler runs again on the second tap. By then the new node is in place, so it just
    // claims the touch and makes no further changes.
    if (added->parent()) return true;
    below.node->removeFromParent();
    // With z 2 it lies above the running listener, yet it must wait for the next touch.
    stage.layer().addChild(added, 2);
    RefPtr<TouchListener> late = TouchListener::create();
    late->onBegan = [&log](const Touch&) {
      log.push_back("late began");
      return true;
    };
    stage.director().eventDispatcher().addTouchListener(late, added.get());
    return true;
  };
  stage.tap({1, 1});
  // "below" had not had its turn when its node left, so it hears nothing even of the touch that
  // was already being dispatched.
  EXPECT_EQ(log, (Log{"above began", "above ended"}));
  log.clear();
  stage.tap({1, 1});
  // The new listener claims the touch but has no onEnded, so just its began shows.
  EXPECT_EQ(log, (Log{"late began", "above began", "above ended"}));
}

TEST(TouchDispatchRules, ListenersDieWithTheirNode) {
  HeadlessStage stage;
  Log log;
  RefPtr<TouchListener> listener;
  {
    Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
    // This reference keeps the listener object alive past its node. The silence that follows
    // therefore comes from the dispatcher letting go of it, not from the object being destroyed.
    listener = t.listener;
    stage.down({1, 1});
    // Leaves while holding a claimed touch, so the up below must not reach the listener.
    t.node->removeFromParent();
  }
  stage.up({1, 1});
  stage.tap({1, 1});
  EXPECT_EQ(log, (Log{"t began"}));
}

TEST(TouchDispatchRules, InterruptedTouchCancelsOrEndsAtTheLastPoint) {
  HeadlessStage stage;
  Log log;
  Target plain = addTarget(stage, stage.layer(), "plain", 0, true, false, log);
  Target button = addTarget(stage, stage.layer(), "button", 1, true, false, log);
  // Gives one of the two a cancel handler. The other has none, so an interruption reaches it as an
  // ordinary end.
  button.listener->onCancelled = [&log](const Touch&) { log.push_back("button cancelled"); };
  Vec2 endedAt;
  plain.listener->onEnded = [&](const Touch& t) {
    log.push_back("plain ended");
    endedAt = t.location;
  };
  stage.down({1, 1});
  stage.move({7, 8});
  // Drops the began and moved entries, leaving what the interruption causes.
  log.clear();
  stage.director().interruptTouch();
  // The touch is already over, so this up adds nothing, and endedAt keeps the last moved point (7,
  // 8) instead of (9, 9).
  stage.up({9, 9});
  EXPECT_EQ(log, (Log{"button cancelled", "plain ended"}));
  EXPECT_EQ(endedAt, Vec2(7, 8));
}

TEST(TouchDispatchRules, AnActionStartedFromAHandlerRunsFromThatFrame) {
  HeadlessStage stage;
  // Moves the clock off zero, so that an action counting from the start of the stage would give a
  // different time.
  stage.advance(0.5);
  Log log;
  Target t = addTarget(stage, stage.layer(), "t", 0, true, false, log);
  std::vector<double> fired;
  t.listener->onEnded = [&](const Touch&) {
    // Started at 0.5, the wait of 0.1 ends at 0.6. The later advance of 0.2 goes past that, and
    // the callback notes the time at which it really ran.
    t.node->runAction(sequence({wait(0.1), callback([&] { fired.push_back(stage.time()); })}));
  };
  stage.tap({1, 1});
  stage.advance(0.2);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 0.6, 1e-6);
}

// Holds a node together with its listener, so a test can change either one later.
struct KeyTarget {
  RefPtr<Node> node;
  RefPtr<KeyListener> listener;
};

// Keys have no claiming: "c", added last, hears the key and "a" still gets it. Disabling "b" skips
// that one without stopping the rest.
TEST(KeyDispatch, EveryEnabledListenerGetsTheKeyTopmostFirst) {
  HeadlessStage stage;
  Log log;
  std::vector<KeyTarget> targets;
  for (const char* name : {"a", "b", "c"}) {
    KeyTarget k{Node::create(), KeyListener::create()};
    k.listener->onReleased = [&log, name = std::string(name)](KeyCode key) {
      log.push_back(name + (key == KeyCode::Back ? " back" : " other"));
    };
    stage.layer().addChild(k.node);
    stage.director().eventDispatcher().addKeyListener(k.listener, k.node.get());
    targets.push_back(k);
  }
  targets[1].listener->setEnabled(false);
  stage.host().keyRelease(KeyCode::Back);
  stage.host().keyRelease(KeyCode::Other);
  EXPECT_EQ(log, (Log{"c back", "a back", "c other", "a other"}));
}

// The top listener changes the ones below it while a key is dispatched.
struct KeyChange {
  const char* title;
  // Called from the handler of "c", which is on top and so runs before the others. It is called
  // for both keys.
  void (*change)(HeadlessStage& stage, std::vector<KeyTarget>& targets, KeyTarget& late);
  Log expected;  // for two back keys
};

const KeyChange kKeyChanges[] = {
    {"a listener disabled during the dispatch gets nothing more",
     [](HeadlessStage&, std::vector<KeyTarget>& t, KeyTarget&) { t[0].listener->setEnabled(false); },
     {"c", "b", "c", "b"}},
    {"a listener whose node leaves during the dispatch gets nothing more",
     [](HeadlessStage&, std::vector<KeyTarget>& t, KeyTarget&) { t[1].node->removeFromParent(); },
     {"c", "a", "c", "a"}},
    {"a listener added during the dispatch gets only the next key",
     [](HeadlessStage& stage, std::vector<KeyTarget>&, KeyTarget& late) {
       // The second key calls this again, when the node is already in the scene and must not be
       // added twice.
       if (late.node->parent()) return;
       // With z 5 it lies above the other three, so "late" comes first on the second key.
       stage.layer().addChild(late.node, 5);
       stage.director().eventDispatcher().addKeyListener(late.listener, late.node.get());
     },
     {"c", "b", "a", "late", "c", "b", "a"}},
};

TEST(KeyDispatch, ChangesMadeDuringADispatchApplyAtOnce) {
  for (const KeyChange& k : kKeyChanges) {
    SCOPED_TRACE(k.title);
    HeadlessStage stage;
    Log log;
    std::vector<KeyTarget> targets;
    for (const char* name : {"a", "b", "c"}) {
      KeyTarget t{Node::create(), KeyListener::create()};
      t.listener->onReleased = [&log, name = std::string(name)](KeyCode) { log.push_back(name); };
      stage.layer().addChild(t.node);
      stage.director().eventDispatcher().addKeyListener(t.listener, t.node.get());
      targets.push_back(t);
    }
    // Not registered here; the case that needs it adds it to the scene and the dispatcher.
    KeyTarget late{Node::create(), KeyListener::create()};
    late.listener->onReleased = [&log](KeyCode) { log.push_back("late"); };
    // Replaces the plain logging handler of "c". It refers to targets and late, so both must exist
    // first and outlive the two key events.
    targets[2].listener->onReleased = [&](KeyCode) {
      log.push_back("c");
      k.change(stage, targets, late);
    };
    stage.host().keyRelease(KeyCode::Back);
    // The second key shows what the change left behind, such as an added listener now taking part.
    stage.host().keyRelease(KeyCode::Back);
    EXPECT_EQ(log, k.expected);
  }
}

}  // namespace
}  // namespace stage
