#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/draw_placement.h"
#include "engine/render/texture.h"

namespace stage {

// A picture's pixels (or a box of them) as the samplers read them.
struct SourcePixels {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  ptrdiff_t stride = 0;   // in pixels
  bool bordered = false;  // a clear pixel can be read beyond each side (columns -1 and width, rows -1
                          // and height)
  // Bordered pictures only, may be null: per tap place (as in `pixels`), the reach of the four taps there
  // being one colour (see reachInside), 0 where they differ.
  const uint8_t* flatReach = nullptr;

  // The pixels of `box` in `texture`; empty when either is.
  static SourcePixels of(const Texture& texture, const PixelBox& box);
};

// The canvas pixels of one row that a placed picture reaches, and where they sample it.
struct QuadRow {
  int begin = 0, end = 0;            // pixels [begin, end) hold all with a bilinear tap on the picture
  int innerBegin = 0, innerEnd = 0;  // inside those, pixels whose four taps all lie on the picture
  int32_t u = 0, v = 0;              // top-left tap of pixel `begin` in the picture, 16.16 fixed point
};

// Walks a picture placed through an affine map row by row over only the pixels it reaches, with the
// same fixed-point sample positions pixman computes for the placement, so that bilinear draws made
// here match its pixels.
class QuadSpans {
 public:
  // The rows of `area` (canvas pixels, already clipped) for `placement`; none when 16.16 positions
  // cannot reach all of the picture (32768 pixels or more on a side), which pixman cannot draw either.
  QuadSpans(const DrawPlacement& placement, const PixelBox& area);

  const PixelBox& area() const { return area_; }
  // Per pixel to the right, the step of the sample position.
  int32_t du() const { return du_; }
  int32_t dv() const { return dv_; }
  // The reached pixels of canvas row y (inside area()); begin == end when none. With `inner` the span may
  // hold a pixel more at either end (whose taps then all lie off the picture) and the inner part a pixel
  // less, for samplers that check taps off the inner part; without it the span is exact and the inner
  // part empty.
  QuadRow row(int y, bool inner = true) const;

  // Whether the placement neither turns nor shears the picture: then a pixel's tap column depends only
  // on its x, and its tap row only on its y.
  bool upright() const { return m_[0][1] == 0 && m_[1][0] == 0; }
  // For upright placements: the pixels of any row that reaches the picture, exactly as row() gives them
  // (v left 0).
  QuadRow uprightColumns() const;
  // For upright placements: the tap row of canvas row y's pixels (16.16); the row reaches the picture
  // when it lies in [-1, height) pixels.
  int64_t tapRow(int y) const { return startOf(m_[1], y); }
  // Whether a tap row reaches the picture.
  bool rowReaches(int64_t v) const { return v >= -(int64_t(1) << 16) && v < int64_t(height_) << 16; }

  struct Range {
    int64_t first, last;  // inclusive; empty when first > last
  };

 private:
  // Where one tap coordinate (start + y * perRow + x * step, 16.16) lies within [lo, hi], as x limits
  // that move along two lines from row to row.
  struct Limit {
    int64_t start = 0, perRow = 0, lo = 0, hi = 0;
    bool flat = false;  // the coordinate does not change along a row
    double firstAt0 = 0, lastAt0 = 0, slope = 0;

    static Limit of(const int64_t* m, int64_t lo, int64_t hi);
    // The x of row y within `within`, widened by `margin` pixels (narrowed when negative).
    Range at(int y, int margin, Range within) const {
      if (flat) {
        const int64_t s = start + y * perRow;
        return s >= lo && s <= hi ? within : Range{1, 0};
      }
      const double shift = y * slope;
      return {std::max(-floorOf(-(firstAt0 + shift)) - margin, within.first),
              std::min(floorOf(lastAt0 + shift) + margin, within.last)};
    }
  };
  // Floor without a library call; beyond 2^39 (far outside any canvas) the value is held there.
  static int64_t floorOf(double v) {
    constexpr double kLimit = double(int64_t(1) << 39), kOffset = double(int64_t(1) << 40);
    return int64_t(std::clamp(v, -kLimit, kLimit) + kOffset) - (int64_t(1) << 40);
  }
  // The tap coordinate of row y's pixel 0, from one row of the inverse map.
  static int64_t startOf(const int64_t* m, int y) {
    constexpr int64_t kHalf = 1 << 15;
    return m[1] * y + m[2] + ((m[0] * kHalf + m[1] * kHalf + kHalf) >> 16) - kHalf;
  }
  // `span` without the pixels at either end whose taps miss the picture, for a row whose tap position
  // at pixel 0 is (u0, v0); v is not checked without `checkV`.
  Range trimmed(Range span, int64_t u0, int64_t v0, bool checkV) const;

  static constexpr int kMaxSide = 1 << 15;
  int64_t m_[2][3] = {};  // the inverse map, 16.16
  int width_ = 0, height_ = 0;
  int32_t du_ = 0, dv_ = 0;
  Limit limits_[4];  // u and v reaching the picture, then u and v with all taps on it
  PixelBox area_;
};

}  // namespace stage
