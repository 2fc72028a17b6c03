// A child plays the whole game: from the main screen to the level map, level 1 to its end, and then every
// Next button through the loading screen, each level played to its end, to level 8 and round to level 1
// again. The game runs in this process and behind the real automation driver, with several seeds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/activity_scenes.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/driver_game.h"
#include "tests/support/play/fixture_screen.h"
#include "tests/support/test_paths.h"
#include "tools/common/program_options.h"
#include "tools/sprinkle-assets/manifest_reader.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

// The Java calls of each passage of the walk.
const Calls kMainScreenShown{"bannerAdTop"};
const Calls kMapFromPlay{};
const Calls kLevelChosen{"interstitialAd"};
const Calls kActivityPlayed{};
const Calls kLoadingShown{"hideBanner", "showRectangleBanner 1"};
const Calls kLoadingLeft{"interstitialAd", "bannerAdTop", "rectangleBannerHide"};

constexpr int kLevels = 8;
constexpr double kPastMainKeyDelay = 0.6;
// Longer than any screen takes to open after its button (Play 0.4 s, a level 1 s, Next 0.4 s).
constexpr double kOpenPatience = 1.5;
constexpr double kLoading = 4;
// The loading screen's 4 s, give or take a frame either side of it.
constexpr double kLoadingSlack = 2.0 / 60;
constexpr const char* kMakeupWorn = "MV%d%d.png";

enum class Way { InProcess, Driver };

struct Run {
  Way way;
  uint64_t seed;
};

std::string runName(const ::testing::TestParamInfo<Run>& info) {
  return std::string(info.param.way == Way::InProcess ? "InProcess" : "Driver") + "Seed" +
         std::to_string(info.param.seed);
}

// The pack to play from: SPRINKLE_TEST_ASSETS names an art pack to check, else the placeholder pack.
std::string assetRoot() {
  const char* pack = std::getenv("SPRINKLE_TEST_ASSETS");
  return pack && *pack ? pack : tools::defaultAssetRoot();
}

std::unique_ptr<WatchedGame> launch(const Run& run) {
  if (run.way == Way::InProcess)
    return std::make_unique<InProcessGame>(GameFixture::Options{.seed = run.seed, .assetRoot = assetRoot()});
  return std::make_unique<DriverGame>(
      SPRINKLE_DRIVE_PATH,
      std::vector<std::string>{"--seed", std::to_string(run.seed), "--assets", assetRoot()});
}

bool arrivedAt(WatchedGame& game, const std::string& scene) {
  return game.waitUntil([&] { return game.scene() == scene; }, kOpenPatience);
}

class WholeGame : public ::testing::TestWithParam<Run> {
 protected:
  void SetUp() override {
    game_ = launch(GetParam());
    taste_ = ChildTaste::forSeed(GetParam().seed);
  }
  // However far the child got, what the run asked of the asset pack.
  void TearDown() override { checkAssets(); }

  // Nothing missing, nothing warned about, nothing outside the manifest; prints the manifest's share the
  // run loaded.
  void checkAssets() {
    const AssetReport assets = game_->assets();
    EXPECT_THAT(assets.missing, ::testing::IsEmpty());
    EXPECT_EQ(game_->takeWarnings(), "");
    const auto manifest =
        assets::ManifestReader::readFile(stage::testing::sourceDir() + "/assets/manifest.tsv");
    ASSERT_TRUE(manifest.manifest);
    std::vector<std::string> unknown;
    for (const std::string& name : assets.loaded) {
      if (!manifest.manifest->contains(name)) unknown.push_back(name);
    }
    EXPECT_THAT(unknown, ::testing::IsEmpty()) << "loaded, but not in the manifest";
    const size_t known = assets.loaded.size() - unknown.size(), entries = manifest.manifest->entries().size();
    std::printf("[ assets   ] the run loaded %zu of the manifest's %zu names (%.0f%%), %zu missing\n", known,
                entries, 100.0 * double(known) / double(entries), assets.missing.size());
  }

  // Taps the picture's node as the child sees it, and waits for `scene` to open.
  void openBy(const std::string& picture, const std::string& scene) {
    const auto node = game_->shown(picture);
    ASSERT_TRUE(node) << picture << " on " << game_->scene();
    game_->tapNode(*node);
    ASSERT_TRUE(arrivedAt(*game_, scene)) << "after " << picture << ", on " << game_->scene();
  }

  // Plays the level on screen to its end; the make-up worn when it is done.
  void play(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(game_->scene(), activityScene(level));
    ASSERT_TRUE(playActivity(*game_, taste_)) << "no Next button on " << game_->scene();
    EXPECT_EQ(game_->takeAds(), kActivityPlayed);
    if (activityScene(level) == "MakeUp") madeUp_ = worn(*game_, kMakeupWorn, 6, 10);
  }

  // Next, the loading screen for its 4 s, and the level after it.
  void goOn(int level) {
    SCOPED_TRACE("to level " + std::to_string(level));
    openBy("uiNext.png", "Loading");
    if (HasFatalFailure()) return;
    EXPECT_EQ(game_->takeAds(), kLoadingShown);
    const double shown = game_->time();
    ASSERT_TRUE(game_->waitUntil([&] { return game_->scene() != "Loading"; }, kLoading + kOpenPatience));
    EXPECT_NEAR(game_->time() - shown, kLoading, kLoadingSlack);
    EXPECT_EQ(game_->scene(), activityScene(level));
    EXPECT_EQ(game_->takeAds(), kLoadingLeft);
  }

  std::unique_ptr<WatchedGame> game_;
  ChildTaste taste_;
  std::vector<std::string> madeUp_;
};

TEST_P(WholeGame, EveryLevelInTurnThroughTheLoadingScreensAndRoundToTheFirst) {
  ASSERT_EQ(game_->scene(), "MainScreen");
  game_->wait(kPastMainKeyDelay);
  EXPECT_EQ(game_->takeAds(), kMainScreenShown);
  openBy("MainPlay.png", "LevelScreen");
  if (HasFatalFailure()) return;
  EXPECT_EQ(game_->takeAds(), kMapFromPlay);
  openBy("Level1.png", activityScene(1));
  if (HasFatalFailure()) return;
  EXPECT_EQ(game_->takeAds(), kLevelChosen);

  for (int step = 0; step < kLevels; ++step) {
    const int level = step + 1, next = level % kLevels + 1;
    play(level);
    if (HasFatalFailure()) return;
    goOn(next);
    if (HasFatalFailure()) return;
    if (activityScene(next) == "GirlDressup") {
      EXPECT_THAT(madeUp_, ::testing::SizeIs(6)) << "a make-up of every category";
      EXPECT_EQ(worn(*game_, kMakeupWorn, 6, 10), madeUp_) << "the dress-up girl wears the make-up";
    }
  }
  play(1);
}

INSTANTIATE_TEST_SUITE_P(Ways, WholeGame,
                         ::testing::Values(Run{Way::InProcess, 1}, Run{Way::InProcess, 2},
                                           Run{Way::InProcess, 3}, Run{Way::Driver, 1}, Run{Way::Driver, 2},
                                           Run{Way::Driver, 3}),
                         runName);

}  // namespace
}  // namespace game::testing
