/*
 * Draws a bordered picture over the rows of its spans in groups of pixels with AVX2.
 * drawBorderedWithAvx2 checks the processor and the border, then sends upright placements to
 * drawUprightRowsWithAvx2 and the others to TurnedRows. For each group, TurnedRows turns 16.16
 * source positions into pixel indices and bilinear weights, which resampleAndBlend uses to write
 * the group. In a build without the kernel the function only returns false.
 */
#include "engine/render/span_blitter_avx2.h"

#include <algorithm>

#include "engine/render/avx2_blend.h"
#include "engine/render/upright_rows_avx2.h"

namespace stage {

#if defined(STAGE_HAS_AVX2_KERNEL)

namespace {

using namespace avx2;

// Rows of a placement that may turn: every sample's position steps along the row in both directions.
struct TurnedRows {
  template <SpanOp op, bool modulated>
  STAGE_AVX2 static void draw(const BlitTarget& target, __m256i by) {
    const SourcePixels& s = target.source;
    const QuadSpans& spans = target.spans;
    auto* base = pixman_image_get_data(target.dest);
    const ptrdiff_t stride = pixman_image_get_stride(target.dest) / 4;
    const int width = pixman_image_get_width(target.dest);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Positions wrap as pixman's 16.16 arithmetic does.
    const __m256i offsetU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(spans.du()));
    const __m256i offsetV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(spans.dv()));
    // Multiplied as unsigned, so that a large step wraps as repeated additions would instead of
    // overflowing a signed int.
    const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(spans.du()) * kGroup));
    const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(spans.dv()) * kGroup));
    // y * stride + x of a top-left tap in one 16-bit multiply-add: x in the low half, y in the high.
    const __m256i toPlace = _mm256_set1_epi32(int(uint32_t(s.stride) << 16 | 1u));
    // Keeps v's whole part in the high half, beside u's whole part in the low half. The
    // multiply-add then gives, for x = 5, y = 2 and a stride of 100, 5 * 1 + 2 * 100 = 205. Its
    // factors are signed 16-bit numbers, so stride and coordinates have to stay below 32768.
    const __m256i highHalf = _mm256_set1_epi32(int(0xffff0000u));
    const __m256i fraction = _mm256_set1_epi32(kBilinearWeightOne - 1),
                  one = _mm256_set1_epi32(kBilinearWeightOne);
    alignas(32) int32_t places[kGroup];
    for (int y = spans.area().y0; y < spans.area().y1; ++y) {
      // Every tap of an exact row lies on a bordered picture or its border.
      const QuadRow row = spans.row(y, false);
      uint32_t* out = base + (y - target.originY) * stride + (row.begin - target.originX);
      __m256i u = _mm256_add_epi32(_mm256_set1_epi32(row.u), offsetU);
      __m256i v = _mm256_add_epi32(_mm256_set1_epi32(row.v), offsetV);
      for (int x = row.begin; x < row.end; x += kGroup, out += kGroup) {
        const int count = std::min(kGroup, row.end - x);
        __m256i place = _mm256_madd_epi16(
            _mm256_or_si256(_mm256_srli_epi32(u, 16), _mm256_and_si256(v, highHalf)), toPlace);
        // Samples past the row's end read the first one's taps, and are not stored.
        if (count < kGroup)
          place = _mm256_blendv_epi8(place, _mm256_permutevar8x32_epi32(place, _mm256_setzero_si256()),
                                     _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(count - 1)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(places), place);
        GroupTaps taps;
        for (int k = 0; k < 4; ++k)
          taps.t[k] = tapsOfTwo(s.pixels + places[k], s.pixels + places[k + 4], s.stride);
        // The top bits of the 16.16 fraction become the weight of the right taps, from 0 to
        // kBilinearWeightOne - 1; the left taps get the rest.
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(u, kBilinearWeightShift), fraction);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(v, kBilinearWeightShift), fraction);
        const __m256i up = _mm256_sub_epi32(one, wy);
        // Each 32-bit lane pairs the left weight (low half) with the right one (high half); the
        // row weights are doubled to match.
        const Weights w = weightsOf(_mm256_or_si256(_mm256_sub_epi32(one, wx), _mm256_slli_epi32(wx, 16)),
                                    _mm256_or_si256(up, _mm256_slli_epi32(up, 16)),
                                    _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16)));
        u = _mm256_add_epi32(u, stepU);
        v = _mm256_add_epi32(v, stepV);
        // Tells whether a whole group still fits in the destination row: with a width of 100, a
        // group at column 92 does and one at 93 does not.
        resampleAndBlend<op, modulated>(out, taps, w, count, x - target.originX + kGroup <= width, by);
      }
    }
  }
};

}  // namespace

bool drawBorderedWithAvx2(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                          int originY, SpanOp op, Color3B tint, uint8_t opacity) {
  static const bool supported = __builtin_cpu_supports("avx2");
  // TurnedRows checks no tap against the picture's bounds, so a picture without a border is
  // refused before any pixel is written.
  if (!supported || !source.bordered) return false;
  if (spans.upright()) {
    drawUprightRowsWithAvx2(dest, source, spans, originX, originY, op, tint, opacity);
  } else {
    drawAs<TurnedRows>({dest, originX, originY, source, spans}, op, tint, opacity);
  }
  return true;
}

#else

bool drawBorderedWithAvx2(pixman_image*, const SourcePixels&, const QuadSpans&, int, int, SpanOp, Color3B,
                          uint8_t) {
  return false;
}

#endif

}  // namespace stage
