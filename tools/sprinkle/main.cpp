// sprinkle: the game in a desktop window.
#include "engine/platform/desktop/desktop_host.h"
#include "game/app/game_app.h"
#include "tools/common/program_options.h"

int main(int argc, char** argv) {
  const auto options = tools::parseProgramOptions({argv + 1, argv + argc}, {.fullscreen = true},
                                                  "sprinkle [--assets DIR] [--size WxH] [--fullscreen]");
  if (!options) return 2;
  stage::DesktopHost host({.screen = {float(options->size.width), float(options->size.height)},
                           .fullscreen = options->fullscreen});
  host.engine().files().setRoots({options->assets});
  game::GameApp app;
  return host.run(app);
}
