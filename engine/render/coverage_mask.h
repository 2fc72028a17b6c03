#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/pixel_box.h"

namespace stage {

// A picture's coverage (its alpha, resampled through a transform) as 8-bit values. Each row keeps only
// its partly covered edges: empty corners and the fully covered middle cost neither memory nor time.
struct CoverageMask {
  struct Row {
    int begin = 0, end = 0;            // columns [begin, end) hold every non-zero value of the row
    int solidBegin = 0, solidEnd = 0;  // its longest run of full coverage, inside [begin, end)
    uint32_t offset = 0;  // where the values of [begin, solidBegin), then [solidEnd, end), are stored
  };
  PixelBox box;  // where the mask lands, relative to the draw's whole-pixel shift
  std::vector<Row> rows;
  std::vector<uint8_t> alpha;
};

}  // namespace stage
