#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Compresses bytes into the gzip format (what particle descriptions embed).
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& bytes);
// Standard base64 without line breaks.
std::string base64(const std::vector<uint8_t>& bytes);

}  // namespace assets
