#include "tests/support/game_fixture.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/button.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "game/app/globals.h"
#include "tests/support/test_paths.h"

namespace game::testing {
namespace {

constexpr std::string_view kGameNamespace = "game::";

std::string demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

// Depth-first in drawing order: children below the node, the node, children above it.
void collect(stage::Node* node, std::vector<stage::Node*>& out) {
  const auto& children = node->children();
  auto firstAbove = std::find_if(children.begin(), children.end(),
                                 [](const auto& child) { return child->localZOrder() >= 0; });
  for (auto it = children.begin(); it != firstAbove; ++it) collect(it->get(), out);
  out.push_back(node);
  for (auto it = firstAbove; it != children.end(); ++it) collect(it->get(), out);
}

}  // namespace

std::string pictureOf(const stage::Node& node) {
  if (auto* sprite = dynamic_cast<const stage::Sprite*>(&node)) return sprite->pictureName();
  if (auto* button = dynamic_cast<const stage::Button*>(&node)) return button->pictureName();
  if (auto* bar = dynamic_cast<const stage::ProgressBar*>(&node)) return bar->sprite()->pictureName();
  if (auto* emitter = dynamic_cast<const stage::ParticleEmitter*>(&node)) return emitter->descriptionName();
  return "";
}

std::string gameClassOf(const stage::Node& node) {
  const std::string name = demangled(typeid(node));
  if (!name.starts_with(kGameNamespace)) return "";
  return name.substr(kGameNamespace.size());
}

GameFixture::GameFixture(const Options& options)
    : audio_([this] { return host_.time(); }), ads_([this] { return host_.time(); }), host_(options.screen) {
  resetGlobals();
  host_.engine().files().setRoots(
      {options.assetRoot.empty() ? stage::testing::assetPackDir() : options.assetRoot});
  host_.engine().setAudio(&audio_);
  host_.engine().setAds(&ads_);
  host_.setRandomSeed(options.seed);
  app_ = std::make_unique<GameApp>();
  EXPECT_TRUE(host_.launch(*app_)) << "the game refused to launch";
}

GameFixture::~GameFixture() = default;

void GameFixture::openActivity(int level) {
  constexpr double kPastKeyDelay = 0.6;  // the main screen is settled
  constexpr double kPlayDelay = 0.4;
  constexpr double kLevelDelay = 1.0;
  advance(kPastKeyDelay);
  if (stage::Node* play = findOne("MainPlay.png")) tapNode(*play);
  advance(kPlayDelay);
  frames(1);
  if (stage::Node* button = findOne("Level" + std::to_string(level) + ".png")) tapNode(*button);
  advance(kLevelDelay);
  frames(1);
  EXPECT_EQ(ViewNo, level) << "the level map did not open level " << level;
}

void GameFixture::drag(stage::Vec2 from, stage::Vec2 to, int steps) {
  down(from);
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    move(from + (to - from) * (float(i) / float(steps)));
  }
  frames(1);
  up(to);
}

stage::Vec2 GameFixture::layerToWindow(stage::Vec2 layerPoint) {
  stage::Layer* screen = layer();
  return screen ? screen->convertToWorldSpace(layerPoint) : layerPoint;
}

void GameFixture::tapNode(const stage::Node& node) {
  const stage::Rect box = node.boundingBox();
  const stage::Vec2 centre{box.midX(), box.midY()};
  tap(node.parent() ? node.parent()->convertToWorldSpace(centre) : centre);
}

std::vector<std::string> GameFixture::takeEffects() {
  std::vector<std::string> names;
  for (const stage::AudioCall& call : audio_.takeCalls()) {
    if (call.op == stage::AudioOp::Effect) names.push_back(call.name);
  }
  return names;
}

std::vector<std::string> GameFixture::takeAdMethods() {
  std::vector<std::string> names;
  for (const auto& call : ads_.takeCalls()) names.push_back(call.method);
  return names;
}

stage::Layer* GameFixture::layer() {
  stage::Scene* scene = host_.director().runningScene();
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
  std::vector<stage::Node*> nodes;
  if (stage::Scene* scene = host_.director().runningScene()) collect(scene, nodes);
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](stage::Node* a, stage::Node* b) { return a->globalZOrder() < b->globalZOrder(); });
  return nodes;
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
  return found.size() == 1 ? found.front() : nullptr;
}

stage::Color4B GameFixture::pixel(int x, int y) { return host_.drawFrame().pixelAt(x, y); }

}  // namespace game::testing
