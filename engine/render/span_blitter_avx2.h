#pragma once

#include <cstdint>

#include "engine/render/span_blitter.h"

namespace stage {

// SpanBlitter's drawing of a picture inside a clear border, eight pixels at a time with AVX2, giving the
// same pixels. Returns false, drawing nothing, where the processor or the build has no AVX2.
bool drawBorderedWithAvx2(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                          int originY, SpanOp op, Color3B tint, uint8_t opacity);

}  // namespace stage
