#include "engine/render/upright_rows_avx2.h"

#include <algorithm>

#include "engine/render/avx2_blend.h"

namespace stage {

#if defined(STAGE_HAS_AVX2_KERNEL)

namespace {

using namespace avx2;

// Columns are set up this many pixels at a time, so that their tables live on the stack.
constexpr int kChunk = 256;

// A stretch of up to kChunk canvas columns: where each samples the picture, padded to whole groups with
// the last column's values.
struct Columns {
  alignas(32) int32_t tap[kChunk];     // the left tap's column
  alignas(32) int32_t across[kChunk];  // its weight 1 - x below the right tap's weight x, 16 bits each

  // Columns [0, count) sampling from 16.16 position u on, `du` apart (wrapping as pixman's positions do).
  Columns(int32_t u, int32_t du, int count) {
    const int padded = (count + kGroup - 1) / kGroup * kGroup;
    for (int i = 0; i < padded; ++i) {
      const int32_t at = int32_t(uint32_t(u) + uint32_t(std::min(i, count - 1)) * uint32_t(du));
      const int32_t wx = bilinearWeight(at);
      tap[i] = at >> 16;
      across[i] = int32_t(uint32_t(kBilinearWeightOne - wx) | uint32_t(wx) << 16);
    }
  }
};

struct UprightRows {
  template <SpanOp op, bool modulated>
  STAGE_AVX2 static void draw(const BlitTarget& target, __m256i by) {
    const SourcePixels& s = target.source;
    const QuadSpans& spans = target.spans;
    const QuadRow reached = spans.uprightColumns();
    auto* base = pixman_image_get_data(target.dest);
    const ptrdiff_t stride = pixman_image_get_stride(target.dest) / 4;
    const int width = pixman_image_get_width(target.dest);
    for (int first = reached.begin; first < reached.end; first += kChunk) {
      const int count = std::min(kChunk, reached.end - first);
      const Columns columns(
          int32_t(uint32_t(reached.u) + uint32_t(first - reached.begin) * uint32_t(spans.du())), spans.du(),
          count);
      const ptrdiff_t below = s.stride;
      for (int y = spans.area().y0; y < spans.area().y1; ++y) {
        const int64_t v = spans.tapRow(y);
        if (!spans.rowReaches(v)) continue;
        const uint32_t* top = s.pixels + ptrdiff_t(int32_t(v) >> 16) * below;
        const int32_t wy = bilinearWeight(int32_t(v));
        const __m256i up = _mm256_set1_epi16(int16_t(kBilinearWeightOne - wy)),
                      down = _mm256_set1_epi16(int16_t(wy));
        uint32_t* out = base + (y - target.originY) * stride + (first - target.originX);
        for (int i = 0; i < count; i += kGroup) {
          const int32_t* tap = columns.tap + i;
          const GroupTaps taps{
              {tapsOfTwo(top + tap[0], top + tap[4], below), tapsOfTwo(top + tap[1], top + tap[5], below),
               tapsOfTwo(top + tap[2], top + tap[6], below), tapsOfTwo(top + tap[3], top + tap[7], below)}};
          const __m256i across = _mm256_load_si256(reinterpret_cast<const __m256i*>(columns.across + i));
          resampleAndBlend<op, modulated>(out + i, taps, weightsOf(across, up, down),
                                          std::min(kGroup, count - i),
                                          first + i - target.originX + kGroup <= width, by);
        }
      }
    }
  }
};

}  // namespace

void drawUprightRowsWithAvx2(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans,
                             int originX, int originY, SpanOp op, Color3B tint, uint8_t opacity) {
  drawAs<UprightRows>({dest, originX, originY, source, spans}, op, tint, opacity);
}

#else

void drawUprightRowsWithAvx2(pixman_image*, const SourcePixels&, const QuadSpans&, int, int, SpanOp, Color3B,
                             uint8_t) {}

#endif

}  // namespace stage
