#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Writes 16-bit mono PCM samples as a WAV file; false with a message on stderr when it cannot.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace assets
