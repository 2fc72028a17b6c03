/*
 * Lets a child player act on a game in this process, and reports its ads, looked-up files and
 * warnings in the same form as the driver version. CapturedLaunch is the first base of
 * InProcessGame, so the game exists before the screen takes its reference and is destroyed after
 * it.
 */
#include "tests/support/play/fixture_screen.h"

#include <gtest/gtest.h>

#include "engine/platform/engine.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {

std::vector<SeenNode> FixtureScreen::find(std::string_view picture) {
  std::vector<SeenNode> seen;
  for (stage::Node* node : game_.find(picture)) {
    seen.push_back({.id = int64_t(node->serial()),
                    .picture = std::string(picture),
                    .at = tools::worldPosition(*node),
                    .box = tools::worldBox(*node),
                    .opacity = int(node->opacity()),
                    .visible = tools::isShown(*node),
                    .clipped = tools::isClipped(*node),
                    .scale = {node->scaleX(), node->scaleY()},
                    .z = node->localZOrder(),
                    .actions = int(node->numberOfRunningActions())});
  }
  return seen;
}

std::vector<std::string> FixtureScreen::takeAds() {
  std::vector<std::string> calls;
  for (const auto& call : game_.ads().takeCalls())
    calls.push_back(call.arg ? call.method + " " + std::to_string(*call.arg) : call.method);
  return calls;
}

AssetReport FixtureScreen::assets() {
  auto& files = game_.host().engine().files();
  // The recording audio opens no file: look its names up as a real backend would.
  for (const stage::AudioCall& call : game_.audio().calls()) {
    // Called for its side effect: it enters the name in the lookup lists read below, so this loop
    // must come first.
    if (!call.name.empty()) files.fullPathFor(call.name);
  }
  AssetReport report;
  for (const std::string& name : files.lookedUp()) {
    (files.notFound().contains(name) ? report.missing : report.loaded).push_back(name);
  }
  return report;
}

CapturedLaunch::CapturedLaunch(const GameFixture::Options& options) {
  ::testing::internal::CaptureStderr();
  // Built in the body, not the initializer list, so that what the launch writes is already
  // captured.
  fixture = std::make_unique<GameFixture>(options);
}

InProcessGame::~InProcessGame() {
  // Ends a capture not yet taken, as GoogleTest allows one stderr capture at a time.
  if (capturing_) takeWarnings();
}

std::string InProcessGame::takeWarnings() {
  // A capture can be fetched once; later calls return an empty text.
  if (!capturing_) return {};
  capturing_ = false;
  return ::testing::internal::GetCapturedStderr();
}

}  // namespace game::testing
