// Command lines as a script or a typist may send them to the automation driver: any bytes, one command
// a line, answered on a live game with one line of JSON each, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/common/headless_game_session.h"
#include "tools/sprinkle-drive/driver.h"

namespace {

// Each input is a short script on a freshly launched game, so that a failing input fails alone.
constexpr int kMostLines = 32;
// The protocol allows a day's wait and a hundred thousand moves; an input keeps to a moment of play so
// that the fuzzer tries many of them.
constexpr double kLongestWait = 2;
constexpr long kMostDragMoves = 120;

std::string firstWord(std::string_view line, std::string& rest) {
  std::istringstream in{std::string(line)};
  std::string word;
  in >> word;
  std::getline(in, rest);
  return word;
}

// Lines the harness leaves out: a long wait or drag (slow, not different), and a shot (it would write
// wherever the input says).
bool leftOut(std::string_view line) {
  std::string rest;
  const std::string command = firstWord(line, rest);
  if (command == "shot") return true;
  std::istringstream in(rest);
  std::string last;
  for (std::string word; in >> word;) last = word;
  if (command == "wait") return std::abs(std::strtod(last.c_str(), nullptr)) > kLongestWait;
  if (command == "drag") return std::labs(std::strtol(last.c_str(), nullptr, 10)) > kMostDragMoves;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tools::HeadlessGameSession session({});
  if (!session.launched()) std::abort();
  drive::Driver driver(session);
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int line = 0; line < kMostLines && start <= script.size(); ++line) {
    const size_t end = std::min(script.find('\n', start), script.size());
    const std::string_view command = script.substr(start, end - start);
    start = end + 1;
    if (leftOut(command)) continue;
    const std::string answer = driver.handle(command);
    if (answer.empty() || answer.front() != '{' || answer.back() != '}' ||
        answer.find('\n') != std::string::npos)
      std::abort();
  }
  return 0;
}
