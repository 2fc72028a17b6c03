#include "engine/render/span_blitter.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/bilinear_taps.h"
#include "engine/render/pixman_helpers.h"
#include "engine/render/span_blitter_avx2.h"

namespace stage {
namespace {

// A row is resampled four neighbouring pixels at a time; their channels are kept two pixels to a value.
constexpr int kGroup = 4;

// The sample positions of a group: the first one's, and the step from each to the next (16.16).
struct GroupPositions {
  int32_t firstU, firstV, du, dv;

  // The position of sample i, and its offset from the first (wrapping, as pixman's 16.16 arithmetic does).
  int32_t u(int i) const { return int32_t(uint32_t(firstU) + uint32_t(offsetU(i))); }
  int32_t v(int i) const { return int32_t(uint32_t(firstV) + uint32_t(offsetV(i))); }
  int32_t offsetU(int i) const { return int32_t(uint32_t(i) * uint32_t(du)); }
  int32_t offsetV(int i) const { return int32_t(uint32_t(i) * uint32_t(dv)); }
};

#if defined(__SSE2__)

// Eight 16-bit channels: blue, green, red and alpha of one pixel, then of the next.
using Channels = __m128i;
// A group's samples: pixels 0 and 1, then 2 and 3.
struct Samples {
  Channels pairs[2];
};
// One sample's taps: its top pair of pixels in the low half, its bottom pair in the high half.
using Taps = __m128i;

inline Taps tapsOf(const BilinearTaps& t) {
  return _mm_unpacklo_epi64(_mm_cvtsi64_si128(int64_t(t.top)), _mm_cvtsi64_si128(int64_t(t.bottom)));
}

// Where the top-left taps of a group's samples lie (y * stride + x), on a picture whose stride and
// height are below 32768: one 16-bit multiply-add for all four.
inline void tapPlaces(const GroupPositions& at, ptrdiff_t stride, int32_t (&places)[kGroup]) {
  const __m128i u = _mm_add_epi32(_mm_set1_epi32(at.firstU),
                                  _mm_setr_epi32(0, at.offsetU(1), at.offsetU(2), at.offsetU(3)));
  const __m128i v = _mm_add_epi32(_mm_set1_epi32(at.firstV),
                                  _mm_setr_epi32(0, at.offsetV(1), at.offsetV(2), at.offsetV(3)));
  // x in the low half of each lane, y in the high half.
  const __m128i xy = _mm_or_si128(_mm_srli_epi32(u, 16), _mm_and_si128(v, _mm_set1_epi32(int(0xffff0000u))));
  const __m128i place = _mm_madd_epi16(xy, _mm_set1_epi32(int(uint32_t(stride) << 16 | 1u)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(places), place);
}

inline bool allClear(const Taps (&t)[kGroup]) {
  const __m128i any = _mm_or_si128(_mm_or_si128(t[0], t[1]), _mm_or_si128(t[2], t[3]));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff;
}

inline bool allOpaque(const Taps (&t)[kGroup]) {
  const __m128i all = _mm_and_si128(_mm_and_si128(t[0], t[1]), _mm_and_si128(t[2], t[3]));
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}

// The group's samples, pixels 0 and 1 then 2 and 3. Each channel is tl (1 - x)(1 - y) + tr x (1 - y) +
// bl (1 - x) y + br x y, summed exactly as pixman does: down each column of taps in 16 bits, then across
// in 32.
[[gnu::always_inline]] inline Samples interpolate(const Taps (&t)[kGroup], const GroupPositions& at) {
  const __m128i zero = _mm_setzero_si128(), fraction = _mm_set1_epi32(kBilinearWeightOne - 1);
  const __m128i u = _mm_add_epi32(_mm_set1_epi32(at.firstU),
                                  _mm_setr_epi32(0, at.offsetU(1), at.offsetU(2), at.offsetU(3)));
  const __m128i v = _mm_add_epi32(_mm_set1_epi32(at.firstV),
                                  _mm_setr_epi32(0, at.offsetV(1), at.offsetV(2), at.offsetV(3)));
  const __m128i wx = _mm_and_si128(_mm_srli_epi32(u, kBilinearWeightShift), fraction);
  const __m128i wy = _mm_and_si128(_mm_srli_epi32(v, kBilinearWeightShift), fraction);
  // Per sample: the bottom weight in both halves; the left weight below the right one.
  const __m128i down = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
  const __m128i across =
      _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(kBilinearWeightOne), wx), _mm_slli_epi32(wx, 16));
  // top + (bottom - top) y, for the left and the right column, out of kBilinearWeightOne.
  auto columns = [&](Taps taps, __m128i weight) {
    const __m128i top = _mm_unpacklo_epi8(taps, zero), bottom = _mm_unpackhi_epi8(taps, zero);
    return _mm_add_epi16(_mm_slli_epi16(top, kBilinearWeightBits),
                         _mm_mullo_epi16(_mm_sub_epi16(bottom, top), weight));
  };
  auto rows = [&](__m128i first, __m128i second, __m128i firstAcross, __m128i secondAcross) {
    const __m128i lefts = _mm_unpacklo_epi64(first, second), rights = _mm_unpackhi_epi64(first, second);
    const __m128i a = _mm_madd_epi16(_mm_unpacklo_epi16(lefts, rights), firstAcross);
    const __m128i b = _mm_madd_epi16(_mm_unpackhi_epi16(lefts, rights), secondAcross);
    return _mm_packs_epi32(_mm_srli_epi32(a, 2 * kBilinearWeightBits),
                           _mm_srli_epi32(b, 2 * kBilinearWeightBits));
  };
  const __m128i c0 = columns(t[0], _mm_shuffle_epi32(down, 0x00)),
                c1 = columns(t[1], _mm_shuffle_epi32(down, 0x55));
  const __m128i c2 = columns(t[2], _mm_shuffle_epi32(down, 0xaa)),
                c3 = columns(t[3], _mm_shuffle_epi32(down, 0xff));
  return {{rows(c0, c1, _mm_shuffle_epi32(across, 0x00), _mm_shuffle_epi32(across, 0x55)),
           rows(c2, c3, _mm_shuffle_epi32(across, 0xaa), _mm_shuffle_epi32(across, 0xff))}};
}

// Per channel c * by / 255, rounded as pixman rounds: (t + (t >> 8)) >> 8 with t = c * by + 128 is the
// high half of t * 257.
inline Channels multiply(Channels c, Channels by) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, by), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  const auto b = int16_t(mulUn8(tint.b, opacity)), g = int16_t(mulUn8(tint.g, opacity)),
             r = int16_t(mulUn8(tint.r, opacity)), a = int16_t(opacity);
  return _mm_setr_epi16(b, g, r, a, b, g, r, a);
}

// Four samples that are all `pixel`, as filtering gives them where the four taps of each are.
inline Samples samplesOf(uint32_t pixel) {
  const Channels c = _mm_unpacklo_epi8(_mm_set1_epi32(int(pixel)), _mm_setzero_si128());
  return {{c, c}};
}

// Premultiplied s over d, per channel.
inline Channels over(Channels d, Channels s) {
  const __m128i alpha =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(s, multiply(d, _mm_xor_si128(alpha, _mm_set1_epi16(0xff))));
}

// How a group's samples meet the four pixels at `out`.
template <SpanOp op, bool modulated>
inline void blendFour(uint32_t* out, Samples s, Channels by, bool opaque) {
  if constexpr (modulated) {
    s.pairs[0] = multiply(s.pairs[0], by);
    s.pairs[1] = multiply(s.pairs[1], by);
  }
  auto* at = reinterpret_cast<__m128i*>(out);
  const __m128i source = _mm_packus_epi16(s.pairs[0], s.pairs[1]);
  if constexpr (op == SpanOp::Copy) {
    _mm_storeu_si128(at, source);
  } else if constexpr (op == SpanOp::Add) {
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), source));
  } else if (!modulated && opaque) {
    _mm_storeu_si128(at, source);  // under opaque taps an unfaded sample covers what is below
  } else {
    const __m128i d = _mm_loadu_si128(at), zero = _mm_setzero_si128();
    _mm_storeu_si128(at, _mm_packus_epi16(over(_mm_unpacklo_epi8(d, zero), s.pairs[0]),
                                          over(_mm_unpackhi_epi8(d, zero), s.pairs[1])));
  }
}

#else

using Channels = std::array<uint32_t, 8>;
struct Samples {
  Channels pairs[2];
};
using Taps = BilinearTaps;

inline Taps tapsOf(const BilinearTaps& t) { return t; }

inline void tapPlaces(const GroupPositions& at, ptrdiff_t stride, int32_t (&places)[kGroup]) {
  for (int i = 0; i < kGroup; ++i) places[i] = int32_t((at.v(i) >> 16) * stride + (at.u(i) >> 16));
}

inline bool allClear(const Taps (&t)[kGroup]) {
  return (t[0].top | t[0].bottom | t[1].top | t[1].bottom | t[2].top | t[2].bottom | t[3].top |
          t[3].bottom) == 0;
}

inline bool allOpaque(const Taps (&t)[kGroup]) {
  constexpr uint64_t kAlphas = 0xff000000ff000000ull;
  return (t[0].top & t[0].bottom & t[1].top & t[1].bottom & t[2].top & t[2].bottom & t[3].top & t[3].bottom &
          kAlphas) == kAlphas;
}

[[gnu::always_inline]] inline Samples interpolate(const Taps (&t)[kGroup], const GroupPositions& at) {
  Samples c;
  for (int k = 0; k < kGroup; ++k) {
    const uint32_t wx = bilinearWeight(at.u(k)), wy = bilinearWeight(at.v(k));
    for (int i = 0; i < 4; ++i) {
      auto channel = [&](uint64_t pair, int pixel) { return uint32_t(pair >> (32 * pixel + 8 * i)) & 0xff; };
      const uint32_t left = channel(t[k].top, 0) * (kBilinearWeightOne - wy) + channel(t[k].bottom, 0) * wy;
      const uint32_t right = channel(t[k].top, 1) * (kBilinearWeightOne - wy) + channel(t[k].bottom, 1) * wy;
      c.pairs[k / 2][4 * (k % 2) + i] =
          (left * (kBilinearWeightOne - wx) + right * wx) >> (2 * kBilinearWeightBits);
    }
  }
  return c;
}

inline Channels multiply(Channels c, Channels by) {
  for (int i = 0; i < 8; ++i) c[i] = mulUn8(c[i], by[i]);
  return c;
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  const uint32_t b = mulUn8(tint.b, opacity), g = mulUn8(tint.g, opacity), r = mulUn8(tint.r, opacity);
  return {b, g, r, opacity, b, g, r, opacity};
}

inline Samples samplesOf(uint32_t pixel) {
  Channels c;
  for (int i = 0; i < 8; ++i) c[i] = (pixel >> (8 * (i % 4))) & 0xff;
  return {{c, c}};
}

inline uint64_t pack(Channels c) {
  uint64_t p = 0;
  for (int i = 0; i < 8; ++i) p |= uint64_t(std::min<uint32_t>(c[i], 255)) << (8 * i);
  return p;
}

inline Channels unpack(uint64_t p) {
  Channels c;
  for (int i = 0; i < 8; ++i) c[i] = uint32_t(p >> (8 * i)) & 0xff;
  return c;
}

inline uint64_t over(uint64_t dest, Channels s) {
  Channels keep;
  for (int i = 0; i < 8; ++i) keep[i] = 255 - s[i | 3];
  const Channels d = multiply(unpack(dest), keep);
  for (int i = 0; i < 8; ++i) s[i] += d[i];
  return pack(s);
}

inline uint64_t add(uint64_t dest, Channels s) {
  const Channels d = unpack(dest);
  for (int i = 0; i < 8; ++i) s[i] += d[i];
  return pack(s);
}

template <SpanOp op, bool modulated>
inline void blendFour(uint32_t* out, const Samples& samples, Channels by, bool opaque) {
  for (int half = 0; half < 2; ++half) {
    Channels c = samples.pairs[half];
    if constexpr (modulated) c = multiply(c, by);
    uint64_t pixels;
    std::memcpy(&pixels, out + 2 * half, 8);
    if constexpr (op == SpanOp::Copy) pixels = pack(c);
    if constexpr (op == SpanOp::Over) pixels = !modulated && opaque ? pack(c) : over(pixels, c);
    if constexpr (op == SpanOp::Add) pixels = add(pixels, c);
    std::memcpy(out + 2 * half, &pixels, 8);
  }
}

#endif

// The taps of the group's first `count` samples; the rest stay clear. With `inside` all taps lie on the
// picture or its clear border.
template <bool inside>
inline void gather(const SourcePixels& s, const GroupPositions& at, int count, Taps (&taps)[kGroup]) {
  // Unrolled, the taps stay in registers.
#pragma GCC unroll 4
  for (int i = 0; i < kGroup; ++i) {
    if (i >= count) {
      taps[i] = tapsOf({});
    } else if constexpr (inside) {
      taps[i] = tapsOf(BilinearTaps::inside(s, at.u(i), at.v(i)));
    } else {
      taps[i] = tapsOf(BilinearTaps::anywhere(s, at.u(i), at.v(i)));
    }
  }
}

// The same on a bordered picture, whose taps all lie on it or its border.
inline void gatherBordered(const SourcePixels& s, const GroupPositions& at, int count, Taps (&taps)[kGroup]) {
  int32_t places[kGroup];
  tapPlaces(at, s.stride, places);
#pragma GCC unroll 4
  for (int i = 0; i < kGroup; ++i)
    taps[i] = tapsOf(i < count ? BilinearTaps::at(s.pixels + places[i], s.stride) : BilinearTaps{});
}

// How the first `count` samples of a group meet the pixels at `out`.
template <SpanOp op, bool modulated>
inline void blendSome(uint32_t* out, const Samples& samples, Channels by, bool opaque, int count) {
  uint32_t pixels[kGroup] = {};
  for (int i = 0; i < count; ++i) pixels[i] = out[i];
  blendFour<op, modulated>(pixels, samples, by, opaque);
  for (int i = 0; i < count; ++i) out[i] = pixels[i];
}

// How `count` samples that are all `pixel` meet the pixels at `out`.
template <SpanOp op, bool modulated>
void blendRun(uint32_t* out, uint32_t pixel, int count, Channels by) {
  if (op != SpanOp::Copy && pixel == 0) return;
  if (!modulated && (op == SpanOp::Copy || (op == SpanOp::Over && pixel >> 24 == 255))) {
    std::fill_n(out, count, pixel);
    return;
  }
  const Samples samples = samplesOf(pixel);
  int i = 0;
  for (; i + kGroup <= count; i += kGroup) blendFour<op, modulated>(out + i, samples, by, false);
  if (i < count) blendSome<op, modulated>(out + i, samples, by, false, count - i);
}

// Where a bordered picture is flat, the samples of a row read one colour for many pixels in a row: each
// is that colour, unfiltered.
class FlatGround {
 public:
  FlatGround(const SourcePixels& s, const QuadSpans& spans) : s_(s) {
    const uint64_t step = uint64_t(std::max(std::abs(int64_t(spans.du())), std::abs(int64_t(spans.dv()))));
    stepsPerCell_ = (uint64_t(1) << 48) / std::max<uint64_t>(step, 1);
  }

  // How many samples from `at` on read the colour at `place` (all of them when that is `left` or more);
  // 0 when fewer than a group do, or the picture has no flat ground known.
  int run(const GroupPositions& at, int left, ptrdiff_t& place) const {
    if (!s_.flatReach) return 0;
    place = ptrdiff_t(at.firstV >> 16) * s_.stride + (at.firstU >> 16);
    const int reach = s_.flatReach[place];
    if (reach < 2) return 0;
    const uint64_t count = 1 + ((uint64_t(reach - 1) * stepsPerCell_) >> 32);
    return count < kGroup ? 0 : int(std::min<uint64_t>(count, uint64_t(left)));
  }

 private:
  const SourcePixels& s_;
  uint64_t stepsPerCell_ = 0;  // pixels per cell crossed, 32.32
};

template <SpanOp op, bool modulated, bool bordered>
void drawRows(pixman_image_t* dest, int originX, int originY, const SourcePixels& s, const QuadSpans& spans,
              Channels by) {
  auto* base = pixman_image_get_data(dest);
  const ptrdiff_t stride = pixman_image_get_stride(dest) / 4;
  const FlatGround flat(s, spans);
  for (int y = spans.area().y0; y < spans.area().y1; ++y) {
    // Every tap of an exact row lies on a bordered picture or its border.
    const QuadRow row = spans.row(y, !bordered);
    uint32_t* out = base + (y - originY) * stride + (row.begin - originX);
    GroupPositions at{row.u, row.v, spans.du(), spans.dv()};
    for (int x = row.begin; x < row.end;) {
      if constexpr (bordered) {
        ptrdiff_t place = 0;
        if (const int run = flat.run(at, row.end - x, place)) {
          blendRun<op, modulated>(out, s.pixels[place], run, by);
          x += run;
          out += run;
          at.firstU = at.u(run);
          at.firstV = at.v(run);
          continue;
        }
      }
      const int count = std::min(kGroup, row.end - x);
      const bool inside = bordered || (x >= row.innerBegin && x + kGroup <= row.innerEnd);
      Taps taps[kGroup];
      if (bordered && count == kGroup) {
        gatherBordered(s, at, kGroup, taps);
      } else if (bordered) {
        gatherBordered(s, at, count, taps);
      } else if (count == kGroup && inside) {
        gather<true>(s, at, kGroup, taps);
      } else if (inside) {
        gather<true>(s, at, count, taps);
      } else {
        gather<false>(s, at, count, taps);
      }
      const GroupPositions group = at;
      uint32_t* const pixels = out;
      at.firstU = at.u(kGroup);
      at.firstV = at.v(kGroup);
      x += kGroup;
      out += kGroup;
      // Transparent corners of round pictures change nothing but a copy.
      if (op != SpanOp::Copy && allClear(taps)) continue;
      const Samples samples = interpolate(taps, group);
      if (count == kGroup) {
        blendFour<op, modulated>(pixels, samples, by, allOpaque(taps));
      } else {
        blendSome<op, modulated>(pixels, samples, by, false, count);
      }
    }
  }
}

template <SpanOp op, bool modulated>
void drawWith(pixman_image_t* dest, int originX, int originY, const SourcePixels& s, const QuadSpans& spans,
              Channels by) {
  if (s.bordered) {
    drawRows<op, modulated, true>(dest, originX, originY, s, spans, by);
  } else {
    drawRows<op, modulated, false>(dest, originX, originY, s, spans, by);
  }
}

template <SpanOp op>
void drawWith(pixman_image_t* dest, int originX, int originY, const SourcePixels& s, const QuadSpans& spans,
              Color3B tint, uint8_t opacity) {
  if (tint == Color3B::white() && opacity == 255) {
    drawWith<op, false>(dest, originX, originY, s, spans, factors(tint, opacity));
  } else {
    drawWith<op, true>(dest, originX, originY, s, spans, factors(tint, opacity));
  }
}

}  // namespace

void SpanBlitter::draw(pixman_image_t* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                       int originY, SpanOp op, Color3B tint, uint8_t opacity, Instructions instructions) {
  if (!dest || !source.pixels || spans.area().empty()) return;
  if (instructions == Instructions::Widest &&
      drawBorderedWithAvx2(dest, source, spans, originX, originY, op, tint, opacity)) {
    return;
  }
  switch (op) {
    case SpanOp::Copy:
      return drawWith<SpanOp::Copy>(dest, originX, originY, source, spans, tint, opacity);
    case SpanOp::Over:
      return drawWith<SpanOp::Over>(dest, originX, originY, source, spans, tint, opacity);
    case SpanOp::Add:
      return drawWith<SpanOp::Add>(dest, originX, originY, source, spans, tint, opacity);
  }
}

}  // namespace stage
