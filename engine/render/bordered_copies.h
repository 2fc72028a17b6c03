#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/bounded_cache.h"
#include "engine/render/picture_key.h"
#include "engine/render/quad_spans.h"
#include "engine/render/texture.h"

namespace stage {

// Small pictures copied inside a clear border one pixel wide, so that resampling reads every tap
// straight from memory, with no check that it lies on the picture: on a small picture (a particle) the
// edges are much of the work. Each copy knows where its picture is flat (one colour over many pixels,
// as inside a sticker and around it), where rows of samples need no filtering.
class BorderedCopies {
 public:
  // `box` of `texture` inside a clear border; empty for large pictures, and at the first draw of a
  // content (the copy is made at the second, so a picture that changes before each draw never pays
  // for copies).
  SourcePixels find(const Texture& texture, const PixelBox& box);

 private:
  static constexpr int kMaxPixels = 256 * 256;
  static constexpr int kMaxSide = 4096;  // keeps the places of taps within 16-bit products
  static constexpr size_t kBudgetBytes = 8u << 20;
  static constexpr size_t kMaxSightings = 4096;

  struct Copy {
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> flatReach;  // laid out as the pixels
  };

  BoundedCache<PictureKey, Copy, PictureKeyHash> copies_{kBudgetBytes};
  std::unordered_set<PictureKey, PictureKeyHash> seen_;  // contents drawn once, without a copy yet
  // The copy found last: many particles in a row draw the same picture.
  PictureKey lastKey_;
  SourcePixels last_;
};

}  // namespace stage
