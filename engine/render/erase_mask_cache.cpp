#include "engine/render/erase_mask_cache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/render/erase_blitter.h"
#include "engine/render/erase_brush.h"
#include "engine/render/quad_spans.h"

namespace stage {
namespace {

// Samples one row of a mask into `values` (column 0 is canvas column x0) and finds the row's covered
// columns and a long full run.
void sampleRow(const EraseBrush::View& brush, const BrushWalk& walk, const QuadRow& reached, int x0,
               uint8_t* values, CoverageMask::Row& row) {
  int fullBegin = 0, fullEnd = INT_MIN, longestBegin = 0, longestEnd = 0;
  walk.walk(
      reached, [&](int x, size_t cell, int32_t u, int32_t v) { values[x - x0] = brush.coverage(cell, u, v); },
      [&](int x, int count, bool full) {
        std::memset(values + (x - x0), full ? 255 : 0, size_t(count));
        if (!full) return;
        if (fullEnd != x) fullBegin = x;
        fullEnd = x + count;
        if (fullEnd - fullBegin > longestEnd - longestBegin) {
          longestBegin = fullBegin;
          longestEnd = fullEnd;
        }
      });
  row.begin = reached.begin - x0;
  row.end = reached.end - x0;
  while (row.begin < row.end && values[row.begin] == 0) ++row.begin;
  while (row.end > row.begin && values[row.end - 1] == 0) --row.end;
  const bool solid = longestEnd > longestBegin;
  row.solidBegin = solid ? longestBegin - x0 : row.begin;
  row.solidEnd = solid ? longestEnd - x0 : row.begin;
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

// The mask of `placement` moved next to the origin: the linear part, shifted by a sub-pixel phase.
// Only the pixels the placed brush reaches are sampled.
CoverageMask buildMask(const EraseBrush& brush, const DrawPlacement& placement, float phaseX, float phaseY) {
  CoverageMask mask;
  const DrawPlacement local = placement.withTranslation(phaseX, phaseY);
  mask.box = local.destBox;
  mask.rows.resize(size_t(std::max(0, mask.box.height())));
  const QuadSpans spans(local, mask.box);
  if (spans.area().empty()) return mask;
  const EraseBrush::View view = brush.view();
  const BrushWalk walk(view, spans);
  std::vector<uint8_t> values(size_t(mask.box.width()));
  mask.alpha.reserve(values.size() * 8);
  for (int y = mask.box.y0; y < mask.box.y1; ++y) {
    CoverageMask::Row& row = mask.rows[size_t(y - mask.box.y0)];
    sampleRow(view, walk, spans.row(y, false), mask.box.x0, values.data(), row);
    storeRow(values.data(), row, mask.alpha);
  }
  mask.alpha.shrink_to_fit();
  return mask;
}

}  // namespace

void EraseMaskCache::erase(Texture& target, const Texture& source, const DrawPlacement& placement,
                           const PixelBox& clip, uint8_t opacity) {
  // The translation to the nearest phase step, split into whole pixels and a phase.
  const float stepsX = std::round(placement.toDest.tx * kPhaseSteps),
              stepsY = std::round(placement.toDest.ty * kPhaseSteps);
  const float wholeX = std::floor(stepsX / kPhaseSteps), wholeY = std::floor(stepsY / kPhaseSteps);
  const float phaseX = (stepsX - wholeX * kPhaseSteps) / kPhaseSteps,
              phaseY = (stepsY - wholeY * kPhaseSteps) / kPhaseSteps;
  const PlacementKey key = PlacementKey::of(source.generation(), placement, phaseX, phaseY);
  const CoverageMask* mask = masks_.find(key);
  if (!mask && seen_.insert(key).second) {
    if (seen_.size() > kMaxSightings) seen_.clear();
    const DrawPlacement rounded = placement.withTranslation(wholeX + phaseX, wholeY + phaseY);
    const QuadSpans spans(rounded, rounded.destBox.intersect(clip));
    EraseBlitter::erase(target, brushFor(source, placement.source).view(), spans, opacity);
    return;
  }
  if (!mask) {
    seen_.erase(key);
    CoverageMask made = buildMask(brushFor(source, placement.source), placement, phaseX, phaseY);
    const size_t bytes = made.alpha.size() + made.rows.size() * sizeof(CoverageMask::Row);
    mask = &masks_.put(key, std::move(made), bytes);
  }
  EraseBlitter::erase(target, *mask, int(wholeX), int(wholeY), clip, opacity);
}

const EraseBrush& EraseMaskCache::brushFor(const Texture& source, const PixelBox& box) {
  const BrushKey key{source.generation(), box};
  if (const EraseBrush* brush = brushes_.find(key)) return *brush;
  EraseBrush brush(SourcePixels::of(source, box));
  const size_t bytes = brush.bytes();
  return brushes_.put(key, std::move(brush), bytes);
}

}  // namespace stage
