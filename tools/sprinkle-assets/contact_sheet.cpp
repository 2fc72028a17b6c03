/*
 * Draws every picture of an asset pack, with its file name below, into one large PNG. The pictures
 * are listed by search folder and then name, and laid out in rows of 20 cells. The sheet is
 * painted in bands from top to bottom, each handed to a streaming writer before the next is begun,
 * so the bands must add up exactly to the height announced at the start. The label style and the
 * checker tile are members set up before the first cell is drawn.
 */
#include "tools/sprinkle-assets/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"
#include "engine/render/text_rasterizer.h"
#include "tools/sprinkle-assets/asset_manifest.h"
#include "tools/sprinkle-assets/picture_painter.h"
#include "tools/sprinkle-assets/png_stream_writer.h"

namespace assets {
namespace fs = std::filesystem;
namespace {

constexpr int kColumns = 20;
constexpr int kPictureWidth = 128, kPictureHeight = 96;
constexpr int kLabelHeight = 26;
constexpr int kGap = 4;
// A cell includes one gap, 132 by 126 pixels in all; the sheet adds one more gap at its left and
// top edges.
constexpr int kCellWidth = kPictureWidth + kGap, kCellHeight = kPictureHeight + kLabelHeight + kGap;
constexpr int kChecker = 8;
constexpr int kRowsPerBand = 8;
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
    // With an error code, a missing folder gives an empty range instead of an exception, so a pack
    // need not have every folder.
    for (const fs::directory_entry& e : fs::directory_iterator(root / folder, ec))
      if (e.is_regular_file(ec) && e.path().extension() == ".png")
        inFolder.push_back({std::string(folder) + "/" + e.path().filename().string(), e.path()});
    // Directory order is unspecified, so sorting keeps the sheet the same from run to run. Sorting
    // each folder separately leaves the folders in search order.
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

ContactSheet::ContactSheet(std::string labelFont) : labelFont_(std::move(labelFont)) {
  style_.alignment = stage::TextAlignment::Center;
}

ContactSheet::~ContactSheet() = default;

bool ContactSheet::write(const std::string& packDir, const std::string& sheetPath) {
  std::vector<PictureFile> pictures = listPictures(packDir);
  if (pictures.empty()) {
    std::fprintf(stderr, "sprinkle-assets: %s holds no pictures in its search folders\n", packDir.c_str());
    return false;
  }
  // Rounds up, so 41 pictures take 3 rows.
  const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
  const int width = kColumns * kCellWidth + kGap;
  PngStreamWriter out(sheetPath, width, rows * kCellHeight + kGap);
  style_.fontPath = labelFont_;
  checker_ = checkerTile();
  // Bands of whole rows of cells, the first with the gap above the first row: one band and one picture
  // are in memory at a time, however many pictures the pack holds.
  for (int firstRow = 0; firstRow < rows; firstRow += kRowsPerBand) {
    const int lastRow = std::min(rows, firstRow + kRowsPerBand);
    // The first band of 8 rows is 4 + 8 * 126 = 1012 pixels high, so the second starts at 1012
    // and, when full, has 1008.
    const int bandTop = firstRow == 0 ? 0 : kGap + firstRow * kCellHeight;  // pixels from the sheet's top
    stage::Canvas band(width, kGap + lastRow * kCellHeight - bandTop);
    band.clear(kSheetColour);
    for (int row = firstRow; row < lastRow; ++row) {
      // Canvas y grows upwards while rows count downwards, so the cell's top is measured from the
      // bottom of the band. In a full first band, row 0 has its top at 1012 - 4 = 1008.
      const float top = static_cast<float>(band.height() - (kGap + row * kCellHeight - bandTop));
      // The last row may be short, so the picture count also limits the loop.
      for (size_t i = size_t(row) * kColumns; i < std::min(pictures.size(), size_t(row + 1) * kColumns); ++i)
        drawCell(band, pictures[i].path, kGap + static_cast<float>(i % kColumns) * kCellWidth, top);
    }
    out.append(*band.texture());
  }
  return out.finish();
}

void ContactSheet::drawCell(stage::Canvas& band, const std::filesystem::path& path, float left, float top) {
  const float pictureBottom = top - kPictureHeight;
  // Drawn first, so that it shows through the picture's transparent parts.
  band.drawTexture(*checker_, stage::AffineTransform::translation(left, pictureBottom), {});

  const auto bytes = stage::readFileAtMost(path.string(), stage::kMaxPngFileBytes);
  auto texture = bytes ? stage::decodePng(*bytes) : nullptr;
  // A file that cannot be read, is over the size limit or does not decode gets a red box, and its
  // label is still drawn so that it can be found.
  if (!texture) {
    band.fillRect(stage::Rect(left, pictureBottom, kPictureWidth, kPictureHeight), kCorruptColour);
  } else if (texture->width() > 0 && texture->height() > 0) {
    // The smaller ratio keeps the whole picture inside the cell, and small ones grow to twice
    // their size at most. A 256 x 96 picture is halved to 128 x 48 and centred with 24 pixels
    // above and below; a 32 x 32 one becomes 64 x 64.
    float scale = std::min({static_cast<float>(kPictureWidth) / texture->width(),
                            static_cast<float>(kPictureHeight) / texture->height(), kMaxEnlargement});
    float x = left + (kPictureWidth - texture->width() * scale) / 2;
    float y = pictureBottom + (kPictureHeight - texture->height() * scale) / 2;
    band.drawTexture(
        *texture, stage::AffineTransform::translation(x, y) * stage::AffineTransform::scaling(scale, scale),
        {});
  }

  float size = 0;
  std::string lines = fitLabelLines(text_, style_, path.filename().string(), kPictureWidth, kLabelHeight - 2,
                                    kMaxLabelPixels, size);
  if (lines.empty()) return;
  // Uses the size found while fitting this name, as the style is shared by all cells and still
  // holds the last one's.
  style_.pixelSize = size;
  stage::RenderedText label = text_.render(lines, style_);
  if (!label.texture) return;
  // Rounded to whole pixels, since text placed between pixels could blur.
  float x = std::round(left + (kPictureWidth - label.size.width) / 2);
  float y = std::round(pictureBottom - 1 - label.size.height);
  band.drawTexture(*label.texture, stage::AffineTransform::translation(x, y), {});
}

}  // namespace assets
