#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Lines of ways shared by several benchmarks. A level opened from the map by its button (window units).
#define BENCH_LEVEL(x, y) "wait 1; tap 617 177; wait 1; tap " #x " " #y
// Level 6 until its colours: the stove lit, the water and the sugar poured in.
#define BENCH_KITCHEN_COLOURS                                                 \
  BENCH_LEVEL(779, 484)                                                       \
  "; wait 3; tap 534.8 152; wait 1.4; drag 265.6 260 533.8 364 10; wait 5.9;" \
  "drag 251.2 310 533.8 364 10; wait 4.8"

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
