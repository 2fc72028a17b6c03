#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

// A child let loose on the game: a seeded storm of taps, drags, long presses, stray fingers, back keys
// and trips to the background.
namespace game::testing {

class RandomChild {
 public:
  // `passFrames` lets frames go by, so that whoever watches the game sees each of them.
  RandomChild(GameFixture& game, uint64_t seed, std::function<void(int frames)> passFrames);

  // One random event and the frames it takes, noted in the trail.
  void oneEvent();
  // The last events, oldest first, for a failure message.
  std::string trail() const;
  // Notes a line in the trail (what the game answered, say).
  void note(const std::string& line);
  // A whole number from `low` to `high` from the child's own random source.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  float pickFloat(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  std::vector<stage::Node*> nodes();
  // A point a child would touch: mostly on something pressable, sometimes on anything drawn, sometimes
  // anywhere or far away.
  stage::Vec2 target();
  void drag();
  void longPress();

  GameFixture& game_;
  std::mt19937_64 random_;
  std::function<void(int)> passFrames_;
  std::deque<std::string> trail_;
};

}  // namespace game::testing
