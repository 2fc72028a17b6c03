// Particle descriptions as a hostile art pack may bring them: any bytes must give a description or one
// warning, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/particle_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  stage::ParticleDescription::parse(bytes, "fuzz.plist", [](const std::string&) {});
  return 0;
}
