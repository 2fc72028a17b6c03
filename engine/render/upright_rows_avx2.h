#pragma once

#include <cstdint>

#include "engine/render/span_blitter.h"

namespace stage {

// SpanBlitter's AVX2 drawing of a bordered picture through an upright placement (no turn, no shear),
// giving the same pixels as the general rows: every row samples the same columns at the same weights,
// found once per draw, and one tap row at one weight. The processor must have AVX2.
void drawUprightRowsWithAvx2(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans,
                             int originX, int originY, SpanOp op, Color3B tint, uint8_t opacity);

}  // namespace stage
