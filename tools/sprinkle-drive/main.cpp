// sprinkle-drive: the game headless under a virtual clock, driven one command per line on stdin,
// answering each with one line of JSON on stdout.
#include <iostream>
#include <string>

#include "tools/common/headless_game_session.h"
#include "tools/common/program_options.h"
#include "tools/sprinkle-drive/driver.h"
#include "tools/sprinkle-drive/line_reader.h"

int main(int argc, char** argv) {
  const auto options = tools::parseProgramOptions({argv + 1, argv + argc}, {.seed = true},
                                                  "sprinkle-drive [--assets DIR] [--size WxH] [--seed N]");
  if (!options) return 2;
  tools::HeadlessGameSession session({.screen = {float(options->size.width), float(options->size.height)},
                                      .seed = options->seed,
                                      .assetRoot = options->assets});
  if (!session.launched()) {
    std::cerr << "sprinkle-drive: the game did not launch\n";
    return 1;
  }
  drive::Driver driver(session);
  drive::LineReader reader(std::cin);
  std::string line;
  for (auto result = reader.next(line); result != drive::LineReader::Result::End;
       result = reader.next(line)) {
    if (result == drive::LineReader::Result::TooLong) {
      std::cout << R"({"error": "line longer than )" << drive::LineReader::kMaxLineBytes << R"( bytes"})";
    } else {
      std::cout << driver.handle(line);
    }
    std::cout << '\n' << std::flush;
  }
  return 0;
}
