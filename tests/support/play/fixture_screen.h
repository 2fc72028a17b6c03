#pragma once

#include <memory>

#include "tests/support/game_fixture.h"
#include "tests/support/play/watched_game.h"

namespace game::testing {

// The child's screen over a game running in this process.
class FixtureScreen : public WatchedGame {
 public:
  explicit FixtureScreen(GameFixture& game) : game_(game) {}

  std::string scene() override { return game_.sceneName(); }
  std::vector<SeenNode> find(std::string_view picture) override;
  void down(stage::Vec2 p) override { game_.down(p); }
  void move(stage::Vec2 p) override { game_.move(p); }
  void up(stage::Vec2 p) override { game_.up(p); }
  void tap(stage::Vec2 p) override { game_.tap(p); }
  void wait(double seconds) override { game_.advance(seconds); }
  double time() override { return game_.time(); }

  std::vector<std::string> takeAds() override;
  AssetReport assets() override;
  // Nothing is captured here: see InProcessGame.
  std::string takeWarnings() override { return {}; }

 private:
  GameFixture& game_;
};

// Starts capturing stderr, then launches the game (a base, so that it is built before the screen).
struct CapturedLaunch {
  explicit CapturedLaunch(const GameFixture::Options& options);
  std::unique_ptr<GameFixture> fixture;
};

// A game launched in this process with its stderr captured from before the launch.
class InProcessGame : private CapturedLaunch, public FixtureScreen {
 public:
  explicit InProcessGame(const GameFixture::Options& options)
      : CapturedLaunch(options), FixtureScreen(*fixture) {}
  ~InProcessGame() override;
  std::string takeWarnings() override;

 private:
  bool capturing_ = true;
};

}  // namespace game::testing
