#pragma once

#include <string>

#include "engine/base/rect.h"
#include "engine/render/text_rasterizer.h"
#include "engine/render/texture.h"
#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// Makes a placeholder picture: the entry's shape and colour with the file's name written on it, so a
// screenshot shows which picture stands where.
class PicturePainter {
 public:
  // `labelFont` is the TTF file the names are written with.
  explicit PicturePainter(std::string labelFont);

  // The finished picture for a picture entry.
  stage::RefPtr<stage::Texture> paint(const AssetEntry& entry);
  // Paints the entry and writes it as a PNG file; false with a message on stderr when it cannot.
  bool write(const AssetEntry& entry, const std::string& path);

 private:
  stage::RenderedText label(const std::string& name, const stage::Rect& area, float maxPixels);

  std::string labelFont_;
  stage::TextRasterizer text_;
};

// The name, or its stem broken into two lines, as it fills a box best at no more than `maxPixels`; sets
// `pixelSize`. "" when nothing legible fits. The contact sheet labels its cells the same way.
std::string fitLabelLines(stage::TextRasterizer& text, const stage::TextStyle& style, const std::string& name,
                          float width, float height, float maxPixels, float& pixelSize);

}  // namespace assets
