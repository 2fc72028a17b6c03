// A child let loose on every screen of the game and on every step of each activity, under the
// sanitizers: random taps, drags, long presses, stray fingers, back keys and trips to the background.
// After each run nothing may have broken, and a child who reads the screen must still get on from
// wherever the game was left. SPRINKLE_MONKEY_SEEDS=FIRST:COUNT picks the seeds (scripts/monkey).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/monkey/game_watch.h"
#include "tests/support/monkey/random_child.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

constexpr int kEvents = 1000;
constexpr double kMostGameTime = 120;
// The child who goes on afterwards gets there within this much game time.
constexpr double kFinishWithin = 300;
constexpr int kFramesPerSecond = 60;
constexpr int kLevels = 8;
// The level a child plays to reach the loading screen.
constexpr int kLoadingFrom = 2;
constexpr double kOpenPatience = 2;
// The main screen takes Play once it has settled.
constexpr double kMainScreenSettles = 0.6;
constexpr double kGlance = 0.1;
constexpr double kAfterTap = 0.5;

// How many steps of each level's activity end with a completion burst when a child plays it through; a
// run starts after each of them as well as on the activity's first frame.
constexpr int kStepsOfLevel[kLevels] = {5, 7, 6, 15, 5, 8, 5, 4};

struct StartState {
  std::string screen;  // a menu screen, or "" for an activity
  int level = 0;
  int step = 0;  // steps over before the child is let loose
};

struct MonkeyRun {
  StartState start;
  uint64_t seed;
};

std::string nameOf(const MonkeyRun& run) {
  const StartState& s = run.start;
  const std::string start =
      s.screen.empty() ? "Level" + std::to_string(s.level) + "Step" + std::to_string(s.step) : s.screen;
  return start + "Seed" + std::to_string(run.seed);
}

std::string runName(const ::testing::TestParamInfo<MonkeyRun>& info) { return nameOf(info.param); }

void PrintTo(const MonkeyRun& run, std::ostream* out) { *out << nameOf(run); }

// Seeds 1 to 3 unless SPRINKLE_MONKEY_SEEDS says FIRST:COUNT.
std::vector<uint64_t> seeds() {
  uint64_t first = 1, count = 3;
  if (const char* given = std::getenv("SPRINKLE_MONKEY_SEEDS")) {
    std::sscanf(given, "%lu:%lu", &first, &count);
  }
  std::vector<uint64_t> out;
  for (uint64_t s = first; s < first + count; ++s) out.push_back(s);
  return out;
}

std::vector<MonkeyRun> runs() {
  std::vector<StartState> starts{{"MainScreen"}, {"LevelScreen"}, {"Loading"}};
  for (int level = 1; level <= kLevels; ++level) {
    for (int step = 0; step <= kStepsOfLevel[level - 1]; ++step) starts.push_back({"", level, step});
  }
  std::vector<MonkeyRun> out;
  for (const StartState& start : starts) {
    for (uint64_t seed : seeds()) out.push_back({start, seed});
  }
  return out;
}

bool isActivity(const std::string& screen) {
  return !screen.empty() && screen != "MainScreen" && screen != "LevelScreen" && screen != "Loading";
}

// Thrown by the screen once the steps asked for are over, to cut a scripted play short.
struct StepsOver {};

// The child's screen over the watched game: time passes frame by frame under the watch, and a play can
// be cut short once a number of steps are over.
class WatchedScreen : public FixtureScreen {
 public:
  WatchedScreen(GameFixture& game, GameWatch& watch) : FixtureScreen(game), watch_(watch) {}

  void wait(double seconds) override {
    const long frames = std::lround(seconds * kFramesPerSecond);
    for (long i = 0; i < frames; ++i) {
      watch_.passFrames(1);
      if (stopAt_ && watch_.stepsOver() >= *stopAt_) throw StepsOver{};
    }
  }
  void stopAt(std::optional<int> steps) { stopAt_ = steps; }

 private:
  GameWatch& watch_;
  std::optional<int> stopAt_;
};

class Monkey : public ::testing::TestWithParam<MonkeyRun> {
 protected:
  Monkey()
      : game_(GameFixture::Options{.seed = GetParam().seed}),
        watch_(game_, [this] { return child_.trail(); }),
        screen_(game_, watch_),
        child_(game_, GetParam().seed, [this](int frames) { watch_.passFrames(frames); }) {}

  // Taps `picture` and waits for `screen` to show, the fade over.
  void open(const std::string& picture, const std::string& screen) {
    tapShown(picture);
    ASSERT_TRUE(screen_.waitUntil(
        [&] { return watch_.screen() == screen && !game_.director().inTransition(); }, kOpenPatience))
        << picture << " did not open " << screen << ", on " << watch_.screen();
  }

  // Opens the level map (or an activity from it) with every frame watched, so that what the menus play
  // counts for the menus.
  void openLevelMap() {
    screen_.wait(kMainScreenSettles);
    open("MainPlay.png", "LevelScreen");
  }
  void openActivity(int level) {
    openLevelMap();
    open(formed("Level%d.png", level), activityScene(level));
  }

  // Takes the game to the run's start as a scripted child would.
  void reachStart(const StartState& start) {
    if (start.screen == "MainScreen") {
      screen_.wait(kMainScreenSettles);
    } else if (start.screen == "LevelScreen") {
      openLevelMap();
    } else if (start.screen == "Loading") {
      openActivity(kLoadingFrom);
      ASSERT_TRUE(playActivity(screen_)) << "level " << kLoadingFrom << " was not played through";
      tapShown("uiNext.png");
      ASSERT_TRUE(screen_.waitUntil([&] { return watch_.screen() == "Loading"; }, kOpenPatience));
    } else {
      openActivity(start.level);
      if (start.step == 0) return;
      screen_.stopAt(start.step);
      try {
        playActivity(screen_);
        ADD_FAILURE() << "level " << start.level << " ended before step " << start.step << " was over";
      } catch (const StepsOver&) {
      }
      screen_.stopAt(std::nullopt);
    }
  }

  // Random events until there have been enough of them or enough game time has passed.
  bool letLoose() {
    const double until = game_.time() + kMostGameTime;
    for (int i = 0; i < kEvents && game_.time() < until && !game_.director().isEnded(); ++i) {
      child_.oneEvent();
      watch_.passFrames(child_.pick(0, 2));
      if (!watch_.check()) return false;
    }
    return true;
  }

  void tapShown(const std::string& picture) {
    if (auto node = screen_.shown(picture)) screen_.tapNode(*node);
  }

  // A child who reads the screen goes on from where the game was left: the app back in front and the
  // finger lifted, a popup closed with No, fades and the loading screen waited out, the activity shown
  // played to its Next button; on a menu or the loading screen, on to the next screen. No level button,
  // back key or Yes.
  bool goOn() {
    game_.foreground();
    game_.up({-1e6f, -1e6f});
    screen_.waitUntil([&] { return !game_.director().inTransition(); }, kOpenPatience);
    const std::string from = watch_.screen();
    const auto arrived = [&] {
      const std::string now = watch_.screen();
      if (isActivity(from)) return now == from && nextButton(screen_).has_value();
      return now != from && (from == "MainScreen" ? now == "LevelScreen" : isActivity(now));
    };
    const double giveUp = game_.time() + kFinishWithin;
    while (!arrived() && !game_.director().isEnded()) {
      if (game_.time() > giveUp) return false;
      const std::string now = watch_.screen();
      if (screen_.shown("ExitNoBtn.png")) {
        tapShown("ExitNoBtn.png");
      } else if (game_.director().inTransition() || now == "Loading") {
        screen_.wait(kGlance);
        continue;
      } else if (now == "MainScreen") {
        tapShown("MainPlay.png");
      } else if (now == "LevelScreen") {
        tapShown("Level1.png");
      } else {
        playActivity(screen_);
      }
      screen_.wait(kAfterTap);
      if (!watch_.check()) return false;
    }
    return true;
  }

  GameFixture game_;
  GameWatch watch_;
  WatchedScreen screen_;
  RandomChild child_;
};

TEST_P(Monkey, NothingBreaksAndAChildStillGetsOn) {
  const MonkeyRun& run = GetParam();
  SCOPED_TRACE("seed " + std::to_string(run.seed));
  reachStart(run.start);
  if (::testing::Test::HasFailure()) return;
  child_.note("let loose");
  if (!letLoose()) return;
  const std::string left = watch_.screen();
  const double since = game_.time();
  EXPECT_TRUE(goOn()) << "from " << left << " no way on in " << game_.time() - since << " s, now on "
                      << watch_.screen() << child_.trail();
  watch_.check();
}

INSTANTIATE_TEST_SUITE_P(Starts, Monkey, ::testing::ValuesIn(runs()), runName);

}  // namespace
}  // namespace game::testing
