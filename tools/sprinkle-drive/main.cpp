// sprinkle-drive: the game headless under a virtual clock, driven one command per line on stdin,
// answering each with one line of JSON on stdout.
#include <iostream>
#include <string>

#include "tools/common/headless_game_session.h"
#include "tools/common/program_options.h"
#include "tools/sprinkle-drive/driver.h"
#include "tools/sprinkle-drive/line_reader.h"

int main(int argc, char** argv) {
  // argv[0], the program's own name, is left out of the parsed arguments.
  const auto options = tools::parseProgramOptions(
      {argv + 1, argv + argc},
      {.name = "sprinkle-drive",
       .summary =
           "Runs the game headless under a virtual clock. Reads one command per line on standard input\n"
           "(wait S, tap X Y, drag X1 Y1 X2 Y2 N, down/move/up X Y, key back, background, foreground,\n"
           "scene, find PICTURE, tree, sounds, ads, globals, assets, shot FILE) and answers each with\n"
           "one line of JSON; coordinates are design units of the 1024 x 768 window, origin bottom-left.",
       .accepted = {.seed = true}});
  // Exit status 2 means the options gave no result, 1 below that the game did not launch, and 0 a
  // request for help or the end of input.
  if (!options) return 2;
  if (options->help) return 0;
  tools::HeadlessGameSession session({.screen = {float(options->size.width), float(options->size.height)},
                                      .seed = options->seed,
                                      .assetRoot = options->assets});
  if (!session.launched()) {
    std::cerr << "sprinkle-drive: the game did not launch\n";
    return 1;
  }
  // The driver works on the session, so it is declared after it and destroyed before it.
  drive::Driver driver(session);
  drive::LineReader reader(std::cin);
  std::string line;
  for (auto result = reader.next(line); result != drive::LineReader::Result::End;
       result = reader.next(line)) {
    // The reader has already dropped the text of such a line, so it is answered here without
    // reaching the driver. The session carries on with the next line, and answers stay one to one
    // with input lines, blank ones included.
    if (result == drive::LineReader::Result::TooLong) {
      std::cout << R"({"error": "line longer than )" << drive::LineReader::kMaxLineBytes << R"( bytes"})";
    } else {
      std::cout << driver.handle(line);
    }
    // A caller may wait for this answer before sending its next command; left in the buffer of a
    // pipe, it would stall both sides.
    std::cout << '\n' << std::flush;
  }
  return 0;
}
