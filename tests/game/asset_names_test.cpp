// Every asset the game can ask for is one the asset pack provides: names formed from tables are
// checked as tables, everything else by walking every screen and recording what was looked up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/engine.h"
#include "game/app/helpers.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"
#include "tests/support/test_paths.h"
#include "tools/sprinkle-assets/manifest_reader.h"

namespace game::testing {
namespace {

const assets::AssetManifest& manifest() {
  static const auto result =
      assets::ManifestReader::readFile(stage::testing::sourceDir() + "/assets/manifest.tsv");
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  return *result.manifest;
}

template <class Names>
std::set<std::string> notInManifest(const Names& names) {
  std::set<std::string> absent;
  for (const auto& name : names) {
    if (!manifest().contains(name)) absent.insert(name);
  }
  return absent;
}

TEST(AssetNames, RandomlyChosenSoundsAreInTheManifest) {
  EXPECT_THAT(notInManifest(kPraiseSounds), ::testing::IsEmpty());
  EXPECT_THAT(notInManifest(kSparkleSounds), ::testing::IsEmpty());
}

// Main screen and its popup, the map, activity `level` with its popup and completion, Next, the
// loading screen and the activity after it.
void walkEveryScreen(GameFixture& game, int level) {
  game.advance(0.6);
  game.back();
  game.advance(0.5);
  game.back();
  game.openActivity(level);
  game.advance(0.6);
  game.back();
  game.advance(0.5);
  game.back();
  for (stage::Node* done : game.find("Level" + std::to_string(level) + ".png")) game.tapNode(*done);
  game.advance(0.5);
  for (stage::Node* next : game.find("uiNext.png")) game.tapNode(*next);
  game.advance(5);
}

TEST(AssetNames, EveryScreenAsksOnlyForAssetsOfTheManifestAndFindsThemAll) {
  for (int level = 1; level <= 8; ++level) {
    GameFixture game;
    walkEveryScreen(game, level);
    auto& files = game.host().engine().files();
    // The recording audio plays nothing, so its names are looked up here as a real backend would.
    std::set<std::string> sounds;
    for (const stage::AudioCall& call : game.audio().calls()) {
      if (!call.name.empty()) sounds.insert(call.name);
    }
    for (const std::string& sound : sounds) files.fullPathFor(sound);
    EXPECT_GT(sounds.size(), 3u) << "the walk played too few sounds";
    EXPECT_THAT(files.notFound(), ::testing::IsEmpty()) << "level " << level;
    EXPECT_THAT(notInManifest(files.lookedUp()), ::testing::IsEmpty()) << "level " << level;
    EXPECT_GT(files.lookedUp().size(), 30u) << "the walk reached too few screens";
  }
}

// Pictures the game forms from a format and numbers, 1 to `first` (and 1 to `second`), which no single
// walk meets all of (a child wears one item of each category).
struct FormedNames {
  const char* format;
  int first;
  int second = 0;
};
constexpr FormedNames kFormedNames[] = {
    {"MV%d%d.png", 6, 10}, {"DV%d%d.png", 6, 10}, {"Van%d%d.png", 3, 5}, {"Candy%d%d.png", 5, 5},
    {"CandyUp3%d.png", 5}, {"CSchar%d.png", 3},  // the customers come in an order of the seed's
    {"CMcolo%d.png", 5},                         // the spot of each colour poured
};

std::set<std::string> formedNames() {
  std::set<std::string> names(kPraiseSounds.begin(), kPraiseSounds.end());
  names.insert(kSparkleSounds.begin(), kSparkleSounds.end());
  for (const FormedNames& formedName : kFormedNames) {
    for (int first = 1; first <= formedName.first; ++first) {
      if (formedName.second == 0) names.insert(formed(formedName.format, first));
      for (int second = 1; second <= formedName.second; ++second)
        names.insert(formed(formedName.format, first, second));
    }
  }
  return names;
}

// The names a game has looked up, sounds included.
void addLookedUp(FixtureScreen& screen, std::set<std::string>& names) {
  const AssetReport report = screen.assets();
  names.insert(report.loaded.begin(), report.loaded.end());
  names.insert(report.missing.begin(), report.missing.end());
}

TEST(AssetNames, EveryManifestNameIsOneTheGameForms) {
  std::set<std::string> formable = formedNames();
  for (int level = 1; level <= 8; ++level) {
    GameFixture game;
    FixtureScreen screen(game);
    walkEveryScreen(game, level);
    addLookedUp(screen, formable);
  }
  {
    GameFixture game;
    FixtureScreen child(game);
    game.openActivity(1);
    for (int level = 1; level <= 8; ++level) {
      ASSERT_TRUE(playActivity(child)) << "level " << level;
      child.tapNode(*nextButton(child));
      child.wait(5);
    }
    addLookedUp(child, formable);
  }
  std::vector<std::string> unformable;
  for (const auto& entry : manifest().entries()) {
    if (!formable.contains(entry.name)) unformable.push_back(entry.name);
  }
  EXPECT_THAT(unformable, ::testing::IsEmpty()) << "in the manifest, but the game never asks for them";
}

}  // namespace
}  // namespace game::testing
