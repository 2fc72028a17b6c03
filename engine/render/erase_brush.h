#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/bilinear_taps.h"
#include "engine/render/quad_spans.h"

namespace stage {

// A brush's alpha made ready for sampling masks fast. Cell (x, y) is the square between the centres of
// pixels x..x+1 and y..y+1 (x and y from -1): every sample in it reads those four taps. A cell whose
// taps are all clear or all full gives the same coverage anywhere in it, and so does every cell within
// its reach, so a row of samples can cross such ground in one step.
class EraseBrush {
 public:
  // The brush as the sampling loop reads it (plain pointers: nothing it writes can alias them).
  struct View {
    const uint8_t* alpha;  // with a clear border: pixel (x, y) at (x + 1) + (y + 1) * stride
    const uint8_t* reach;  // per cell, at its top-left tap's place (none for a round brush): 0 for a partial
                           // cell, else the Chebyshev distance to the nearest cell of another kind
    const uint8_t* full;  // per cell: 1 when all four taps are full
    ptrdiff_t stride;

    // Where the cell holding 16.16 tap position (u, v) is kept; (u, v) must lie on a cell.
    size_t cell(int32_t u, int32_t v) const { return size_t((v >> 16) + 1) * stride + size_t((u >> 16) + 1); }
    // The bilinear coverage at (u, v) in cell `at`, as pixman filters the brush's alpha.
    uint8_t coverage(size_t at, int32_t u, int32_t v) const {
      const uint8_t* top = alpha + at;
      const uint32_t wx = (u >> kBilinearWeightShift) & (kBilinearWeightOne - 1);
      const uint32_t wy = (v >> kBilinearWeightShift) & (kBilinearWeightOne - 1);
      const uint32_t left = top[0] * (kBilinearWeightOne - wy) + top[stride] * wy;
      const uint32_t right = top[1] * (kBilinearWeightOne - wy) + top[stride + 1] * wy;
      return uint8_t((left * (kBilinearWeightOne - wx) + right * wx) >> 14);
    }
  };

  // Prepared from the brush's pixels.
  explicit EraseBrush(const SourcePixels& pixels);

  View view() const { return {alpha_.data(), reach_.data(), full_.data(), stride_}; }
  // True when the alpha turns into itself about the box's centre (a round brush): every turn of the
  // brush then erases the same pixels, so one mask serves them all.
  bool round() const { return round_; }
  // Bytes held.
  size_t bytes() const { return alpha_.size() + reach_.size() + full_.size(); }

 private:
  ptrdiff_t stride_ = 0;
  bool round_ = false;
  std::vector<uint8_t> alpha_, reach_, full_;
};

// Walks rows of a placed brush, sampling one pixel at a time only near its soft edges.
class BrushWalk {
 public:
  BrushWalk(const EraseBrush::View& brush, const QuadSpans& spans) : brush_(brush), spans_(spans) {
    // A step of one pixel moves the sample by at most `step` (16.16); a clear or full cell of reach r
    // lets a row go on r - 1 cells further, stepsPerCell >> 32 pixels a cell.
    const uint64_t step = uint64_t(std::max(std::abs(int64_t(spans.du())), std::abs(int64_t(spans.dv()))));
    stepsPerCell_ = (uint64_t(1) << 48) / std::max<uint64_t>(step, 1);
  }

  // Calls partial(x, cell, u, v) for each pixel of `row` to be sampled on its own (the coverage is
  // brush.coverage(cell, u, v)), and run(x, count, full) for a stretch of `count` clear or full pixels.
  template <class Partial, class Run>
  void walk(const QuadRow& row, Partial partial, Run run) const {
    int32_t u = row.u, v = row.v;
    const int32_t du = spans_.du(), dv = spans_.dv();
    const int end = row.end;
    for (int x = row.begin; x < end;) {
      const size_t cell = brush_.cell(u, v);
      const int reach = brush_.reach[cell];
      if (reach < kStepReach) {
        partial(x, cell, u, v);
        ++x;
        u += du;
        v += dv;
        continue;
      }
      const auto further = int((uint64_t(reach - 1) * stepsPerCell_) >> 32);
      const int count = std::min(1 + further, end - x);
      run(x, count, brush_.full[cell] != 0);
      x += count;
      u += count * du;
      v += count * dv;
    }
  }

 private:
  // A clear or full cell reaching this far is crossed in one step; nearer the brush's edge every pixel
  // is sampled, which costs less than deciding.
  static constexpr int kStepReach = 2;

  EraseBrush::View brush_;
  const QuadSpans& spans_;
  uint64_t stepsPerCell_ = 0;
};

}  // namespace stage
