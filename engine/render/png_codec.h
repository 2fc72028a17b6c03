#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace stage {

// Reads a PNG file's bytes into a premultiplied texture; null when the bytes are not a valid PNG.
RefPtr<Texture> decodePng(const std::vector<uint8_t>& bytes);
// Writes a texture as a PNG file with straight alpha; false with a message on stderr when it cannot.
bool writePng(const Texture& texture, const std::string& path);

}  // namespace stage
