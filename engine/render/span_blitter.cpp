#include "engine/render/span_blitter.h"

#include <pixman.h>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/bilinear_taps.h"
#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

// Samples are kept two pixels at a time: the first pixel's channels, then the second's. A single pixel
// uses the first half.
#if defined(__SSE2__)

// Eight 16-bit channels: blue, green, red and alpha of one pixel, then of the next.
using Channels = __m128i;

// One sample, in the first half (and repeated in the second).
inline Channels interpolate(uint64_t top, uint64_t bottom, int wx, int wy) {
  // Each channel is tl * (1 - x)(1 - y) + tr * x(1 - y) + bl * (1 - x)y + br * xy, in one multiply-add
  // per row of taps over the left and right pixels' channels side by side.
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_cvtsi64_si128(int64_t(top)), b = _mm_cvtsi64_si128(int64_t(bottom));
  const __m128i tPairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(t, _mm_srli_si128(t, 4)), zero);
  const __m128i bPairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(b, _mm_srli_si128(b, 4)), zero);
  // Both weights of a row in one word (right above left): each fits in 16 bits, so one product
  // scales both.
  const uint32_t across = uint32_t(wx) << 16 | uint32_t(kBilinearWeightOne - wx);
  const __m128i sum =
      _mm_add_epi32(_mm_madd_epi16(tPairs, _mm_set1_epi32(int(across * uint32_t(kBilinearWeightOne - wy)))),
                    _mm_madd_epi16(bPairs, _mm_set1_epi32(int(across * uint32_t(wy)))));
  const __m128i value = _mm_srli_epi32(sum, 14);
  return _mm_packs_epi32(value, value);
}

inline Channels join(Channels first, Channels second) { return _mm_unpacklo_epi64(first, second); }

inline Channels multiply(Channels c, Channels by) {  // per channel c * by / 255, rounded
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, by), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  const auto b = int16_t(mulUn8(tint.b, opacity)), g = int16_t(mulUn8(tint.g, opacity)),
             r = int16_t(mulUn8(tint.r, opacity)), a = int16_t(opacity);
  return _mm_setr_epi16(b, g, r, a, b, g, r, a);
}

inline uint64_t pack(Channels c) { return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(c, c))); }

inline uint64_t over(uint64_t dest, Channels s) {
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(dest)), _mm_setzero_si128());
  const __m128i alpha =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i keep = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
  return pack(_mm_add_epi16(s, multiply(d, keep)));
}

inline uint64_t add(uint64_t dest, Channels s) {
  return uint64_t(_mm_cvtsi128_si64(_mm_adds_epu8(_mm_cvtsi64_si128(int64_t(dest)), _mm_packus_epi16(s, s))));
}

#else

using Channels = std::array<uint32_t, 8>;

inline Channels interpolate(uint64_t top, uint64_t bottom, int wx, int wy) {
  Channels c;
  for (int i = 0; i < 4; ++i) {
    auto channel = [&](uint64_t pair, int pixel) { return uint32_t(pair >> (32 * pixel + 8 * i)) & 0xff; };
    const uint32_t left = channel(top, 0) * (kBilinearWeightOne - wy) + channel(bottom, 0) * wy;
    const uint32_t right = channel(top, 1) * (kBilinearWeightOne - wy) + channel(bottom, 1) * wy;
    c[i] = c[i + 4] = (left * (kBilinearWeightOne - wx) + right * wx) >> 14;
  }
  return c;
}

inline Channels join(Channels first, Channels second) {
  for (int i = 0; i < 4; ++i) first[i + 4] = second[i];
  return first;
}

inline Channels multiply(Channels c, Channels by) {
  for (int i = 0; i < 8; ++i) c[i] = mulUn8(c[i], by[i]);
  return c;
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  const uint32_t b = mulUn8(tint.b, opacity), g = mulUn8(tint.g, opacity), r = mulUn8(tint.r, opacity);
  return {b, g, r, opacity, b, g, r, opacity};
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

#endif

inline Channels sampleOf(const BilinearTaps& t) { return interpolate(t.top, t.bottom, t.wx, t.wy); }

// How `count` (1 or 2) resampled pixels meet the pixels at `out`.
template <SpanOp op, bool modulated, int count>
inline void blend(uint32_t* out, Channels c, Channels by, bool opaque) {
  if constexpr (modulated) c = multiply(c, by);
  uint64_t pixels = 0;
  std::memcpy(&pixels, out, 4 * count);
  if constexpr (op == SpanOp::Copy) pixels = pack(c);
  // Under opaque taps an unfaded sample covers what is below.
  if constexpr (op == SpanOp::Over) pixels = !modulated && opaque ? pack(c) : over(pixels, c);
  if constexpr (op == SpanOp::Add) pixels = add(pixels, c);
  std::memcpy(out, &pixels, 4 * count);
}

constexpr uint64_t kOpaqueTaps = 0xff000000ff000000ull;

template <SpanOp op, bool modulated>
void drawRows(pixman_image_t* dest, int originX, int originY, const SourcePixels& s, const QuadSpans& spans,
              Channels by) {
  auto* base = pixman_image_get_data(dest);
  const ptrdiff_t stride = pixman_image_get_stride(dest) / 4;
  const int32_t du = spans.du(), dv = spans.dv();
  for (int y = spans.area().y0; y < spans.area().y1; ++y) {
    const QuadRow row = spans.row(y);
    uint32_t* out = base + (y - originY) * stride;
    int32_t u = row.u, v = row.v;
    auto one = [&]<bool inside>(int x) {
      const BilinearTaps t = BilinearTaps::at<inside>(s, u, v);
      // Transparent corners of round pictures change nothing but a copy.
      if (op == SpanOp::Copy || (t.top | t.bottom) != 0) {
        blend<op, modulated, 1>(out + (x - originX), sampleOf(t), by,
                                (t.top & t.bottom & kOpaqueTaps) == kOpaqueTaps);
      }
      u += du;
      v += dv;
    };
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) one.template operator()<false>(x);
    };
    edge(row.begin, row.innerBegin);
    int x = row.innerBegin;
    for (; x + 1 < row.innerEnd; x += 2) {
      const BilinearTaps a = BilinearTaps::at<true>(s, u, v), b = BilinearTaps::at<true>(s, u + du, v + dv);
      u += 2 * du;
      v += 2 * dv;
      if (op != SpanOp::Copy && (a.top | a.bottom | b.top | b.bottom) == 0) continue;
      const Channels c = join(sampleOf(a), sampleOf(b));
      blend<op, modulated, 2>(out + (x - originX), c, by,
                              (a.top & a.bottom & b.top & b.bottom & kOpaqueTaps) == kOpaqueTaps);
    }
    if (x < row.innerEnd) one.template operator()<true>(x++);
    edge(x, row.end);
  }
}

template <SpanOp op>
void drawWith(pixman_image_t* dest, int originX, int originY, const SourcePixels& s, const QuadSpans& spans,
              Color3B tint, uint8_t opacity) {
  if (tint == Color3B::white() && opacity == 255) {
    drawRows<op, false>(dest, originX, originY, s, spans, factors(tint, opacity));
  } else {
    drawRows<op, true>(dest, originX, originY, s, spans, factors(tint, opacity));
  }
}

}  // namespace

void SpanBlitter::draw(pixman_image_t* dest, const SourcePixels& source, const QuadSpans& spans, int originX,
                       int originY, SpanOp op, Color3B tint, uint8_t opacity) {
  if (!dest || !source.pixels || spans.area().empty()) return;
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
