#include "engine/render/erase_blitter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

// Four pixels at once: each byte times (255 - its pixel's coverage) / 255, rounded as pixman rounds.
inline void eraseFour(uint8_t* pixels, const uint8_t* coverage) {
  uint32_t four;
  std::memcpy(&four, coverage, 4);
  if (four == 0) return;
  if (four == 0xFFFFFFFFu) {
    std::memset(pixels, 0, 16);
    return;
  }
#if defined(__SSE2__)
  __m128i keep = _mm_cvtsi32_si128(int(four));
  keep = _mm_unpacklo_epi8(keep, keep);
  keep = _mm_xor_si128(_mm_unpacklo_epi16(keep, keep), _mm_set1_epi8(-1));  // 255 - coverage, per channel
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
  const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  auto scale = [&](__m128i v, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, k), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  const __m128i low = scale(_mm_unpacklo_epi8(value, zero), _mm_unpacklo_epi8(keep, zero));
  const __m128i high = scale(_mm_unpackhi_epi8(value, zero), _mm_unpackhi_epi8(keep, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
#else
  for (int i = 0; i < 16; ++i) pixels[i] = uint8_t(mulUn8(pixels[i], 255 - coverage[i >> 2]));
#endif
}

inline uint32_t eraseOne(uint32_t pixel, uint32_t coverage) {
  const uint32_t keep = 255 - coverage;
  return mulUn8(pixel >> 24, keep) << 24 | mulUn8((pixel >> 16) & 0xff, keep) << 16 |
         mulUn8((pixel >> 8) & 0xff, keep) << 8 | mulUn8(pixel & 0xff, keep);
}

// Erases `count` pixels under `count` coverage values.
void eraseRun(uint8_t* pixels, const uint8_t* coverage, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) eraseFour(pixels + size_t(i) * 4, coverage + i);
  for (; i < count; ++i) {
    uint32_t pixel;
    std::memcpy(&pixel, pixels + size_t(i) * 4, 4);
    pixel = eraseOne(pixel, coverage[i]);
    std::memcpy(pixels + size_t(i) * 4, &pixel, 4);
  }
}

}  // namespace

void EraseBlitter::erase(Texture& target, const CoverageMask& mask, int shiftX, int shiftY,
                         const PixelBox& clip, uint8_t opacity) {
  const PixelBox box = mask.box.shifted(shiftX, shiftY).intersect(clip);
  if (box.empty() || !target.image()) return;
  const int stride = pixman_image_get_stride(target.image());
  auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(target.image()));
  // Mask columns [left, right) are inside the clip; mask column c is canvas column c + originX.
  const int originX = shiftX + mask.box.x0;
  const int left = box.x0 - originX, right = box.x1 - originX;
  std::vector<uint8_t> scaled;
  for (int y = box.y0; y < box.y1; ++y) {
    const CoverageMask::Row& row = mask.rows[size_t(y - shiftY - mask.box.y0)];
    const int from = std::max(row.begin, left), to = std::min(row.end, right);
    if (from >= to) continue;
    uint8_t* pixels = base + size_t(y) * stride + ptrdiff_t(originX) * 4;
    auto coverageAt = [&](int column) { return mask.alpha.data() + row.offset + size_t(column - row.begin); };
    if (opacity != 255) {
      scaled.resize(size_t(to - from));
      const uint8_t* coverage = coverageAt(from);
      for (int i = 0; i < to - from; ++i) scaled[size_t(i)] = uint8_t(mulUn8(coverage[i], opacity));
      eraseRun(pixels + size_t(from) * 4, scaled.data(), to - from);
      continue;
    }
    // Fully covered pixels become transparent without being read.
    const int solidFrom = std::clamp(row.solidBegin, from, to),
              solidTo = std::clamp(row.solidEnd, solidFrom, to);
    eraseRun(pixels + size_t(from) * 4, coverageAt(from), solidFrom - from);
    std::memset(pixels + size_t(solidFrom) * 4, 0, size_t(solidTo - solidFrom) * 4);
    eraseRun(pixels + size_t(solidTo) * 4, coverageAt(solidTo), to - solidTo);
  }
  target.touch();
}

}  // namespace stage
