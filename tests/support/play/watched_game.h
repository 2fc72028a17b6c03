#pragma once

#include <string>
#include <vector>

#include "tests/support/play/child_screen.h"

namespace game::testing {

// What the game asked of the asset pack since launch.
struct AssetReport {
  std::vector<std::string> loaded;
  std::vector<std::string> missing;
};

// The whole game from its launch on: the screen a child plays, and what the platform sees of it.
class WatchedGame : public ChildScreen {
 public:
  // The Java methods called since the last call, as "method" or "method argument".
  virtual std::vector<std::string> takeAds() = 0;
  // Every asset name looked up since launch (sounds included), and those not found.
  virtual AssetReport assets() = 0;
  // What the game has written on stderr (warnings) since launch; ends the game's output capture.
  virtual std::string takeWarnings() = 0;
};

}  // namespace game::testing
