#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/pixel_box.h"

namespace stage {

// A picture's coverage (its alpha, resampled through a transform) as 8-bit values. Only the covered
// span of each row is stored, so empty corners cost neither memory nor time.
struct CoverageMask {
  struct Row {
    int begin = 0, end = 0;            // columns [begin, end) hold every non-zero value of the row
    int solidBegin = 0, solidEnd = 0;  // its longest run of full coverage, inside [begin, end)
    size_t offset = 0;                 // where column `begin` is stored in `alpha`
  };
  PixelBox box;  // where the mask lands, relative to the draw's whole-pixel shift
  std::vector<Row> rows;
  std::vector<uint8_t> alpha;
};

}  // namespace stage
