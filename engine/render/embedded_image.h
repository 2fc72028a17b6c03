#pragma once

#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace stage {

// Decodes a picture stored inside a text file: base64 of a gzip-compressed PNG, or of a plain PNG.
// Returns null and says why in `problem` when the data cannot be decoded.
RefPtr<Texture> decodeEmbeddedImage(std::string_view base64, std::string& problem);

}  // namespace stage
