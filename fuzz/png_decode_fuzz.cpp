// Picture files as a hostile art pack may bring them: any bytes decode to a picture or to nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::decodePng(std::vector<uint8_t>(data, data + size));
  return 0;
}
