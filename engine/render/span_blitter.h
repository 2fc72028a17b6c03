#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/render/quad_spans.h"

union pixman_image;

namespace stage {

// How a resampled picture meets the pixels below it.
enum class SpanOp {
  Copy,  // replaces them
  Over,  // normal blending (premultiplied)
  Add,   // adds to them, saturating
};

// Draws a placed picture with bilinear filtering over only the pixels its quad reaches, its colour
// multiplied by a tint and an opacity on the way: no tinted copy and no pixman set-up per draw, which is
// what many small rotated particles and turning sprites need.
class SpanBlitter {
 public:
  // The instructions that draw: the widest the processor has, or the baseline ones every build has
  // (which give the same pixels).
  enum class Instructions { Widest, Baseline };

  // Draws `source` into `dest` over the rows of `spans`; canvas pixel (x, y) of the spans is pixel
  // (x - originX, y - originY) of `dest`.
  static void draw(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                   int originY, SpanOp op, Color3B tint, uint8_t opacity,
                   Instructions instructions = Instructions::Widest);
};

}  // namespace stage
