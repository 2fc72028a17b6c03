#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// The way to a moment of play in the driver's command language: the README demo's lines up to (not
// including) a line, then lines of its own.
struct ScriptedWay {
  const char* demoUntil;  // a line of the demo, or "" to start from the launch
  const char* then;       // more lines, separated by ';'
};

inline std::vector<std::string> linesOf(const ScriptedWay& way) {
  std::vector<std::string> lines;
  if (*way.demoUntil) {
    std::ifstream demo(SPRINKLE_SOURCE_DIR "/scripts/demo.drive");
    for (std::string line; std::getline(demo, line) && line != way.demoUntil;) lines.push_back(line);
  }
  std::istringstream rest(way.then);
  for (std::string line; std::getline(rest, line, ';');) lines.push_back(line);
  return lines;
}

}  // namespace bench
