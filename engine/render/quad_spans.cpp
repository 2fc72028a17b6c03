#include "engine/render/quad_spans.h"

#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

constexpr int64_t kOne = 1 << 16;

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
  area_ = area;
  const int64_t w = width_, h = height_;
  limits_[0] = Limit::of(m_[0], -kOne, w * kOne - 1);
  limits_[1] = Limit::of(m_[1], -kOne, h * kOne - 1);
  limits_[2] = Limit::of(m_[0], 0, (w - 1) * kOne - 1);
  limits_[3] = Limit::of(m_[1], 0, (h - 1) * kOne - 1);
}

QuadSpans::Limit QuadSpans::Limit::of(const int64_t* m, int64_t lo, int64_t hi) {
  Limit l;
  l.start = startOf(m, 0);
  l.perRow = m[1];
  l.lo = lo;
  l.hi = hi;
  l.flat = m[0] == 0;
  if (l.flat) return l;
  // lo <= start + y * perRow + x * step <= hi, solved for x: between two lines in y.
  const double step = double(m[0]);
  l.firstAt0 = double((m[0] > 0 ? lo : hi) - l.start) / step;
  l.lastAt0 = double((m[0] > 0 ? hi : lo) - l.start) / step;
  l.slope = -double(m[1]) / step;
  return l;
}

QuadRow QuadSpans::row(int y, bool withInner) const {
  QuadRow row;
  // Pixman's position of pixel (x, y)'s centre, less half a pixel: exactly start + x * step.
  const int64_t u0 = startOf(m_[0], y), v0 = startOf(m_[1], y);
  const Range inArea{area_.x0, int64_t(area_.x1) - 1};
  // A tap column x1 = u >> 16 reaches the picture when x1 or x1 + 1 is one of its columns. The span from
  // floating point, widened by a pixel, holds every pixel that does; samplers that check their taps take
  // it with an inner part narrowed by one, the others get it trimmed to the exact span.
  Range any = limits_[1].at(y, 1, limits_[0].at(y, 1, inArea)), inner{1, 0};
  if (withInner) {
    if (any.first <= any.last) inner = limits_[3].at(y, -1, limits_[2].at(y, -1, any));
  } else {
    any = trimmed(any, u0, v0, true);
  }
  if (any.first > any.last) return row;
  row.begin = int(any.first);
  row.end = int(any.last) + 1;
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

QuadRow QuadSpans::uprightColumns() const {
  QuadRow row;
  const int64_t u0 = startOf(m_[0], 0);
  const Range any = trimmed(limits_[0].at(0, 1, {area_.x0, int64_t(area_.x1) - 1}), u0, 0, false);
  if (any.first > any.last) return row;
  row.begin = row.innerBegin = row.innerEnd = int(any.first);
  row.end = int(any.last) + 1;
  row.u = int32_t(u0 + row.begin * int64_t(du_));
  return row;
}

QuadSpans::Range QuadSpans::trimmed(Range span, int64_t u0, int64_t v0, bool checkV) const {
  auto reaches = [&](int64_t x) {
    const int64_t u = u0 + x * du_, v = v0 + x * dv_;
    return u >= -kOne && u < width_ * kOne && (!checkV || (v >= -kOne && v < height_ * kOne));
  };
  while (span.first <= span.last && !reaches(span.first)) ++span.first;
  while (span.first <= span.last && !reaches(span.last)) --span.last;
  return span;
}

}  // namespace stage
