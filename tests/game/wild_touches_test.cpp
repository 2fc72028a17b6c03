#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/game_fixture.h"
#include "tests/support/monkey/game_watch.h"
#include "tests/support/monkey/random_child.h"

// A child let loose on the whole game from its launch, on devices of several shapes, with what a player
// or the platform sees checked after every event; then a parent's way out must still work.
namespace game::testing {
namespace {

constexpr uint64_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};
constexpr int kEventsPerSeed = 400;
// Device screens taken in turn by the seeds: 4:3, 5:4 (layers squeezed vertically), 16:9.
constexpr stage::Size kDeviceScreens[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};
constexpr double kLongestLoading = 4.5;
constexpr int kFramesPerSecond = 60;

bool activity(const std::string& name) {
  return name != "MainScreen" && name != "LevelScreen" && name != "Loading";
}

class WildGame {
 public:
  explicit WildGame(uint64_t seed)
      : game_(options(seed)),
        watch_(game_, [this] { return child_.trail(); }),
        child_(game_, seed, [this](int frames) { watch_.passFrames(frames); }) {}

  // Plays `events` random events, checking after each; false once something is wrong.
  bool play(int events) {
    for (int i = 0; i < events && !ended(); ++i) {
      child_.oneEvent();
      watch_.passFrames(child_.pick(0, 2));
      if (!watch_.check()) return false;
    }
    return true;
  }

  // A parent's way out: bring the app back, lift the finger, wait, close popups, leave activities. Then
  // the screen reached must still answer its main button.
  void recover() {
    game_.foreground();
    game_.up({-1e6f, -1e6f});
    for (int attempt = 0; attempt < 6 && !ended(); ++attempt) {
      passTime(1.2);
      const std::string name = game_.sceneName();
      if (game_.find("ExitNoBtn.png").size() > 0) {
        game_.back();
      } else if (name == "Loading") {
        passTime(kLongestLoading);
      } else if (activity(name)) {
        game_.back();
        watch_.passFrames(1);
        if (game_.find("ExitYesBtn.png").size() == 1) game_.tapNode(*game_.find("ExitYesBtn.png").front());
      } else if (!game_.director().inTransition()) {
        answersItsButton(name);
        return;
      }
    }
    if (ended()) return;
    ADD_FAILURE() << "stuck on " << game_.sceneName() << child_.trail();
  }

  std::string trail() const { return child_.trail(); }

 private:
  static GameFixture::Options options(uint64_t seed) {
    GameFixture::Options o;
    o.seed = seed;
    o.screen = kDeviceScreens[seed % std::size(kDeviceScreens)];
    return o;
  }

  bool ended() { return game_.director().isEnded(); }
  void passTime(double seconds) { watch_.passFrames(int(seconds * kFramesPerSecond + 0.5)); }

  void answersItsButton(const std::string& name) {
    const bool onMain = name == "MainScreen";
    const auto buttons = game_.find(onMain ? "MainPlay.png" : "Level1.png");
    ASSERT_EQ(buttons.size(), 1u) << "no way on from " << name << trail();
    game_.tapNode(*buttons.front());
    passTime(1.2);
    const std::string reached = game_.sceneName();
    EXPECT_TRUE(onMain ? reached == "LevelScreen" : activity(reached))
        << "the " << name << " no longer answers: " << reached << trail();
  }

  GameFixture game_;
  GameWatch watch_;
  RandomChild child_;
};

class WildTouches : public ::testing::TestWithParam<uint64_t> {};

TEST_P(WildTouches, NothingBreaksAndTheChildIsNeverStuck) {
  const uint64_t seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  WildGame game(seed);
  if (!game.play(kEventsPerSeed)) {
    ADD_FAILURE() << "after the events above" << game.trail();
    return;
  }
  game.recover();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WildTouches, ::testing::ValuesIn(kSeeds));

}  // namespace
}  // namespace game::testing
