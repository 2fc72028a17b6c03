#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace stage {

// The largest PNG file read. Pictures are at most 8192 x 8192 (a 256 MB decode); their files, compressed,
// are far smaller than this, so the file never costs more memory than its decode.
constexpr size_t kMaxPngFileBytes = size_t(64) << 20;

// Reads a PNG file's bytes into a premultiplied texture; null when the bytes are not a valid PNG.
RefPtr<Texture> decodePng(const std::vector<uint8_t>& bytes);
// Writes a texture as a PNG file with straight alpha, favouring speed over size; false with a message on
// stderr when it cannot.
bool writePng(const Texture& texture, const std::string& path);

}  // namespace stage
