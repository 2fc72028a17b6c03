#include "engine/render/erase_mask_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bilinear_taps.h"
#include "engine/render/quad_spans.h"

namespace stage {
namespace {

// The coverage of one sample: the picture's alpha, filtered as pixman filters it.
template <bool inside>
uint8_t coverageAt(const SourcePixels& s, int32_t u, int32_t v) {
  const BilinearTaps t = BilinearTaps::at<inside>(s, u, v);
  const uint32_t tl = uint32_t(t.top >> 24) & 0xff, tr = uint32_t(t.top >> 56);
  const uint32_t bl = uint32_t(t.bottom >> 24) & 0xff, br = uint32_t(t.bottom >> 56);
  if ((tl & tr & bl & br) == 255) return 255;
  const uint32_t left = tl * (kBilinearWeightOne - t.wy) + bl * t.wy;
  const uint32_t right = tr * (kBilinearWeightOne - t.wy) + br * t.wy;
  return uint8_t((left * (kBilinearWeightOne - t.wx) + right * t.wx) >> 14);
}

// Fills columns [row.begin, row.end) of `values` (column 0 is canvas column x0) with their coverage.
void sampleRow(const SourcePixels& s, const QuadSpans& spans, const QuadRow& row, int x0, uint8_t* values) {
  int32_t u = row.u, v = row.v;
  auto run = [&]<bool inside>(int from, int to) {
    for (int x = from; x < to; ++x, u += spans.du(), v += spans.dv()) values[x - x0] = coverageAt<inside>(s, u, v);
  };
  run.template operator()<false>(row.begin, row.innerBegin);
  run.template operator()<true>(row.innerBegin, row.innerEnd);
  run.template operator()<false>(row.innerEnd, row.end);
}

// Keeps the values of `row`'s columns [begin, end): trims zeros and leaves out its longest full run.
void storeRow(const uint8_t* values, CoverageMask::Row& row, std::vector<uint8_t>& alpha) {
  while (row.begin < row.end && values[row.begin] == 0) ++row.begin;
  while (row.end > row.begin && values[row.end - 1] == 0) --row.end;
  row.solidBegin = row.solidEnd = row.begin;
  for (int x = row.begin; x < row.end;) {
    const int runBegin = x;
    while (x < row.end && values[x] == 255) ++x;
    if (x - runBegin > row.solidEnd - row.solidBegin) {
      row.solidBegin = runBegin;
      row.solidEnd = x;
    }
    if (x == runBegin) ++x;
  }
  // Edges in whole groups of four pixels take the blitter's vector steps only; the few full-coverage
  // pixels this moves out of the middle erase just the same.
  auto padding = [](int length) { return (4 - length % 4) % 4; };
  row.solidBegin += std::min(padding(row.solidBegin - row.begin), row.solidEnd - row.solidBegin);
  row.solidEnd -= std::min(padding(row.end - row.solidEnd), row.solidEnd - row.solidBegin);
  row.offset = uint32_t(alpha.size());
  alpha.insert(alpha.end(), values + row.begin, values + row.solidBegin);
  alpha.insert(alpha.end(), values + row.solidEnd, values + row.end);
}

// The mask of `placement` moved next to the origin: the linear part, shifted by a sub-pixel phase.
// Only the pixels the placed brush reaches are sampled.
CoverageMask buildMask(const Texture& source, const DrawPlacement& placement, float phaseX, float phaseY) {
  CoverageMask mask;
  const DrawPlacement local = placement.withTranslation(phaseX, phaseY);
  mask.box = local.destBox;
  mask.rows.resize(size_t(std::max(0, mask.box.height())));
  const QuadSpans spans(local, mask.box);
  const SourcePixels pixels = SourcePixels::of(source, placement.source);
  if (spans.area().empty() || !pixels.pixels) return mask;
  std::vector<uint8_t> values(size_t(mask.box.width()));
  for (int y = mask.box.y0; y < mask.box.y1; ++y) {
    const QuadRow reached = spans.row(y);
    CoverageMask::Row& row = mask.rows[size_t(y - mask.box.y0)];
    row.offset = uint32_t(mask.alpha.size());
    if (reached.begin == reached.end) continue;
    row.begin = reached.begin - mask.box.x0;
    row.end = reached.end - mask.box.x0;
    sampleRow(pixels, spans, reached, mask.box.x0, values.data());
    storeRow(values.data(), row, mask.alpha);
  }
  return mask;
}

}  // namespace

const CoverageMask& EraseMaskCache::maskFor(const Texture& source, const DrawPlacement& placement,
                                            int& shiftX, int& shiftY) {
  // The translation to the nearest phase step, split into whole pixels and a phase.
  const float stepsX = std::round(placement.toDest.tx * kPhaseSteps),
              stepsY = std::round(placement.toDest.ty * kPhaseSteps);
  const float wholeX = std::floor(stepsX / kPhaseSteps), wholeY = std::floor(stepsY / kPhaseSteps);
  const float phaseX = (stepsX - wholeX * kPhaseSteps) / kPhaseSteps,
              phaseY = (stepsY - wholeY * kPhaseSteps) / kPhaseSteps;
  shiftX = int(wholeX);
  shiftY = int(wholeY);
  const PlacementKey key = PlacementKey::of(source.generation(), placement, phaseX, phaseY);
  if (const CoverageMask* mask = masks_.find(key)) return *mask;
  CoverageMask mask = buildMask(source, placement, phaseX, phaseY);
  const size_t bytes = mask.alpha.size() + mask.rows.size() * sizeof(CoverageMask::Row);
  return masks_.put(key, std::move(mask), bytes);
}

}  // namespace stage
