#pragma once

// Pieces the AVX2 span kernels share: resampling a group of eight samples from their taps and blending
// them into the canvas. Only for translation units that check STAGE_HAS_AVX2_KERNEL; each function is
// compiled for AVX2 whatever the build's baseline, and called only once the processor is known to have it.

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define STAGE_HAS_AVX2_KERNEL 1

#include <immintrin.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/color.h"
#include "engine/render/bilinear_taps.h"
#include "engine/render/pixman_helpers.h"
#include "engine/render/span_blitter.h"

#define STAGE_AVX2 __attribute__((target("avx2")))
#define STAGE_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace stage::avx2 {

constexpr int kGroup = 8;

// Per 16-bit channel c * by / 255, rounded as pixman rounds: (t + (t >> 8)) >> 8 with t = c * by + 128
// is the high half of t * 257.
STAGE_AVX2_INLINE __m256i multiply(__m256i c, __m256i by) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(c, by), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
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

// The weights from the horizontal ones ((1 - x) below x, per sample) and the vertical ones (1 - y and y
// per sample, in both halves).
STAGE_AVX2_INLINE Weights weightsOf(__m256i across, __m256i up, __m256i down) {
  return {_mm256_mullo_epi16(across, up), _mm256_mullo_epi16(across, down)};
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

// A sample's taps: the two pixels at `top`, then the two `stride` pixels below them.
STAGE_AVX2_INLINE __m128i tapPairs(const uint32_t* top, ptrdiff_t stride) {
  const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(upper), reinterpret_cast<const double*>(top + stride)));
}

// The taps of samples k (low lane) and k + 4 (high lane).
STAGE_AVX2_INLINE __m256i tapsOfTwo(const uint32_t* k, const uint32_t* kPlus4, ptrdiff_t stride) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(tapPairs(k, stride)), tapPairs(kPlus4, stride), 1);
}

// A group's taps, samples 0 and 4, 1 and 5, 2 and 6, 3 and 7.
struct GroupTaps {
  __m256i t[4];

  STAGE_AVX2_INLINE bool allClear() const {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t[0], t[1]), _mm256_or_si256(t[2], t[3]));
    return _mm256_testz_si256(any, any);
  }
  STAGE_AVX2_INLINE bool allOpaque() const {
    const __m256i all = _mm256_and_si256(_mm256_and_si256(t[0], t[1]), _mm256_and_si256(t[2], t[3]));
    return _mm256_testc_si256(all, _mm256_set1_epi32(int(0xff000000u)));
  }
};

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

// Resamples a group from its taps and blends its first `count` samples into `out`; `room` says whether
// eight pixels from `out` lie inside the canvas's row. Samples past `count` may hold any taps.
template <SpanOp op, bool modulated>
STAGE_AVX2_INLINE void resampleAndBlend(uint32_t* out, const GroupTaps& taps, const Weights& w, int count,
                                        bool room, __m256i by) {
  // Transparent corners of round pictures change nothing but a copy.
  if (op != SpanOp::Copy && taps.allClear()) return;
  const bool opaque = op == SpanOp::Over && !modulated && count == kGroup && taps.allOpaque();
  const __m256i first = _mm256_packs_epi32(sampleTwo<0>(taps.t[0], w), sampleTwo<1>(taps.t[1], w));
  const __m256i second = _mm256_packs_epi32(sampleTwo<2>(taps.t[2], w), sampleTwo<3>(taps.t[3], w));
  if (count == kGroup) {
    blendEight<op, modulated>(out, first, second, by, opaque);
  } else if (op != SpanOp::Copy && room) {
    // Clear samples past the row's end leave their pixels as they are.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    blendEight<op, modulated>(out, first, second, by, false,
                              _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes));
  } else {
    uint32_t pixels[kGroup] = {};
    std::memcpy(pixels, out, size_t(count) * 4);
    blendEight<op, modulated>(pixels, first, second, by, false);
    std::memcpy(out, pixels, size_t(count) * 4);
  }
}

// One draw of a bordered picture: where it goes and what it reads.
struct BlitTarget {
  pixman_image_t* dest;
  int originX, originY;  // canvas pixel (x, y) is pixel (x - originX, y - originY) of dest
  const SourcePixels& source;
  const QuadSpans& spans;
};

// Calls Rows::draw<op, modulated>(target, factors) for the draw's operator and whether it tints or fades;
// the factors are the tint's channels and the opacity, as the picture's channels are multiplied.
template <class Rows>
STAGE_AVX2 void drawAs(const BlitTarget& target, SpanOp op, Color3B tint, uint8_t opacity) {
  const auto b = int16_t(mulUn8(tint.b, opacity)), g = int16_t(mulUn8(tint.g, opacity)),
             r = int16_t(mulUn8(tint.r, opacity)), a = int16_t(opacity);
  const __m256i by = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  const bool modulated = !(tint == Color3B::white() && opacity == 255);
  switch (op) {
    case SpanOp::Copy:
      return modulated ? Rows::template draw<SpanOp::Copy, true>(target, by)
                       : Rows::template draw<SpanOp::Copy, false>(target, by);
    case SpanOp::Over:
      return modulated ? Rows::template draw<SpanOp::Over, true>(target, by)
                       : Rows::template draw<SpanOp::Over, false>(target, by);
    case SpanOp::Add:
      return modulated ? Rows::template draw<SpanOp::Add, true>(target, by)
                       : Rows::template draw<SpanOp::Add, false>(target, by);
  }
}

}  // namespace stage::avx2

#endif
