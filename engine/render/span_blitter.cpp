#include "engine/render/span_blitter.h"

#include <pixman.h>

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/bilinear_taps.h"
#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

#if defined(__SSE2__)

// One pixel as four 16-bit channels (blue, green, red, alpha) in the low half of a vector.
using Channels = __m128i;

inline Channels interpolate(uint64_t top, uint64_t bottom, int wx, int wy) {
  // Each channel is tl * (1 - x)(1 - y) + tr * x(1 - y) + bl * (1 - x)y + br * xy, in one multiply-add
  // per row of taps over the left and right pixels' channels side by side.
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_cvtsi64_si128(int64_t(top)), b = _mm_cvtsi64_si128(int64_t(bottom));
  const __m128i tPairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(t, _mm_srli_si128(t, 4)), zero);
  const __m128i bPairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(b, _mm_srli_si128(b, 4)), zero);
  const int right = wx * (kBilinearWeightOne - wy), bottomRight = wx * wy;
  const int left = (kBilinearWeightOne - wx) * (kBilinearWeightOne - wy),
            bottomLeft = (kBilinearWeightOne - wx) * wy;
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(tPairs, _mm_set1_epi32(right << 16 | left)),
                                    _mm_madd_epi16(bPairs, _mm_set1_epi32(bottomRight << 16 | bottomLeft)));
  const __m128i value = _mm_srli_epi32(sum, 14);
  return _mm_packs_epi32(value, value);
}

inline Channels multiply(Channels c, Channels by) {  // per channel c * by / 255, rounded
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, by), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  return _mm_setr_epi16(int16_t(mulUn8(tint.b, opacity)), int16_t(mulUn8(tint.g, opacity)),
                        int16_t(mulUn8(tint.r, opacity)), int16_t(opacity), 0, 0, 0, 0);
}

inline uint32_t pack(Channels c) { return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c))); }

inline uint32_t over(uint32_t dest, Channels s) {
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dest)), _mm_setzero_si128());
  const __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i keep = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
  const __m128i sum = _mm_add_epi16(s, multiply(d, keep));
  return pack(sum);
}

inline uint32_t add(uint32_t dest, Channels s) {
  return uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(dest)), _mm_packus_epi16(s, s))));
}

#else

using Channels = std::array<uint32_t, 4>;

inline Channels interpolate(uint64_t top, uint64_t bottom, int wx, int wy) {
  Channels c;
  for (int i = 0; i < 4; ++i) {
    auto channel = [&](uint64_t pair, int pixel) { return uint32_t(pair >> (32 * pixel + 8 * i)) & 0xff; };
    const uint32_t left = channel(top, 0) * (kBilinearWeightOne - wy) + channel(bottom, 0) * wy;
    const uint32_t right = channel(top, 1) * (kBilinearWeightOne - wy) + channel(bottom, 1) * wy;
    c[i] = (left * (kBilinearWeightOne - wx) + right * wx) >> 14;
  }
  return c;
}

inline Channels multiply(Channels c, Channels by) {
  for (int i = 0; i < 4; ++i) c[i] = mulUn8(c[i], by[i]);
  return c;
}

inline Channels factors(Color3B tint, uint8_t opacity) {
  return {mulUn8(tint.b, opacity), mulUn8(tint.g, opacity), mulUn8(tint.r, opacity), opacity};
}

inline uint32_t pack(Channels c) {
  uint32_t p = 0;
  for (int i = 0; i < 4; ++i) p |= std::min<uint32_t>(c[i], 255) << (8 * i);
  return p;
}

inline Channels unpack(uint32_t p) { return {p & 0xff, p >> 8 & 0xff, p >> 16 & 0xff, p >> 24}; }

inline uint32_t over(uint32_t dest, Channels s) {
  const Channels d = multiply(unpack(dest), Channels{255 - s[3], 255 - s[3], 255 - s[3], 255 - s[3]});
  for (int i = 0; i < 4; ++i) s[i] += d[i];
  return pack(s);
}

inline uint32_t add(uint32_t dest, Channels s) {
  const Channels d = unpack(dest);
  for (int i = 0; i < 4; ++i) s[i] += d[i];
  return pack(s);
}

#endif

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
    auto run = [&]<bool inside>(int from, int to) {
      for (int x = from; x < to; ++x, u += du, v += dv) {
        const BilinearTaps taps = BilinearTaps::at<inside>(s, u, v);
        // Transparent corners of round pictures change nothing but a copy.
        if (op != SpanOp::Copy && (taps.top | taps.bottom) == 0) continue;
        Channels c = interpolate(taps.top, taps.bottom, taps.wx, taps.wy);
        if constexpr (modulated) c = multiply(c, by);
        uint32_t& pixel = out[x - originX];
        if constexpr (op == SpanOp::Copy) pixel = pack(c);
        if constexpr (op == SpanOp::Over) {
          // Under four opaque taps an unfaded sample covers what is below.
          constexpr uint64_t kAlphas = 0xff000000ff000000ull;
          pixel = !modulated && (taps.top & taps.bottom & kAlphas) == kAlphas ? pack(c) : over(pixel, c);
        }
        if constexpr (op == SpanOp::Add) pixel = add(pixel, c);
      }
    };
    run.template operator()<false>(row.begin, row.innerBegin);
    run.template operator()<true>(row.innerBegin, row.innerEnd);
    run.template operator()<false>(row.innerEnd, row.end);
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
