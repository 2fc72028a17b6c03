#include "tools/sprinkle-assets/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"
#include "engine/render/text_rasterizer.h"
#include "tools/sprinkle-assets/asset_manifest.h"
#include "tools/sprinkle-assets/picture_painter.h"

namespace assets {
namespace fs = std::filesystem;
namespace {

constexpr int kColumns = 20;
constexpr int kPictureWidth = 128, kPictureHeight = 96;
constexpr int kLabelHeight = 26;
constexpr int kGap = 4;
constexpr int kCellWidth = kPictureWidth + kGap, kCellHeight = kPictureHeight + kLabelHeight + kGap;
constexpr int kChecker = 8;
constexpr float kMaxEnlargement = 2;
constexpr float kMaxLabelPixels = 12;
constexpr stage::Color4B kSheetColour{48, 48, 48, 255};
constexpr stage::Color4B kCorruptColour{200, 40, 40, 255};

struct PictureFile {
  std::string shownName;  // "<folder>/<name>"
  fs::path path;
};

std::vector<PictureFile> listPictures(const fs::path& root) {
  std::vector<PictureFile> pictures;
  for (std::string_view folder : kSearchFolders) {
    std::vector<PictureFile> inFolder;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(root / folder, ec))
      if (e.is_regular_file(ec) && e.path().extension() == ".png")
        inFolder.push_back({std::string(folder) + "/" + e.path().filename().string(), e.path()});
    std::sort(inFolder.begin(), inFolder.end(),
              [](const PictureFile& a, const PictureFile& b) { return a.shownName < b.shownName; });
    pictures.insert(pictures.end(), inFolder.begin(), inFolder.end());
  }
  return pictures;
}

// Light and dark squares, so transparent parts of a picture show as such.
stage::RefPtr<stage::Texture> checkerTile() {
  stage::Canvas tile(kPictureWidth, kPictureHeight);
  tile.clear({185, 185, 185, 255});
  for (int y = 0; y < kPictureHeight; y += kChecker)
    for (int x = (y / kChecker % 2) * kChecker; x < kPictureWidth; x += 2 * kChecker)
      tile.fillRect(stage::Rect(x, y, kChecker, kChecker), {150, 150, 150, 255});
  return tile.texture();
}

}  // namespace

ContactSheet::ContactSheet(std::string labelFont) : labelFont_(std::move(labelFont)) {}

bool ContactSheet::write(const std::string& packDir, const std::string& sheetPath) {
  std::vector<PictureFile> pictures = listPictures(packDir);
  if (pictures.empty()) {
    std::fprintf(stderr, "sprinkle-assets: %s holds no pictures in its search folders\n", packDir.c_str());
    return false;
  }
  const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
  stage::Canvas sheet(kColumns * kCellWidth + kGap, rows * kCellHeight + kGap);
  sheet.clear(kSheetColour);
  auto tile = checkerTile();
  stage::TextRasterizer text;
  stage::TextStyle style;
  style.fontPath = labelFont_;
  style.alignment = stage::TextAlignment::Center;

  for (size_t i = 0; i < pictures.size(); ++i) {
    const float left = kGap + static_cast<float>(i % kColumns) * kCellWidth;
    const float top = sheet.height() - kGap - static_cast<float>(i / kColumns) * kCellHeight;
    const float pictureBottom = top - kPictureHeight;
    sheet.drawTexture(*tile, stage::AffineTransform::translation(left, pictureBottom), {});

    std::ifstream in(pictures[i].path, std::ios::binary);
    auto texture = stage::decodePng({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    if (!texture) {
      sheet.fillRect(stage::Rect(left, pictureBottom, kPictureWidth, kPictureHeight), kCorruptColour);
    } else if (texture->width() > 0 && texture->height() > 0) {
      float scale = std::min({static_cast<float>(kPictureWidth) / texture->width(),
                              static_cast<float>(kPictureHeight) / texture->height(), kMaxEnlargement});
      float x = left + (kPictureWidth - texture->width() * scale) / 2;
      float y = pictureBottom + (kPictureHeight - texture->height() * scale) / 2;
      sheet.drawTexture(
          *texture, stage::AffineTransform::translation(x, y) * stage::AffineTransform::scaling(scale, scale),
          {});
    }

    std::string name = fs::path(pictures[i].path).filename().string();
    float size = 0;
    std::string lines =
        fitLabelLines(text, style, name, kPictureWidth, kLabelHeight - 2, kMaxLabelPixels, size);
    if (lines.empty()) continue;
    style.pixelSize = size;
    stage::RenderedText label = text.render(lines, style);
    if (!label.texture) continue;
    float x = std::round(left + (kPictureWidth - label.size.width) / 2);
    float y = std::round(pictureBottom - 1 - label.size.height);
    sheet.drawTexture(*label.texture, stage::AffineTransform::translation(x, y), {});
  }
  return stage::writePng(*sheet.texture(), sheetPath);
}

}  // namespace assets
