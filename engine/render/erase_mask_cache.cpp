#include "engine/render/erase_mask_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

// The mask of `placement` moved next to the origin: the linear part, shifted by a sub-pixel phase.
CoverageMask buildMask(const Texture& source, const DrawPlacement& placement, float phaseX, float phaseY) {
  CoverageMask mask;
  const DrawPlacement local = placement.withTranslation(phaseX, phaseY);
  mask.box = local.destBox;
  const int width = mask.box.width(), height = mask.box.height(), stride = (width + 3) & ~3;
  std::vector<uint8_t> full(size_t(stride) * height, 0);
  PixmanImage image(
      pixman_image_create_bits(PIXMAN_a8, width, height, reinterpret_cast<uint32_t*>(full.data()), stride));
  PixmanImage src = viewOf(source, placement.source);
  if (!image || !src) return mask;
  int srcX = mask.box.x0, srcY = mask.box.y0;
  if (local.integerShift) {
    srcX -= int(local.toDest.tx);
    srcY -= int(local.toDest.ty);
  } else {
    setInverseTransform(src.get(), local.toDest);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, image.get(), srcX, srcY, 0, 0, 0, 0, width,
                           height);

  mask.rows.resize(size_t(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* values = full.data() + size_t(y) * stride;
    CoverageMask::Row& row = mask.rows[size_t(y)];
    row.begin = 0;
    row.end = width;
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
    row.offset = uint32_t(mask.alpha.size());
    mask.alpha.insert(mask.alpha.end(), values + row.begin, values + row.solidBegin);
    mask.alpha.insert(mask.alpha.end(), values + row.solidEnd, values + row.end);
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
