// sprinkle-web: the game in a web page.
#include "engine/platform/web/web_host.h"
#include "game/app/game_app.h"

namespace {

// The pack the page preloads into the browser's file system.
constexpr const char* kAssetRoot = "/assets";

}  // namespace

int main() {
  // The browser keeps calling frames after main has returned, so the host and the app outlive it.
  static stage::WebHost host;
  host.engine().files().setRoots({kAssetRoot});
  static game::GameApp app;
  return host.run(app);
}
