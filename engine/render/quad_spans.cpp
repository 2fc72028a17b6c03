#include "engine/render/quad_spans.h"

#include <algorithm>
#include <cmath>

#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

constexpr int64_t kOne = 1 << 16, kHalf = 1 << 15;

struct Range {
  int64_t first, last;  // inclusive; empty when first > last
};

// The smallest x with start + x * step >= bound, for step > 0 (inverse 1 / step): a floating-point guess,
// made exact.
int64_t firstAtLeast(int64_t start, int64_t step, double inverse, int64_t bound) {
  const double guess = double(bound - start) * inverse;
  auto x = int64_t(guess);
  x += double(x) < guess;
  while (start + x * step < bound) ++x;
  while (start + (x - 1) * step >= bound) --x;
  return x;
}

int64_t floorOf(double v) {
  const auto i = int64_t(v);
  return i - (v < double(i));
}

// The x within `within` for which lo <= start + x * step <= hi: exactly (margin 0), or from floating
// point widened (margin 1) or narrowed (margin -1) by a pixel, which is safe and quicker.
Range solve(int64_t start, int64_t step, double inverse, int64_t lo, int64_t hi, Range within, int margin) {
  if (step == 0) return start >= lo && start <= hi ? within : Range{1, 0};
  Range r{};
  if (margin == 0) {
    const int64_t size = step > 0 ? step : -step;
    const int64_t first = firstAtLeast(start, size, inverse, lo);
    const int64_t last = firstAtLeast(start, size, inverse, hi + 1) - 1;
    r = step > 0 ? Range{first, last} : Range{-last, -first};
  } else {
    const double a = double(step > 0 ? lo - start : start - hi) * inverse;
    const double b = double(step > 0 ? hi - start : start - lo) * inverse;
    r = {-floorOf(-a) - margin, floorOf(b) + margin};
  }
  return {std::max(r.first, within.first), std::min(r.last, within.last)};
}

}  // namespace

SourcePixels SourcePixels::of(const Texture& texture, const PixelBox& box) {
  if (!texture.image() || box.empty()) return {};
  const ptrdiff_t stride = pixman_image_get_stride(texture.image()) / 4;
  return {pixman_image_get_data(texture.image()) + box.y0 * stride + box.x0, box.width(), box.height(),
          stride};
}

QuadSpans::QuadSpans(const DrawPlacement& placement, const PixelBox& area)
    : width_(placement.source.width()), height_(placement.source.height()) {
  if (width_ >= kMaxSide || height_ >= kMaxSide || !placement.drawable) return;
  const pixman_transform_t t = inverseTransform(placement.toDest);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) m_[i][j] = t.matrix[i][j];
  du_ = int32_t(m_[0][0]);
  dv_ = int32_t(m_[1][0]);
  inverseDu_ = du_ == 0 ? 0 : 1.0 / std::abs(double(du_));
  inverseDv_ = dv_ == 0 ? 0 : 1.0 / std::abs(double(dv_));
  area_ = area;
}

QuadRow QuadSpans::row(int y, bool withInner) const {
  QuadRow row;
  // Pixman's position of pixel (x, y)'s centre, less half a pixel: exactly start + x * step.
  auto startOf = [&](const int64_t* m) {
    return m[1] * y + m[2] + ((m[0] * kHalf + m[1] * kHalf + kHalf) >> 16) - kHalf;
  };
  const int64_t u0 = startOf(m_[0]), v0 = startOf(m_[1]);
  const Range inArea{area_.x0, int64_t(area_.x1) - 1};
  // A tap column x1 = u >> 16 reaches the picture when x1 or x1 + 1 is one of its columns. Samplers that
  // check their taps may get a pixel more.
  const int widen = withInner ? 1 : 0;
  Range any = solve(u0, du_, inverseDu_, -kOne, width_ * kOne - 1, inArea, widen);
  any = solve(v0, dv_, inverseDv_, -kOne, height_ * kOne - 1, any, widen);
  if (any.first > any.last) return row;
  row.begin = int(any.first);
  row.end = int(any.last) + 1;
  Range inner{1, 0};
  if (withInner) {
    inner = solve(u0, du_, inverseDu_, 0, (width_ - 1) * kOne - 1, any, -1);
    inner = solve(v0, dv_, inverseDv_, 0, (height_ - 1) * kOne - 1, inner, -1);
  }
  if (inner.first > inner.last) {
    row.innerBegin = row.innerEnd = row.begin;
  } else {
    row.innerBegin = int(inner.first);
    row.innerEnd = int(inner.last) + 1;
  }
  row.u = int32_t(u0 + row.begin * int64_t(du_));
  row.v = int32_t(v0 + row.begin * int64_t(dv_));
  return row;
}

}  // namespace stage
