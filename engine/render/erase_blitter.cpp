/*
 * Scales premultiplied pixels in place by whatever coverage and opacity leave over, by two routes.
 * One walks a placed brush and samples it as it goes, touching single pixels near soft edges and
 * whole runs elsewhere. The other reads a finished mask and splits each row into a left edge, a
 * solid middle and a right edge, so that stored coverage is read only for the edges. Both write
 * straight into the target's pixman image and do nothing when it has none.
 */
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
  // Reading the four coverage bytes as one word lets the all-clear and all-full groups, which need
  // no arithmetic, be found with one comparison each.
  uint32_t four;
  std::memcpy(&four, coverage, 4);
  if (four == 0) return;
  if (four == 0xFFFFFFFFu) {
    std::memset(pixels, 0, 16);
    return;
  }
#if defined(__SSE2__)
  // The two unpacks repeat each coverage byte four times, giving all channels of a pixel the same
  // factor. Flipping every bit then turns c into 255 - c.
  __m128i keep = _mm_cvtsi32_si128(int(four));
  keep = _mm_unpacklo_epi8(keep, keep);
  keep = _mm_xor_si128(_mm_unpacklo_epi16(keep, keep), _mm_set1_epi8(-1));  // 255 - coverage, per channel
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
  const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  auto scale = [&](__m128i v, __m128i k) {
    // Adding t >> 8 before the final shift divides by 255 without a division: 200 * 128 + 128 =
    // 25728, plus 100 is 25828, and >> 8 gives 100. The largest sum, 65407, still fits an unsigned
    // 16-bit lane.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, k), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  // Bytes are widened to 16 bits for the products, eight channels at a time. The results never
  // exceed 255, so packing them back loses nothing.
  const __m128i low = scale(_mm_unpacklo_epi8(value, zero), _mm_unpacklo_epi8(keep, zero));
  const __m128i high = scale(_mm_unpackhi_epi8(value, zero), _mm_unpackhi_epi8(keep, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
#else
  for (int i = 0; i < 16; ++i) pixels[i] = uint8_t(mulUn8(pixels[i], 255 - coverage[i >> 2]));
#endif
}

// Erases `count` pixels under `count` coverage values.
void eraseRun(uint8_t* pixels, const uint8_t* coverage, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) eraseFour(pixels + size_t(i) * 4, coverage + i);
  if (i == count) return;
  // The last one to three pixels go through a padded copy (zero coverage leaves the padding alone).
  const int rest = count - i;
  // A group of four read or written directly here would run past the `count` pixels that belong to
  // this call.
  uint8_t tail[16] = {};
  uint8_t tailCoverage[4] = {};
  for (int k = 0; k < rest; ++k) {
    std::memcpy(tail + 4 * k, pixels + size_t(i + k) * 4, 4);
    tailCoverage[k] = coverage[i + k];
  }
  eraseFour(tail, tailCoverage);
  for (int k = 0; k < rest; ++k) std::memcpy(pixels + size_t(i + k) * 4, tail + 4 * k, 4);
}

// One premultiplied pixel times keep / 255, rounded as pixman rounds.
uint32_t scaled(uint32_t pixel, uint32_t keep) {
#if defined(__SSE2__)
  const __m128i value = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), _mm_setzero_si128());
  const __m128i t =
      _mm_add_epi16(_mm_mullo_epi16(value, _mm_set1_epi16(int16_t(keep))), _mm_set1_epi16(0x80));
  const __m128i result = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(result, result)));
#else
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) result |= mulUn8((pixel >> shift) & 0xff, keep) << shift;
  return result;
#endif
}

}  // namespace

// Rows and columns are taken from the spans without further clipping, so the spans must already
// lie inside the target.
void EraseBlitter::erase(Texture& target, const EraseBrush::View& brush, const QuadSpans& spans,
                         uint8_t opacity) {
  if (!target.image() || spans.area().empty()) return;
  auto* base = pixman_image_get_data(target.image());
  // Pixman gives the stride in bytes; dividing by 4 makes it count 32-bit pixels, to match `base`.
  const ptrdiff_t stride = pixman_image_get_stride(target.image()) / 4;
  const BrushWalk walk(brush, spans);
  for (int y = spans.area().y0; y < spans.area().y1; ++y) {
    uint32_t* out = base + y * stride;
    walk.walk(
        spans.row(y, false),
        [&](int x, size_t cell, int32_t u, int32_t v) {
          // A clear pixel stays clear whatever the coverage, so testing it first saves the
          // bilinear sample.
          if (out[x] == 0) return;
          const uint8_t coverage = brush.coverage(cell, u, v);
          // Opacity weakens the coverage before it is inverted: coverage 128 at opacity 128 erases
          // 64, so the pixel keeps 191 / 255.
          if (coverage != 0) out[x] = scaled(out[x], 255 - mulUn8(coverage, opacity));
        },
        [&](int x, int count, bool full) {
          // A run that is not full is entirely clear and leaves its pixels as they are.
          if (!full) return;
          if (opacity == 255) {
            std::memset(out + x, 0, size_t(count) * 4);
            return;
          }
          for (int k = 0; k < count; ++k) out[x + k] = scaled(out[x + k], 255 - opacity);
        });
  }
}

// `clip` must lie inside the target, since it is the only bound on the rows and columns written.
void EraseBlitter::erase(Texture& target, const CoverageMask& mask, int shiftX, int shiftY,
                         const PixelBox& clip, uint8_t opacity) {
  const PixelBox box = mask.box.shifted(shiftX, shiftY).intersect(clip);
  if (box.empty() || !target.image()) return;
  const int stride = pixman_image_get_stride(target.image());
  auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(target.image()));
  // Mask columns [left, right) are inside the clip; mask column c is canvas column c + originX.
  const int originX = shiftX + mask.box.x0;
  // With a mask box starting at -3 and a shift of 10, originX is 7, so a box starting at canvas
  // column 9 has mask column 2 as its left.
  const int left = box.x0 - originX, right = box.x1 - originX;
  // Kept outside the row loop so that its storage is reused from one stretch to the next.
  std::vector<uint8_t> scaled;
  // Erases mask columns [from, to) of one row; `stored` holds the coverage from column `first` on, and
  // null means full coverage.
  auto eraseColumns = [&](uint8_t* rowPixels, const uint8_t* stored, int first, int from, int to) {
    if (from >= to) return;
    const uint8_t* coverage = stored ? stored + (from - first) : nullptr;
    if (opacity != 255) {
      scaled.resize(size_t(to - from));
      for (int i = 0; i < to - from; ++i)
        scaled[size_t(i)] = uint8_t(mulUn8(coverage ? coverage[i] : 255, opacity));
      eraseRun(rowPixels + size_t(from) * 4, scaled.data(), to - from);
    } else if (coverage) {
      eraseRun(rowPixels + size_t(from) * 4, coverage, to - from);
    } else {
      std::memset(rowPixels + size_t(from) * 4, 0, size_t(to - from) * 4);  // nothing to read
    }
  };
  for (int y = box.y0; y < box.y1; ++y) {
    // Undoes the shift to find the mask's own row; the intersection above keeps this index within
    // the mask's box.
    const CoverageMask::Row& row = mask.rows[size_t(y - shiftY - mask.box.y0)];
    const int from = std::max(row.begin, left), to = std::min(row.end, right);
    if (from >= to) continue;
    uint8_t* rowPixels = base + size_t(y) * stride + ptrdiff_t(originX) * 4;
    const uint8_t* leftEdge = mask.alpha.data() + row.offset;
    // Only the edges are stored, back to back, so the right edge's values follow directly after
    // the left edge's.
    const uint8_t* rightEdge = leftEdge + (row.solidBegin - row.begin);
    // The clamps keep from <= solidFrom <= solidTo <= to, so the three stretches cover the row
    // once, even when the clip cuts through or misses the middle. For a row 2 to 20 with a solid
    // part 6 to 16, clip columns 17 to 20 set both to 17, leaving just the right edge, read from
    // its second value.
    const int solidFrom = std::clamp(row.solidBegin, from, to);
    const int solidTo = std::clamp(row.solidEnd, solidFrom, to);
    eraseColumns(rowPixels, leftEdge, row.begin, from, solidFrom);
    eraseColumns(rowPixels, nullptr, 0, solidFrom, solidTo);
    eraseColumns(rowPixels, rightEdge, row.solidEnd, std::max(solidTo, from), to);
  }
}

}  // namespace stage
