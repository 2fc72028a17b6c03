/*
 * Takes the first word of a line as the command, reads its numbers and drives the host with them.
 * Only `wait` and `drag` advance frames here, and the callback runs after each frame and after the
 * input.
 */
#include "tools/common/script_player.h"

#include <cmath>
#include <sstream>
#include <string>

namespace tools {

void ScriptPlayer::frames(long count) {
  for (; count > 0; --count) {
    host_.advanceFrames(1);
    done();
  }
}

bool ScriptPlayer::play(std::string_view line) {
  std::istringstream words{std::string(line)};
  std::string command;
  words >> command;
  if (command == "wait") {
    double seconds = 0;
    // Written as a negated comparison so that a NaN is refused too.
    if (!(words >> seconds) || !(seconds >= 0)) return false;
    // Sixty frames make a second: "wait 0.5" plays 30.
    frames(std::lround(seconds * 60));
    return true;
  }
  if (command == "key") {
    std::string name;
    words >> name;
    host_.keyRelease(name == "back" ? stage::KeyCode::Back : stage::KeyCode::Other);
    done();
    return true;
  }
  float x = 0, y = 0;
  // Judged only later, because `shot` and `scene` need no point.
  const bool point = bool(words >> x >> y);
  if (command == "drag") {
    float x2 = 0, y2 = 0;
    int steps = 0;
    if (!point || !(words >> x2 >> y2 >> steps) || steps < 1) return false;
    host_.touchDown({x, y});
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      // With 4 steps from x 0 to 100 the moves go to 25, 50, 75 and 100, each after a frame.
      const float f = float(i) / float(steps);
      host_.touchMove({x + (x2 - x) * f, y + (y2 - y) * f});
    }
    frames(1);
    host_.touchUp({x2, y2});
    done();
    return true;
  }
  using Touch = void (stage::HeadlessHost::*)(stage::Vec2);
  Touch touch = command == "tap"    ? &stage::HeadlessHost::tap
                : command == "down" ? &stage::HeadlessHost::touchDown
                : command == "move" ? &stage::HeadlessHost::touchMove
                : command == "up"   ? &stage::HeadlessHost::touchUp
                                    : nullptr;
  if (!touch) return command == "shot" || command == "scene";
  if (!point) return false;
  (host_.*touch)({x, y});
  done();
  return true;
}

}  // namespace tools
