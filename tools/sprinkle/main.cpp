// sprinkle: the game in a desktop window.
#include "engine/platform/desktop/desktop_host.h"
#include "game/app/game_app.h"
#include "tools/common/program_options.h"

int main(int argc, char** argv) {
  const auto options = tools::parseProgramOptions(
      {argv + 1, argv + argc},
      {.name = "sprinkle",
       .summary =
           "Plays the game in a window. The mouse is the finger; Escape and Backspace are the back key;\n"
           "losing focus or minimizing the window sends the game to the background.",
       .accepted = {.fullscreen = true}});
  // Status 2 marks options that gave no result; a request for help ends with 0 before any window
  // is made.
  if (!options) return 2;
  if (options->help) return 0;
  stage::DesktopHost host({.screen = {float(options->size.width), float(options->size.height)},
                           .fullscreen = options->fullscreen});
  // The asset root is set before the app is constructed and run, so file lookups from then on use
  // it.
  host.engine().files().setRoots({options->assets});
  // Declared after the host, so it is destroyed first, while the engine still exists.
  game::GameApp app;
  return host.run(app);
}
