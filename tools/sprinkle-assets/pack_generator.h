#pragma once

#include <string>

#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// Writes the complete placeholder pack: every file of the manifest at DIR/<folder>/<name>.
class PackGenerator {
 public:
  // `labelFont` is the TTF file the pictures' names are written with.
  PackGenerator(const AssetManifest& manifest, std::string labelFont);

  // Makes every file; sounds are encoded by child processes while the pictures are painted. False
  // (with messages on stderr) when any file could not be made.
  bool generate(const std::string& packDir);

 private:
  bool writePictures(const std::string& packDir);
  bool writeParticles(const std::string& packDir, const std::string& workDir);
  bool copyFonts(const std::string& packDir);

  const AssetManifest& manifest_;
  std::string labelFont_;
};

}  // namespace assets
