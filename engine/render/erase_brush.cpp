#include "engine/render/erase_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/render/cell_reach.h"

namespace stage {
namespace {

// How far a brush's alpha may stray from itself turned and still count as round: on its worst pixel,
// and on average over the pixels either covers (a pixel's worth of bilinear error on a steep edge
// stays inside; a notch, a corner or an off-centre disc does not).
constexpr int kRoundWorst = 32;
constexpr double kRoundMean = 1.5;
// Turns by 17 degrees reach every whole degree; 90 and 45 show an off-centre or square shape at once.
constexpr float kRoundTestDegrees[] = {90, 45, 17};

// Whether `alpha` (bordered, as the brush keeps it) of a `width` x `height` picture matches itself
// turned about its centre by each test angle, sampled bilinearly between pixel centres.
bool turnsIntoItself(const std::vector<uint8_t>& alpha, ptrdiff_t stride, int width, int height) {
  auto at = [&](int x, int y) -> float {
    if (x < -1 || y < -1 || x > width || y > height) return 0;
    return alpha[size_t(y + 1) * stride + size_t(x + 1)];
  };
  const float cx = width / 2.0f, cy = height / 2.0f;
  for (float degrees : kRoundTestDegrees) {
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    double total = 0;
    int covered = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const float u = cx + c * dx - s * dy - 0.5f, v = cy + s * dx + c * dy - 0.5f;
        const float fu = std::floor(u), fv = std::floor(v), wx = u - fu, wy = v - fv;
        const int iu = int(fu), iv = int(fv);
        const float turned = (at(iu, iv) * (1 - wx) + at(iu + 1, iv) * wx) * (1 - wy) +
                             (at(iu, iv + 1) * (1 - wx) + at(iu + 1, iv + 1) * wx) * wy;
        const float here = at(x, y);
        if (here == 0 && turned < 0.5f) continue;
        const float off = std::fabs(turned - here);
        if (off > kRoundWorst) return false;
        total += off;
        ++covered;
      }
    }
    if (covered == 0 || total > kRoundMean * covered) return false;
  }
  return true;
}

}  // namespace

EraseBrush::EraseBrush(const SourcePixels& pixels) : stride_(pixels.width + 2) {
  const int high = pixels.height + 2;
  const size_t size = size_t(stride_) * high;
  alpha_.assign(size, 0);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      alpha_[size_t(y + 1) * stride_ + x + 1] = uint8_t(pixels.pixels[y * pixels.stride + x] >> 24);
  // A round brush erases from masks only, made without the reach of its cells.
  round_ = turnsIntoItself(alpha_, stride_, pixels.width, pixels.height);
  if (round_) return;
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
