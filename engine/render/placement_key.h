#pragma once

#include <bit>
#include <cstdint>
#include <functional>

#include "engine/base/color.h"
#include "engine/render/draw_placement.h"

namespace stage {

// Names one picture content drawn through one linear map at one sub-pixel phase with one tint and
// opacity: draws with equal keys produce the same pixels up to a whole-pixel shift.
struct PlacementKey {
  uint64_t generation = 0;
  PixelBox source;
  uint32_t a = 0, b = 0, c = 0, d = 0;  // the linear part's bit patterns
  uint32_t phaseX = 0, phaseY = 0;
  uint32_t tint = 0xffffffff;  // opacity, red, green, blue

  // The key for drawing `placement` of a picture of generation `generation` at phase (phaseX, phaseY).
  static PlacementKey of(uint64_t generation, const DrawPlacement& placement, float phaseX, float phaseY,
                         Color3B tint = Color3B::white(), uint8_t opacity = 255) {
    const AffineTransform& m = placement.toDest;
    return {generation,
            placement.source,
            std::bit_cast<uint32_t>(m.a),
            std::bit_cast<uint32_t>(m.b),
            std::bit_cast<uint32_t>(m.c),
            std::bit_cast<uint32_t>(m.d),
            std::bit_cast<uint32_t>(phaseX),
            std::bit_cast<uint32_t>(phaseY),
            uint32_t(opacity) << 24 | uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b};
  }
  bool operator==(const PlacementKey&) const = default;
};

struct PlacementKeyHash {
  size_t operator()(const PlacementKey& k) const {
    uint64_t h = k.generation;
    for (uint64_t v : {uint64_t(k.source.x0) << 32 | uint32_t(k.source.y0),
                       uint64_t(k.source.x1) << 32 | uint32_t(k.source.y1), uint64_t(k.a) << 32 | k.b,
                       uint64_t(k.c) << 32 | k.d, uint64_t(k.phaseX) << 32 | k.phaseY, uint64_t(k.tint)}) {
      h = (h ^ v) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    return size_t(h);
  }
};

}  // namespace stage
