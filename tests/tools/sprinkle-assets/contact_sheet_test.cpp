// The contact sheet of a pack too large for one band: every cell where its row and column put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/png_codec.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_assets.h"
#include "tests/support/test_paths.h"

namespace {
namespace fs = std::filesystem;

constexpr int kColumns = 20, kCellWidth = 132, kCellHeight = 126, kGap = 4;
constexpr int kPictureWidth = 128, kPictureHeight = 96;

// A colour of its own for each picture, so a cell drawn in the wrong place shows.
stage::Color4B colourOf(int index) {
  return {uint8_t(index * 37), uint8_t(255 - index), uint8_t(index * 11), 255};
}

TEST(ContactSheet, DrawsEveryPictureInItsCellAcrossBands) {
  constexpr int kPictures = 20 * 19 + 3;  // rows of cells beyond the first few bands, the last one short
  stage::testing::TempAssets pack;
  fs::create_directories(fs::path(pack.dir()) / "Common");
  for (int i = 0; i < kPictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Common/p%03d.png", i);
    pack.addPicture(name, kPictureWidth, kPictureHeight, colourOf(i));
  }
  const std::string sheetPath = pack.dir() + "/sheet.png";
  ASSERT_EQ(
      stage::testing::runProgram({stage::testing::binaryDir() + "/tools/sprinkle-assets/sprinkle-assets",
                                  "sheet", pack.dir(), sheetPath}),
      0);

  std::ifstream in(sheetPath, std::ios::binary);
  const auto sheet = stage::decodePng({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  ASSERT_TRUE(sheet);
  const int rows = (kPictures + kColumns - 1) / kColumns;
  EXPECT_EQ(sheet->width(), kColumns * kCellWidth + kGap);
  ASSERT_EQ(sheet->height(), rows * kCellHeight + kGap);
  for (int i = 0; i < kPictures; ++i) {
    const int x = kGap + (i % kColumns) * kCellWidth + kPictureWidth / 2;
    const int yFromTop = kGap + (i / kColumns) * kCellHeight + kPictureHeight / 2;
    const stage::Color4B shown = sheet->pixel(x, yFromTop);
    const stage::Color4B expected = colourOf(i);
    EXPECT_TRUE(shown.r == expected.r && shown.g == expected.g && shown.b == expected.b)
        << "picture " << i << " at (" << x << ", " << yFromTop << ")";
  }
}

}  // namespace
