/*
 * Feeds frame times to a StatsOverlay and checks the line of text it forms and the pixels it
 * paints. Nothing is painted until enough time has been added for a first line.
 */
#include "engine/platform/desktop/stats_overlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage {
namespace {

TEST(StatsOverlay, AveragesOverHalfASecond) {
  struct Row {
    double dt;
    int frames;
    const char* text;
  };
  // The 30th frame of 1/60 s completes half a second, giving 30 / 0.5 = 60.0. The sum then starts
  // afresh, so five frames of 0.1 s give 10.0, and one of 0.75 s gives 1 / 0.75, shown as 1.3.
  const Row rows[] = {
      {1.0 / 60, 29, ""},
      {1.0 / 60, 1, "60.0 FPS 16.7 MS"},
      {0.1, 5, "10.0 FPS 100.0 MS"},
      {0.75, 1, "1.3 FPS 750.0 MS"},
  };
  StatsOverlay stats;
  for (const Row& row : rows) {
    for (int i = 0; i < row.frames; ++i) stats.addFrame(row.dt);
    EXPECT_EQ(stats.text(), row.text) << row.frames << " x " << row.dt;
  }
}

TEST(StatsOverlay, PaintsInTheBottomLeftCornerOnly) {
  // The pitch is in pixels and 8 wider than the frame, so writes past a row's end show up.
  constexpr int kWidth = 200, kHeight = 100, kPitch = 208;
  std::vector<uint32_t> pixels(kPitch * kHeight, 0x12345678);
  StatsOverlay stats;
  stats.paint(pixels.data(), kPitch, kWidth, kHeight);
  EXPECT_EQ(pixels, std::vector<uint32_t>(kPitch * kHeight, 0x12345678)) << "nothing before the first line";

  for (int i = 0; i < 30; ++i) stats.addFrame(1.0 / 60);
  stats.paint(pixels.data(), kPitch, kWidth, kHeight);
  int ink = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kPitch; ++x) {
      const uint32_t p = pixels[y * kPitch + x];
      const bool inBox = x < 150 && y >= kHeight - 22;
      if (!inBox || x >= kWidth) {
        EXPECT_EQ(p, 0x12345678u) << x << "," << y;
      }
      ink += p == 0xFFFFFFFFu;
    }
  }
  EXPECT_GT(ink, 50);
  // A frame too small for the line is painted where it fits and nothing is written outside it.
  std::vector<uint32_t> tiny(4 * 4, 0);
  stats.paint(tiny.data(), 4, 4, 4);
}

}  // namespace
}  // namespace stage
