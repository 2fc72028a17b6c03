#include "engine/render/span_blitter_avx2.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "engine/render/bilinear_taps.h"
#include "engine/render/pixman_helpers.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define STAGE_HAS_AVX2_KERNEL 1
#include <immintrin.h>
#endif

namespace stage {

#if defined(STAGE_HAS_AVX2_KERNEL)

#define STAGE_AVX2 __attribute__((target("avx2")))
#define STAGE_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {

constexpr int kGroup = 8;

// Per 16-bit channel c * by / 255, rounded.
STAGE_AVX2_INLINE __m256i multiply(__m256i c, __m256i by) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(c, by), _mm256_set1_epi16(0x80));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Premultiplied s over d, per 16-bit channel of four pixels.
STAGE_AVX2_INLINE __m256i over(__m256i d, __m256i s) {
  const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                          6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i keep = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphas), _mm256_set1_epi16(0xff));
  return _mm256_add_epi16(s, multiply(d, keep));
}

// Per sample of a group, the weights of its left and right taps as two 16-bit halves, for its top row
// and its bottom row: (1 - x)(1 - y), x (1 - y), (1 - x) y and x y in 7-bit steps.
struct Weights {
  __m256i top, bottom;
};

STAGE_AVX2_INLINE Weights weightsOf(__m256i u, __m256i v) {
  const __m256i fraction = _mm256_set1_epi32(kBilinearWeightOne - 1),
                one = _mm256_set1_epi32(kBilinearWeightOne);
  const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(u, kBilinearWeightShift), fraction);
  const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(v, kBilinearWeightShift), fraction);
  const __m256i across = _mm256_or_si256(_mm256_sub_epi32(one, wx), _mm256_slli_epi32(wx, 16));
  const __m256i up = _mm256_sub_epi32(one, wy);
  return {_mm256_mullo_epi16(across, _mm256_or_si256(up, _mm256_slli_epi32(up, 16))),
          _mm256_mullo_epi16(across, _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16)))};
}

// Samples k (low lane) and k + 4 (high lane) from their taps, each its top pair of pixels then its
// bottom pair, as four 32-bit channels. The four weighted taps summed and shifted down by 14 are exactly
// what interpolating down the columns in 16 bits and then across in 32 gives.
template <int k>
STAGE_AVX2_INLINE __m256i sampleTwo(__m256i taps, const Weights& w) {
  // Each channel of the left tap beside the same channel of the right one, in 16 bits.
  const __m256i topOrder = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4,
                                            -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i bottomOrder = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,
                                               8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const __m256i top =
      _mm256_madd_epi16(_mm256_shuffle_epi8(taps, topOrder), _mm256_shuffle_epi32(w.top, k * 0x55));
  const __m256i bottom =
      _mm256_madd_epi16(_mm256_shuffle_epi8(taps, bottomOrder), _mm256_shuffle_epi32(w.bottom, k * 0x55));
  return _mm256_srli_epi32(_mm256_add_epi32(top, bottom), 2 * kBilinearWeightBits);
}

// A sample's taps: the two pixels at `place`, then the two below them.
STAGE_AVX2_INLINE __m128i tapPairs(const uint32_t* pixels, ptrdiff_t stride, int32_t place) {
  const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + place));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(top), reinterpret_cast<const double*>(pixels + place + stride)));
}

// The taps of samples k and k + 4 of a group, whose top-left taps lie at places[k] and places[k + 4].
STAGE_AVX2_INLINE __m256i tapsOf(const uint32_t* pixels, ptrdiff_t stride, const int32_t* places, int k) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(tapPairs(pixels, stride, places[k])),
                                 tapPairs(pixels, stride, places[k + 4]), 1);
}

// How a group's samples meet the eight pixels at `out`; samples outside `kept` are cleared first.
// `first` holds samples 0, 1 | 4, 5 in 16-bit channels, `second` samples 2, 3 | 6, 7.
template <SpanOp op, bool modulated>
STAGE_AVX2_INLINE void blendEight(uint32_t* out, __m256i first, __m256i second, __m256i by, bool opaque,
                                  __m256i kept = _mm256_set1_epi32(-1)) {
  first = _mm256_and_si256(first, _mm256_unpacklo_epi32(kept, kept));
  second = _mm256_and_si256(second, _mm256_unpackhi_epi32(kept, kept));
  if constexpr (modulated) {
    first = multiply(first, by);
    second = multiply(second, by);
  }
  auto* at = reinterpret_cast<__m256i*>(out);
  const __m256i source = _mm256_packus_epi16(first, second);  // samples 0 to 3 | 4 to 7, as stored
  if constexpr (op == SpanOp::Copy) {
    _mm256_storeu_si256(at, source);
  } else if constexpr (op == SpanOp::Add) {
    _mm256_storeu_si256(at, _mm256_adds_epu8(_mm256_loadu_si256(at), source));
  } else if (!modulated && opaque) {
    _mm256_storeu_si256(at, source);  // under opaque taps an unfaded sample covers what is below
  } else {
    const __m256i d = _mm256_loadu_si256(at), zero = _mm256_setzero_si256();
    _mm256_storeu_si256(at, _mm256_packus_epi16(over(_mm256_unpacklo_epi8(d, zero), first),
                                                over(_mm256_unpackhi_epi8(d, zero), second)));
  }
}

template <SpanOp op, bool modulated>
STAGE_AVX2 void drawRows(pixman_image_t* dest, int originX, int originY, const SourcePixels& s,
                         const QuadSpans& spans, __m256i by) {
  auto* base = pixman_image_get_data(dest);
  const ptrdiff_t stride = pixman_image_get_stride(dest) / 4;
  const int width = pixman_image_get_width(dest);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Positions wrap as pixman's 16.16 arithmetic does.
  const __m256i offsetU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(spans.du()));
  const __m256i offsetV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(spans.dv()));
  const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(spans.du()) * kGroup));
  const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(spans.dv()) * kGroup));
  // y * stride + x of a top-left tap in one 16-bit multiply-add: x in the low half, y in the high.
  const __m256i toPlace = _mm256_set1_epi32(int(uint32_t(s.stride) << 16 | 1u));
  const __m256i highHalf = _mm256_set1_epi32(int(0xffff0000u));
  alignas(32) int32_t places[kGroup];
  for (int y = spans.area().y0; y < spans.area().y1; ++y) {
    // Every tap of an exact row lies on a bordered picture or its border.
    const QuadRow row = spans.row(y, false);
    uint32_t* out = base + (y - originY) * stride + (row.begin - originX);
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
      const __m256i t0 = tapsOf(s.pixels, s.stride, places, 0), t1 = tapsOf(s.pixels, s.stride, places, 1);
      const __m256i t2 = tapsOf(s.pixels, s.stride, places, 2), t3 = tapsOf(s.pixels, s.stride, places, 3);
      const Weights w = weightsOf(u, v);
      u = _mm256_add_epi32(u, stepU);
      v = _mm256_add_epi32(v, stepV);
      const __m256i any = _mm256_or_si256(_mm256_or_si256(t0, t1), _mm256_or_si256(t2, t3));
      // Transparent corners of round pictures change nothing but a copy.
      if (op != SpanOp::Copy && _mm256_testz_si256(any, any)) continue;
      bool opaque = false;
      if constexpr (op == SpanOp::Over && !modulated) {
        const __m256i all = _mm256_and_si256(_mm256_and_si256(t0, t1), _mm256_and_si256(t2, t3));
        const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
        opaque = _mm256_testc_si256(all, alphas);
      }
      const __m256i first = _mm256_packs_epi32(sampleTwo<0>(t0, w), sampleTwo<1>(t1, w));
      const __m256i second = _mm256_packs_epi32(sampleTwo<2>(t2, w), sampleTwo<3>(t3, w));
      if (count == kGroup) {
        blendEight<op, modulated>(out, first, second, by, opaque);
      } else if (op != SpanOp::Copy && x - originX + kGroup <= width) {
        // Clear samples past the row's end leave their pixels as they are.
        const __m256i kept = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
        blendEight<op, modulated>(out, first, second, by, false, kept);
      } else {
        uint32_t pixels[kGroup] = {};
        std::memcpy(pixels, out, size_t(count) * 4);
        blendEight<op, modulated>(pixels, first, second, by, false);
        std::memcpy(out, pixels, size_t(count) * 4);
      }
    }
  }
}

template <SpanOp op>
STAGE_AVX2 void drawWith(pixman_image_t* dest, int originX, int originY, const SourcePixels& s,
                         const QuadSpans& spans, Color3B tint, uint8_t opacity) {
  const auto b = int16_t(mulUn8(tint.b, opacity)), g = int16_t(mulUn8(tint.g, opacity)),
             r = int16_t(mulUn8(tint.r, opacity)), a = int16_t(opacity);
  const __m256i by = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  if (tint == Color3B::white() && opacity == 255) {
    drawRows<op, false>(dest, originX, originY, s, spans, by);
  } else {
    drawRows<op, true>(dest, originX, originY, s, spans, by);
  }
}

}  // namespace

bool drawBorderedWithAvx2(pixman_image* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                          int originY, SpanOp op, Color3B tint, uint8_t opacity) {
  static const bool supported = __builtin_cpu_supports("avx2");
  if (!supported || !source.bordered) return false;
  switch (op) {
    case SpanOp::Copy:
      drawWith<SpanOp::Copy>(dest, originX, originY, source, spans, tint, opacity);
      break;
    case SpanOp::Over:
      drawWith<SpanOp::Over>(dest, originX, originY, source, spans, tint, opacity);
      break;
    case SpanOp::Add:
      drawWith<SpanOp::Add>(dest, originX, originY, source, spans, tint, opacity);
      break;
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
