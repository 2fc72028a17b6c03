/*
 * Checks what becomes of running actions when their node is removed, destroyed or stopped, or when
 * its scene is replaced, and how the per-frame update hook follows a node in and out of the scene.
 * Each test puts nodes on a headless stage and starts actions that write to local flags and
 * counters. Nothing runs until the test moves the clock with advance() or advanceFrames(), so the
 * state set up before that call is what the first frame sees.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/actions.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;

// Sets a flag when destroyed, so a test can tell when the graph let it go.
class WatchedNode : public Node {
 public:
  // The flag is borrowed, and the destructor writes through it, so it has to outlive the node.
  explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
  ~WatchedNode() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(ActionLifetime, ACallbackMayRemoveItsOwnNode) {
  HeadlessStage stage;
  bool destroyed = false, laterStepRan = false;
  Node* node = nullptr;
  {
    // The block gives up the test's own reference at its end. The layer then holds the node, and
    // the removal in the callback destroys it in the middle of its own sequence, so the raw `node`
    // must not be used after the advance.
    RefPtr<Node> owned = makeRef<WatchedNode>(&destroyed);
    node = owned.get();
    stage.layer().addChild(owned);
  }
  node->runAction(sequence({wait(0.1), callback([node] { node->removeFromParent(); }),
                            callback([&laterStepRan] { laterStepRan = true; })}));
  stage.advance(0.2);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(laterStepRan);  // a removed node's actions stop at once, within the same step
  EXPECT_TRUE(stage.layer().children().empty());
}

TEST(ActionLifetime, RemovingANodeDropsTheActionsOfItsSubtree) {
  HeadlessStage stage;
  RefPtr<Node> parent = Node::create(), child = Node::create();
  parent->addChild(child);
  stage.layer().addChild(parent);
  int fired = 0;
  parent->scheduleOnce([&] { ++fired; }, 0.1);
  child->scheduleOnce([&] { ++fired; }, 0.1);
  child->runAction(repeatForever(moveBy(1, {10, 0})));
  // A scheduleOnce() counts as a running action too: with the endless move that makes two.
  EXPECT_EQ(child->numberOfRunningActions(), 2u);
  parent->removeFromParent();
  EXPECT_EQ(parent->numberOfRunningActions(), 0u);
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
  stage.layer().addChild(parent);  // back in the scene: the old actions do not come back
  stage.advance(0.5);
  EXPECT_EQ(fired, 0);
  // Had the endless move survived, 0.5 s at 10 units a second would have left the child at x = 5.
  EXPECT_EQ(child->position(), Vec2(0, 0));
}

TEST(ActionLifetime, StopsByHandleTagAndAll) {
  HeadlessStage stage;
  RefPtr<Node> node = Node::create();
  stage.layer().addChild(node);
  Action* move = node->runAction(moveBy(1, {100, 0}));
  RefPtr<Action> tagged = fadeOut(1);
  tagged->setTag(7);
  node->runAction(tagged);
  node->runAction(scaleTo(1, 3));
  EXPECT_EQ(node->getActionByTag(7), tagged.get());
  node->stopAction(move);
  node->stopActionByTag(7);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  stage.advance(0.5);
  EXPECT_EQ(node->position(), Vec2(0, 0));
  EXPECT_EQ(node->opacity(), 255);
  // Scaling from 1 to 3 has reached 2 after half its second; stopping leaves the node there,
  // neither finished nor set back.
  node->stopAllActions();
  stage.advance(1);
  EXPECT_FLOAT_EQ(node->scaleX(), 2);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(ActionLifetime, ACallbackMayReplaceTheScene) {
  HeadlessStage stage;
  bool oldLayerGone = false;
  RefPtr<Scene> next = Scene::create();
  {
    RefPtr<Scene> first = Scene::create();
    RefPtr<Node> layer = makeRef<WatchedNode>(&oldLayerGone);
    first->addChild(layer);
    // The long wait keeps the sequence unfinished, so the old layer is let go while it still has
    // an action running.
    layer->runAction(sequence({wait(0.1), callback([&] { stage.director().replaceScene(next); }), wait(10)}));
    stage.director().replaceScene(first);
  }
  stage.advance(0.1);
  EXPECT_NE(stage.director().runningScene(), next.get());  // takes effect at the next frame
  stage.advanceFrames(1);
  EXPECT_EQ(stage.director().runningScene(), next.get());
  EXPECT_TRUE(oldLayerGone);
}

TEST(ActionLifetime, ANodeDestroyedWithRunningActionsLeavesNothingBehind) {
  HeadlessStage stage;
  int fired = 0;
  {
    RefPtr<Node> node = Node::create();
    stage.layer().addChild(node);
    node->scheduleOnce([&] { ++fired; }, 0.1);
    node->removeFromParent();
    // Started after the node has left the scene, so it is waiting when the block's end destroys
    // the node.
    node->runAction(sequence({wait(0.1), callback([&] { ++fired; })}));
  }
  stage.advance(0.5);
  EXPECT_EQ(fired, 0);
}

TEST(UpdateHook, RunsEachFrameWhileTheNodeIsInTheScene) {
  // Adds up the frame times it is given.
  class Clocked : public Node {
   public:
    void update(double dt) override { total += dt; }
    double total = 0;
  };
  HeadlessStage stage;
  RefPtr<Clocked> node = makeRef<Clocked>();
  // Asked for before the node joins the scene; the frames count from the moment it is added.
  node->scheduleUpdate();
  stage.layer().addChild(node);
  stage.advance(0.5);
  node->removeFromParent();
  stage.advance(0.5);
  EXPECT_NEAR(node->total, 0.5, 1e-9);
}

}  // namespace
}  // namespace stage
