#include "engine/render/erase_brush.h"

#include <algorithm>

#include "engine/render/cell_reach.h"

namespace stage {

EraseBrush::EraseBrush(const SourcePixels& pixels) : stride_(pixels.width + 2) {
  const int high = pixels.height + 2;
  const size_t size = size_t(stride_) * high;
  alpha_.assign(size, 0);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      alpha_[size_t(y + 1) * stride_ + x + 1] = uint8_t(pixels.pixels[y * pixels.stride + x] >> 24);
  // Cells sit at their top-left tap's place; the last column and row hold none.
  const int cellsWide = pixels.width + 1, cellsHigh = pixels.height + 1;
  std::vector<bool> clear(size_t(cellsWide) * cellsHigh), full(clear.size());
  for (int y = 0; y < cellsHigh; ++y) {
    for (int x = 0; x < cellsWide; ++x) {
      const uint8_t* top = &alpha_[size_t(y) * stride_ + x];
      const uint8_t taps[] = {top[0], top[1], top[stride_], top[stride_ + 1]};
      clear[size_t(y) * cellsWide + x] =
          std::all_of(std::begin(taps), std::end(taps), [](uint8_t a) { return a == 0; });
      full[size_t(y) * cellsWide + x] =
          std::all_of(std::begin(taps), std::end(taps), [](uint8_t a) { return a == 255; });
    }
  }
  // Beyond the grid the brush is clear.
  const std::vector<uint8_t> clearReach = reachInside(clear, cellsWide, cellsHigh, false);
  const std::vector<uint8_t> fullReach = reachInside(full, cellsWide, cellsHigh, true);
  reach_.assign(size, 0);
  full_.assign(size, 0);
  for (int y = 0; y < cellsHigh; ++y) {
    for (int x = 0; x < cellsWide; ++x) {
      const size_t cell = size_t(y) * cellsWide + x, at = size_t(y) * stride_ + x;
      reach_[at] = clear[cell] ? clearReach[cell] : full[cell] ? fullReach[cell] : 0;
      full_[at] = full[cell];
    }
  }
}

}  // namespace stage
