#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/json_value.h"
#include "tests/support/play/watched_game.h"

namespace game::testing {

// The child's screen over the real automation driver program, spoken to line by line through pipes.
class DriverGame : public WatchedGame {
 public:
  // Starts `program` with `options`; its stderr goes to a file of its own.
  DriverGame(const std::string& program, const std::vector<std::string>& options);
  ~DriverGame() override;
  DriverGame(const DriverGame&) = delete;
  DriverGame& operator=(const DriverGame&) = delete;

  std::string scene() override;
  std::vector<SeenNode> find(std::string_view picture) override;
  void down(stage::Vec2 p) override { finger("down", p); }
  void move(stage::Vec2 p) override { finger("move", p); }
  void up(stage::Vec2 p) override { finger("up", p); }
  void tap(stage::Vec2 p) override { finger("tap", p); }
  void wait(double seconds) override;
  double time() override { return time_; }

  std::vector<std::string> takeAds() override;
  AssetReport assets() override;
  std::string takeWarnings() override;

  // Ends the driver by closing its input; its exit status (-1 when it did not exit normally).
  int finish();

 private:
  // Sends one command and reads its answer; a failed test and a null value when the answer is an error
  // or the driver has gone.
  stage::testing::JsonValue ask(const std::string& command);
  void finger(const char* what, stage::Vec2 p);

  pid_t pid_ = -1;
  FILE* commands_ = nullptr;
  FILE* answers_ = nullptr;
  std::string stderrFile_;
  double time_ = 0;
  int status_ = -1;
  bool gone_ = false;
};

}  // namespace game::testing
