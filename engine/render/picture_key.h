#pragma once

#include <cstdint>
#include <functional>

#include "engine/render/pixel_box.h"

namespace stage {

// Names the current content of a box of one picture: what is prepared from it stays valid while both
// are the same.
struct PictureKey {
  uint64_t generation = 0;
  PixelBox box;

  bool operator==(const PictureKey&) const = default;
};

struct PictureKeyHash {
  size_t operator()(const PictureKey& k) const {
    return std::hash<uint64_t>()(k.generation ^ (uint64_t(uint32_t(k.box.x0)) << 20) ^
                                 (uint64_t(uint32_t(k.box.y0)) << 40));
  }
};

}  // namespace stage
