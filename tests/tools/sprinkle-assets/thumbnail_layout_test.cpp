// The pickers' thumbnails, sized by the shipped manifest and placed where the game places them: each
// one lies on its panel, and no point of the screen is inside two thumbnails of one page (the thumbnails
// let touches pass, so a shared point would choose two items with one tap).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_paths.h"
#include "tools/sprinkle-assets/manifest_reader.h"

namespace assets {
namespace {

constexpr float kEdgeOffset = 130;  // iDiffX and iDiffBtnX after start-up

struct Point {
  float x, y;
};

struct Box {
  float left, bottom, right, top;
  // Edges count, as they do for the engine's hit tests.
  bool meets(const Box& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
  bool holds(const Box& o) const {
    return left <= o.left && o.right <= right && bottom <= o.bottom && o.top <= top;
  }
};

struct Picker {
  const char* name;
  const char* thumbnail;  // "%d%d": category, item
  float xOffset;          // added to every table x
  const char* panel;
  Point panelAt;
  bool twoPages;  // categories 1 to 3 show items 1 to 6, then 7 to 10
  int categories, items;
  Point at[6][10];
};

// The tables as the game lays them out: one row per category, thumbnail i at entry i.
// clang-format off
constexpr Picker kPickers[] = {
    {"make-up", "MVthumb%d%d.png", -kEdgeOffset, "MVPanel.png", {247 - kEdgeOffset, 384}, false, 6, 10,
     {{{210, 558}, {210, 458}, {210, 358}, {210, 258}, {210, 158}, {355, 558}, {355, 458}, {355, 358}, {355, 258}, {355, 158}},
      {{217, 552}, {215, 475}, {215, 391}, {214, 310}, {214, 232}, {366, 545}, {361, 472}, {362, 396}, {356, 308}, {357, 232}},
      {{218, 567}, {214, 485}, {217, 400}, {218, 320}, {222, 229}, {395, 564}, {393, 478}, {389, 393}, {393, 316}, {392, 237}},
      {{345, 152}, {427, 264}, {350, 348}, {448, 445}, {357, 544}, {172, 164}, {252, 269}, {177, 361}, {242, 464}, {175, 555}},
      {{221, 541}, {221, 471}, {221, 390}, {221, 322}, {217, 256}, {397, 545}, {394, 468}, {392, 392}, {395, 321}, {396, 260}},
      {{223, 575}, {357, 572}, {224, 454}, {355, 457}, {225, 338}, {354, 347}, {222, 227}, {353, 230}, {222, 121}, {352, 121}}}},
    {"dress-up", "DVthumb%d%d.png", kEdgeOffset, "DVcabinet.png", {760 + kEdgeOffset, 373}, true, 6, 10,
     {{{736, 219}, {846, 193}, {976, 176}, {719, 472}, {834, 465}, {960, 481}, {719, 470}, {834, 462}, {960, 456}, {736, 212}},
      {{736, 239}, {846, 218}, {976, 200}, {719, 495}, {834, 493}, {960, 490}, {719, 505}, {834, 503}, {960, 501}, {736, 253}},
      {{736, 233}, {851, 223}, {961, 190}, {719, 491}, {849, 483}, {960, 489}, {719, 481}, {834, 475}, {960, 493}, {736, 245}},
      {{673, 337}, {746, 331}, {817, 319}, {893, 305}, {980, 293}, {681, 496}, {759, 494}, {835, 494}, {914, 488}, {981, 483}},
      {{673, 337}, {746, 328}, {821, 319}, {899, 314}, {980, 305}, {681, 496}, {759, 494}, {835, 490}, {912, 496}, {984, 483}},
      {{673, 337}, {746, 331}, {817, 319}, {893, 305}, {980, 293}, {681, 496}, {759, 494}, {835, 494}, {914, 488}, {981, 483}}}},
    {"candy decoration", "CandyThumb%d%d.png", -kEdgeOffset, "CandyPanel.png", {117 - kEdgeOffset, 384}, false, 5, 5,
     {{{146, 584}, {146, 457}, {146, 330}, {152, 203}, {158, 76}},
      {{152, 579}, {149, 466}, {148, 349}, {154, 227}, {158, 104}},
      {{145, 573}, {145, 471}, {145, 366}, {148, 263}, {152, 137}},
      {{150, 594}, {150, 466}, {150, 338}, {150, 210}, {156, 82}},
      {{122, 522}, {173, 461}, {121, 307}, {181, 257}, {146, 120}}}},
};
// clang-format on

const AssetManifest& shippedManifest() {
  static const AssetManifest manifest = [] {
    ManifestReadResult read = ManifestReader::readFile(stage::testing::sourceDir() + "/assets/manifest.tsv");
    if (!read.manifest) throw std::runtime_error("the shipped manifest does not read");
    return *read.manifest;
  }();
  return manifest;
}

// The box of a centred picture at `at`; an unlisted picture gives an empty box at the point.
Box boxOf(const std::string& picture, Point at) {
  const AssetEntry* e = shippedManifest().find(picture);
  float w = e ? e->width : 0, h = e ? e->height : 0;
  return {at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
}

std::string thumbnailName(const Picker& p, int category, int item) {
  char name[64];
  std::snprintf(name, sizeof name, p.thumbnail, category, item);
  return name;
}

void PrintTo(const Picker& p, std::ostream* os) { *os << p.name; }

class PickerThumbnails : public ::testing::TestWithParam<Picker> {};

TEST_P(PickerThumbnails, LieOnTheirPanelAndNeverShareATouchPoint) {
  const Picker& p = GetParam();
  Box panel = boxOf(p.panel, p.panelAt);
  auto pageOf = [&](int category, int item) { return p.twoPages && category <= 3 && item > 6 ? 2 : 1; };
  for (int c = 1; c <= p.categories; ++c) {
    for (int i = 1; i <= p.items; ++i) {
      Point at{p.at[c - 1][i - 1].x + p.xOffset, p.at[c - 1][i - 1].y};
      Box box = boxOf(thumbnailName(p, c, i), at);
      EXPECT_TRUE(panel.holds(box)) << thumbnailName(p, c, i) << " leaves " << p.panel;
      for (int j = i + 1; j <= p.items; ++j) {
        if (pageOf(c, i) != pageOf(c, j)) continue;
        Point other{p.at[c - 1][j - 1].x + p.xOffset, p.at[c - 1][j - 1].y};
        EXPECT_FALSE(box.meets(boxOf(thumbnailName(p, c, j), other)))
            << thumbnailName(p, c, i) << " and " << thumbnailName(p, c, j) << " share touch points";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PickerThumbnails, ::testing::ValuesIn(kPickers), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ' || ch == '-') ch = '_';
  return name;
});

}  // namespace
}  // namespace assets
