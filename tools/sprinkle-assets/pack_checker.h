#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// What a pack lacks or holds in excess, compared with the manifest.
struct CheckReport {
  std::vector<std::string> missing;    // names the game asks for that no search folder holds
  std::vector<std::string> extra;      // pack files that nothing names, or that an earlier folder shadows
  std::vector<std::string> wrongSize;  // pictures more than twice as large or small as planned
  std::vector<std::string> corrupt;    // files the game names but cannot load
  std::vector<std::string> warnings;   // files the game loads with a warning (values it caps, say)
  // Entries that are no readable file or folder: FIFOs, devices, links that lead nowhere or in a loop,
  // folders that cannot be listed. The game takes none of them as an asset.
  std::vector<std::string> unreadable;
  size_t checked = 0;  // manifest entries looked at

  // True when the game finds every asset it names in a readable state.
  bool passed() const { return missing.empty() && corrupt.empty(); }
};

// Compares an asset pack folder (DIR/<search folder>/<name>) with the manifest, finding each name the
// way the game does (in the first search folder that has it) and loading it with the game's own
// loaders and size limits: PNG decoding, the particle description reader, FreeType, SDL_mixer.
class PackChecker {
 public:
  static CheckReport check(const AssetManifest& manifest, const std::string& packDir);
  // One line per finding, then a summary line.
  static void print(const CheckReport& report, std::FILE* out);
};

}  // namespace assets
