#include "engine/render/erase_mask_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/erase_blitter.h"
#include "engine/render/erase_brush.h"
#include "engine/render/quad_spans.h"

namespace stage {
namespace {

// Samples one row of a mask into `values` (column 0 is canvas column x0) and finds the row's covered
// columns and its longest full run. Every reached pixel is sampled: a tight loop beats skipping ground
// on soft brushes, whose edges are most of them.
void sampleRow(const EraseBrush::View& brush, const QuadSpans& spans, const QuadRow& reached, int x0,
               uint8_t* values, CoverageMask::Row& row) {
  int32_t u = reached.u, v = reached.v;
  const int32_t du = spans.du(), dv = spans.dv();
  uint8_t* out = values - x0;
  for (int x = reached.begin; x < reached.end; ++x, u += du, v += dv)
    out[x] = brush.coverage(brush.cell(u, v), u, v);
  row.begin = reached.begin - x0;
  row.end = reached.end - x0;
  while (row.begin < row.end && values[row.begin] == 0) ++row.begin;
  while (row.end > row.begin && values[row.end - 1] == 0) --row.end;
  row.solidBegin = row.solidEnd = row.begin;
  for (int x = row.begin; x < row.end;) {
    if (values[x] != 255) {
      ++x;
      continue;
    }
    const int from = x;
    while (x < row.end && values[x] == 255) ++x;
    if (x - from > row.solidEnd - row.solidBegin) {
      row.solidBegin = from;
      row.solidEnd = x;
    }
  }
}

// Keeps the values of `row`'s edges, outside its full run.
void storeRow(const uint8_t* values, CoverageMask::Row& row, std::vector<uint8_t>& alpha) {
  // Edges in whole groups of four pixels take the blitter's vector steps only; the few full-coverage
  // pixels this moves out of the middle erase just the same.
  auto padding = [](int length) { return (4 - length % 4) % 4; };
  row.solidBegin += std::min(padding(row.solidBegin - row.begin), row.solidEnd - row.solidBegin);
  row.solidEnd -= std::min(padding(row.end - row.solidEnd), row.solidEnd - row.solidBegin);
  row.offset = uint32_t(alpha.size());
  alpha.insert(alpha.end(), values + row.begin, values + row.solidBegin);
  alpha.insert(alpha.end(), values + row.solidEnd, values + row.end);
}

// The mask of `placement`'s linear part with the picture's origin at (originX, originY), near the
// canvas origin. Only the pixels the placed brush reaches are sampled.
CoverageMask buildMask(const EraseBrush& brush, const DrawPlacement& placement, float originX,
                       float originY) {
  CoverageMask mask;
  const DrawPlacement local = placement.withTranslation(originX, originY);
  mask.box = local.destBox;
  mask.rows.resize(size_t(std::max(0, mask.box.height())));
  const QuadSpans spans(local, mask.box);
  if (spans.area().empty()) return mask;
  const EraseBrush::View view = brush.view();
  std::vector<uint8_t> values(size_t(mask.box.width()));
  mask.alpha.reserve(values.size() * 8);
  for (int y = mask.box.y0; y < mask.box.y1; ++y) {
    CoverageMask::Row& row = mask.rows[size_t(y - mask.box.y0)];
    sampleRow(view, spans, spans.row(y, false), mask.box.x0, values.data(), row);
    storeRow(values.data(), row, mask.alpha);
  }
  mask.alpha.shrink_to_fit();
  return mask;
}

size_t bytesOf(const CoverageMask& mask) {
  return mask.alpha.size() + mask.rows.size() * sizeof(CoverageMask::Row);
}

// A position rounded to the nearest of `steps` phases per pixel, split into whole pixels and the phase.
struct Snapped {
  float whole, phase;
};
Snapped snap(float position, int steps) {
  const float rounded = std::round(position * float(steps));
  const float whole = std::floor(rounded / float(steps));
  return {whole, (rounded - whole * float(steps)) / float(steps)};
}

// `value` with its float mantissa rounded to `bits` bits, as a key: values this close make one mask.
uint32_t coarse(double value, int bits) {
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent);
  return std::bit_cast<uint32_t>(float(std::ldexp(std::round(std::ldexp(mantissa, bits)), exponent - bits)));
}

// The key of a round brush's mask: in place of the linear part M, the ellipse M M^T that the brush's
// disc lands on (the same for every turn of the brush), its size to 16 bits and its shape to 2^-20.
PlacementKey roundKey(uint64_t generation, const DrawPlacement& placement, float phaseX, float phaseY) {
  const AffineTransform& m = placement.toDest;
  const double xx = double(m.a) * m.a + double(m.c) * m.c, yy = double(m.b) * m.b + double(m.d) * m.d;
  const double xy = double(m.a) * m.b + double(m.c) * m.d, size = xx + yy;
  auto shape = [&](double v) { return uint32_t(int32_t(std::lround(std::ldexp(v / size, 20)))); };
  PlacementKey key = PlacementKey::of(generation, placement, phaseX, phaseY);
  key.a = coarse(size, 16);
  key.b = shape(xx);
  key.c = shape(xy);
  key.d = shape(yy);
  return key;
}

}  // namespace

void EraseMaskCache::erase(Texture& target, const Texture& source, const DrawPlacement& placement,
                           const PixelBox& clip, uint8_t opacity) {
  const EraseBrush& brush = brushFor(source, placement.source);
  if (brush.round()) {
    eraseRound(target, brush, source.generation(), placement, clip, opacity);
    return;
  }
  const Snapped x = snap(placement.toDest.tx, kPhaseSteps), y = snap(placement.toDest.ty, kPhaseSteps);
  const PlacementKey key = PlacementKey::of(source.generation(), placement, x.phase, y.phase);
  const CoverageMask* mask = masks_.find(key);
  if (!mask && seen_.insert(key).second) {
    if (seen_.size() > kMaxSightings) seen_.clear();
    const DrawPlacement rounded = placement.withTranslation(x.whole + x.phase, y.whole + y.phase);
    const QuadSpans spans(rounded, rounded.destBox.intersect(clip));
    EraseBlitter::erase(target, brush.view(), spans, opacity);
    return;
  }
  if (!mask) {
    seen_.erase(key);
    CoverageMask made = buildMask(brush, placement, x.phase, y.phase);
    const size_t bytes = bytesOf(made);
    mask = &masks_.put(key, std::move(made), bytes);
  }
  EraseBlitter::erase(target, *mask, int(x.whole), int(y.whole), clip, opacity);
}

void EraseMaskCache::eraseRound(Texture& target, const EraseBrush& brush, uint64_t generation,
                                const DrawPlacement& placement, const PixelBox& clip, uint8_t opacity) {
  // The phase is the one of the brush's centre: turning the brush about it changes no pixel.
  const AffineTransform& m = placement.toDest;
  const float halfW = float(placement.source.width()) / 2, halfH = float(placement.source.height()) / 2;
  const float toCentreX = m.a * halfW + m.c * halfH, toCentreY = m.b * halfW + m.d * halfH;
  const Snapped x = snap(m.tx + toCentreX, kRoundPhaseSteps), y = snap(m.ty + toCentreY, kRoundPhaseSteps);
  const PlacementKey key = roundKey(generation, placement, x.phase, y.phase);
  const CoverageMask* mask = roundMasks_.find(key);
  if (!mask) {
    CoverageMask made = buildMask(brush, placement, x.phase - toCentreX, y.phase - toCentreY);
    const size_t bytes = bytesOf(made);
    mask = &roundMasks_.put(key, std::move(made), bytes);
  }
  EraseBlitter::erase(target, *mask, int(x.whole), int(y.whole), clip, opacity);
}

const EraseBrush& EraseMaskCache::brushFor(const Texture& source, const PixelBox& box) {
  const PictureKey key{source.generation(), box};
  if (const EraseBrush* brush = brushes_.find(key)) return *brush;
  EraseBrush brush(SourcePixels::of(source, box));
  const size_t bytes = brush.bytes();
  return brushes_.put(key, std::move(brush), bytes);
}

}  // namespace stage
