#pragma once

#include <string>
#include <vector>

#include "tools/sprinkle-assets/asset_manifest.h"
#include "tools/sprinkle-assets/process_pool.h"

namespace assets {

// Turns sound and music entries into MP3 files: speech through espeak-ng, everything else synthesized
// here as WAV; lame encodes both.
class SoundMaker {
 public:
  // Intermediate WAV files go to `workDir`, which the caller creates and removes.
  explicit SoundMaker(std::string workDir);

  // Writes the synthesized WAVs and returns the jobs that finish every sound into `packDir`; false
  // (with messages on stderr) when a recipe is malformed or a WAV cannot be written.
  bool prepare(const std::vector<const AssetEntry*>& sounds, const std::string& packDir,
               std::vector<Job>& jobs);

 private:
  std::string workDir_;
};

}  // namespace assets
