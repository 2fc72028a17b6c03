#pragma once

#include <cstdint>
#include <cstring>

#include "engine/render/quad_spans.h"

namespace stage {

// Bilinear weights keep the top seven bits of a position's fraction, as pixman's do.
constexpr int kBilinearWeightShift = 16 - 7;
constexpr int kBilinearWeightOne = 1 << 7;

// The four taps of the sample at 16.16 position (u, v): the two pixels of its top row and of its bottom
// row (transparent off the picture unless `inside` promises all four are on it), and their weights.
struct BilinearTaps {
  uint64_t top = 0, bottom = 0;  // left pixel in the low half
  int wx = 0, wy = 0;            // the right and bottom taps' weights, out of kBilinearWeightOne

  template <bool inside>
  static BilinearTaps at(const SourcePixels& s, int32_t u, int32_t v) {
    const int x = u >> 16, y = v >> 16;
    const int wx = (u >> kBilinearWeightShift) & (kBilinearWeightOne - 1);
    const int wy = (v >> kBilinearWeightShift) & (kBilinearWeightOne - 1);
    if constexpr (inside) {
      const uint32_t* top = s.pixels + y * s.stride + x;
      BilinearTaps taps{0, 0, wx, wy};
      std::memcpy(&taps.top, top, 8);
      std::memcpy(&taps.bottom, top + s.stride, 8);
      return taps;
    } else {
      return {pair(s, x, y), pair(s, x, y + 1), wx, wy};
    }
  }

 private:
  static uint64_t pair(const SourcePixels& s, int x, int y) {
    if (unsigned(y) >= unsigned(s.height)) return 0;
    const uint32_t* row = s.pixels + y * s.stride;
    const uint64_t left = unsigned(x) < unsigned(s.width) ? row[x] : 0;
    const uint64_t right = unsigned(x + 1) < unsigned(s.width) ? row[x + 1] : 0;
    return left | right << 32;
  }
};

}  // namespace stage
