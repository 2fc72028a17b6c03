/*
 * Drives a headless session of the game through its own buttons and reads back what came of it.
 * The openers build on each other, start from the main screen and find their buttons by picture
 * among the running scene's nodes. Points in layer or node coordinates are turned into window
 * coordinates before a tap.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include "engine/platform/director.h"
#include "tests/support/stand_in_activity.h"
#include "game/app/globals.h"
#include "tests/support/finger_drag.h"

namespace game::testing {

GameFixture::GameFixture(const Options& options) : session_(options) {
  EXPECT_TRUE(session_.launched()) << "the game refused to launch";
}

GameFixture::~GameFixture() = default;

void GameFixture::openLevelMap() {
  constexpr double kPastKeyDelay = 0.6;  // the main screen is settled
  constexpr double kPlayDelay = 0.4;
  advance(kPastKeyDelay);
  if (stage::Node* play = findOne("MainPlay.png")) tapNode(*play);
  // The map opens a while after the tap: 0.4 s is 24 frames of 1/60 s, and one more lets the new
  // scene run.
  advance(kPlayDelay);
  frames(1);
}

void GameFixture::openActivity(int level) {
  constexpr double kLevelDelay = 1.0;
  openLevelMap();
  if (stage::Node* button = findOne("Level" + std::to_string(level) + ".png")) tapNode(*button);
  advance(kLevelDelay);
  frames(1);
  EXPECT_EQ(ViewNo, level) << "the level map did not open level " << level;
}

void GameFixture::openStandIn(int level) {
  openLevelMap();
  // No level button is tapped here, so the globals are set by hand, before the scene is created,
  // to hold this level from its start.
  ViewNo = level;
  tempNext = level;
  director().replaceScene(StandInActivity::createScene(level), 0);
  frames(1);
}

void GameFixture::drag(stage::Vec2 from, stage::Vec2 to, int steps) { dragFinger(*this, from, to, steps); }

stage::Vec2 GameFixture::layerToWindow(stage::Vec2 layerPoint) {
  stage::Layer* screen = layer();
  return screen ? screen->convertToWorldSpace(layerPoint) : layerPoint;
}

void GameFixture::tapNode(const stage::Node& node) {
  // The box is in the parent's coordinates, so the parent converts its centre, not the node
  // itself; without a parent the centre is used as it is.
  const stage::Rect box = node.boundingBox();
  const stage::Vec2 centre{box.midX(), box.midY()};
  tap(node.parent() ? node.parent()->convertToWorldSpace(centre) : centre);
}

std::vector<std::string> GameFixture::takeEffects() {
  std::vector<std::string> names;
  for (const stage::AudioCall& call : session_.audio().takeCalls()) {
    // Calls of other kinds were taken too and are dropped here, so a test that needs them must
    // read the audio record first.
    if (call.op == stage::AudioOp::Effect) names.push_back(call.name);
  }
  return names;
}

std::vector<std::string> GameFixture::takeAdMethods() {
  std::vector<std::string> names;
  for (const auto& call : session_.ads().takeCalls()) names.push_back(call.method);
  return names;
}

stage::Layer* GameFixture::layer() {
  stage::Scene* scene = host().director().runningScene();
  if (!scene) return nullptr;
  for (const auto& child : scene->children()) {
    if (auto* screen = dynamic_cast<stage::Layer*>(child.get())) return screen;
  }
  return nullptr;
}

std::string GameFixture::sceneName() {
  stage::Layer* screen = layer();
  return screen ? gameClassOf(*screen) : "";
}

std::vector<stage::Node*> GameFixture::allNodes() {
  stage::Scene* scene = host().director().runningScene();
  return scene ? tools::nodesInDrawingOrder(*scene) : std::vector<stage::Node*>{};
}

std::vector<stage::Node*> GameFixture::find(std::string_view picture) {
  std::vector<stage::Node*> found;
  for (stage::Node* node : allNodes()) {
    if (pictureOf(*node) == picture) found.push_back(node);
  }
  return found;
}

stage::Node* GameFixture::findOne(std::string_view picture) {
  const auto found = find(picture);
  EXPECT_EQ(found.size(), 1u) << "nodes made from " << picture;
  // None and several both give null, and the failed expectation does not stop the test, so callers
  // must check the result before using it.
  return found.size() == 1 ? found.front() : nullptr;
}

stage::Color4B GameFixture::pixel(int x, int y) { return host().drawFrame().pixelAt(x, y); }

}  // namespace game::testing
