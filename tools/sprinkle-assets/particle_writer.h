#pragma once

#include <string>

#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// Writes particle descriptions as XML plists in the format of common particle design tools, each
// with its texture embedded (base64 of a gzip PNG).
class ParticleWriter {
 public:
  // Texture PNGs are staged in `workDir`, which the caller creates and removes.
  explicit ParticleWriter(std::string workDir);

  // Writes the description that the entry's recipe names; false with a message on stderr for an
  // unknown recipe or a file that cannot be written.
  bool write(const AssetEntry& entry, const std::string& path);

 private:
  std::string workDir_;
};

}  // namespace assets
