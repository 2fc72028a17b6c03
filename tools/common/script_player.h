#pragma once

#include <functional>
#include <string_view>

#include "engine/platform/headless/headless_host.h"

namespace tools {

// Plays the driver's touch, key and time commands (`wait`, `tap`, `down`, `move`, `up`, `drag`, `key`) on
// a headless host, one line at a time; lines that only read the game (`shot`, `scene`, ...) do nothing.
class ScriptPlayer {
 public:
  // `afterEach` runs after every frame and every touch or key, e.g. to check what shows.
  explicit ScriptPlayer(stage::HeadlessHost& host, std::function<void()> afterEach = {})
      : host_(host), afterEach_(std::move(afterEach)) {}

  // Plays one line; false when it is not a command this player knows or its numbers are bad.
  bool play(std::string_view line);

 private:
  void frames(long count);
  void done() {
    if (afterEach_) afterEach_();
  }

  stage::HeadlessHost& host_;
  std::function<void()> afterEach_;
};

}  // namespace tools
