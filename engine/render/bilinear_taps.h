#pragma once

#include <cstdint>
#include <cstring>

#include "engine/render/quad_spans.h"

namespace stage {

// Bilinear weights keep the top seven bits of a position's fraction, as pixman's do.
constexpr int kBilinearWeightBits = 7;
constexpr int kBilinearWeightShift = 16 - kBilinearWeightBits;
constexpr int kBilinearWeightOne = 1 << kBilinearWeightBits;

// The taps of the sample at 16.16 position (u, v): the two pixels of its top row and of its bottom row,
// left pixel in the low half.
struct BilinearTaps {
  uint64_t top = 0, bottom = 0;

  // Read straight from the picture: all four taps must lie on it.
  static BilinearTaps inside(const SourcePixels& s, int32_t u, int32_t v) {
    return at(s.pixels + (v >> 16) * s.stride + (u >> 16), s.stride);
  }
  // Read straight from memory, the top-left tap at `top`.
  static BilinearTaps at(const uint32_t* top, ptrdiff_t stride) {
    BilinearTaps taps;
    std::memcpy(&taps.top, top, 8);
    std::memcpy(&taps.bottom, top + stride, 8);
    return taps;
  }
  // Transparent where a tap lies off the picture.
  static BilinearTaps anywhere(const SourcePixels& s, int32_t u, int32_t v) {
    const int x = u >> 16, y = v >> 16;
    return {pair(s, x, y), pair(s, x, y + 1)};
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

// A tap position's weight of its right (from u) or bottom (from v) taps, out of kBilinearWeightOne.
constexpr int bilinearWeight(int32_t position) {
  return (position >> kBilinearWeightShift) & (kBilinearWeightOne - 1);
}

}  // namespace stage
