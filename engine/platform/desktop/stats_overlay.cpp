/*
 * Averages frame times over windows of about half a second and draws the result as block
 * characters. addFrame() sums the steps and, when a window closes, formats one line and starts
 * counting again. paint() only reads that line, so between windows it repeats the last finished
 * average, and before the first one it leaves the frame untouched.
 */
#include "engine/platform/desktop/stats_overlay.h"

#include <cstdio>

namespace stage {
namespace {

constexpr double kPeriod = 0.5;
constexpr int kGlyphWidth = 3, kGlyphHeight = 5, kScale = 2, kMargin = 4;
constexpr uint32_t kInk = 0xFFFFFFFF, kPaper = 0xFF000000;

// Rows from the top, three bits each (4 = left column).
struct Glyph {
  char c;
  uint8_t rows[kGlyphHeight];
};
constexpr Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'F', {7, 4, 6, 4, 4}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'M', {5, 7, 7, 5, 5}}, {' ', {0, 0, 0, 0, 0}},
};

const Glyph* glyphFor(char c) {
  for (const Glyph& glyph : kFont) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;
}

}  // namespace

void StatsOverlay::addFrame(double dt) {
  elapsed_ += dt;
  ++frames_;
  if (elapsed_ < kPeriod - 1e-9) return;  // sums of frame steps fall a hair short
  char line[48];
  // Thirty steps of 1/60 s give 30 / 0.5 = 60.0 FPS and 1000 * 0.5 / 30 = 16.7 MS. The early
  // return above keeps both divisors above zero.
  std::snprintf(line, sizeof line, "%.1f FPS %.1f MS", frames_ / elapsed_, 1000 * elapsed_ / frames_);
  text_ = line;
  elapsed_ = 0;
  frames_ = 0;
}

void StatsOverlay::paint(uint32_t* pixels, int pitch, int width, int height) const {
  if (text_.empty()) return;
  const int advance = (kGlyphWidth + 1) * kScale;
  // Sixteen characters need 16 * 8 + 2 = 130 pixels by 14, which includes one font pixel of paper
  // around the text.
  const int boxWidth = int(text_.size()) * advance + kScale, boxHeight = (kGlyphHeight + 2) * kScale;
  const int left = kMargin, top = height - kMargin - boxHeight;
  auto put = [&](int x, int y, uint32_t colour) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[y * pitch + x] = colour;
  };
  for (int y = 0; y < boxHeight; ++y) {
    for (int x = 0; x < boxWidth; ++x) put(left + x, top + y, kPaper);
  }
  for (size_t i = 0; i < text_.size(); ++i) {
    const Glyph* glyph = glyphFor(text_[i]);
    // The position comes from the index, so a character without a glyph leaves a blank cell.
    if (!glyph) continue;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!(glyph->rows[row] & (4 >> col))) continue;
        for (int dy = 0; dy < kScale; ++dy) {
          for (int dx = 0; dx < kScale; ++dx) {
            put(left + kScale + int(i) * advance + col * kScale + dx, top + kScale + row * kScale + dy, kInk);
          }
        }
      }
    }
  }
}

}  // namespace stage
