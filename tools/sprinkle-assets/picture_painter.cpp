#include "tools/sprinkle-assets/picture_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"
#include "tools/sprinkle-assets/shape_painter.h"

namespace assets {
namespace {

constexpr float kMinLegiblePixels = 7;
constexpr float kMaxLabelPixels = 40;
constexpr float kMeasurePixels = 64;
constexpr stage::Size kBackdropSize{1000, 700};
constexpr float kBackdropMargin = 140;
constexpr int kWatermarkRows = 4, kWatermarkColumns = 3;
constexpr uint8_t kWatermarkOpacity = 150;
constexpr float kWatermarkPixels = 26;

uint32_t nameSeed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// The places where a name may break between lines: before a capital after a small letter, before a
// run of digits, and after a space, '_' or '-'.
std::vector<size_t> breakPoints(const std::string& s) {
  std::vector<size_t> points;
  for (size_t i = 1; i < s.size(); ++i) {
    unsigned char prev = s[i - 1], cur = s[i];
    bool capital = std::isupper(cur) && std::islower(prev);
    bool digits = std::isdigit(cur) && !std::isdigit(prev);
    bool separator = prev == ' ' || prev == '_' || prev == '-';
    if (capital || digits || separator) points.push_back(i);
  }
  return points;
}

std::string stem(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string fitLabelLines(stage::TextRasterizer& text, const stage::TextStyle& style, const std::string& name,
                          float width, float height, float maxPixels, float& pixelSize) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::string> candidates = {name, stem(name)};
  std::string base = stem(name);
  for (size_t at : breakPoints(base)) candidates.push_back(base.substr(0, at) + "\n" + base.substr(at));
  stage::TextStyle probe = style;
  probe.pixelSize = kMeasurePixels;
  std::vector<float> sizes;
  for (const std::string& candidate : candidates) {
    stage::Size box = text.measure(candidate, probe);
    sizes.push_back(box.width <= 0 || box.height <= 0
                        ? 0
                        : std::min({kMeasurePixels * width / box.width, kMeasurePixels * height / box.height,
                                    maxPixels}));
  }
  // The first form (the whole name before its stem, one line before two) that comes close to the
  // largest.
  const float largest = *std::max_element(sizes.begin(), sizes.end());
  size_t chosen = 0;
  while (sizes[chosen] * 1.15f < largest) ++chosen;
  if (sizes[chosen] < kMinLegiblePixels)
    chosen = std::max_element(sizes.begin(), sizes.end()) - sizes.begin();
  const std::string& best = candidates[chosen];
  const float bestSize = sizes[chosen];
  if (bestSize < kMinLegiblePixels) return {};
  pixelSize = std::floor(bestSize);
  return best;
}

PicturePainter::PicturePainter(std::string labelFont) : labelFont_(std::move(labelFont)) {}

stage::RenderedText PicturePainter::label(const std::string& name, const stage::Rect& area, float maxPixels) {
  stage::TextStyle style;
  style.fontPath = labelFont_;
  style.color = {255, 255, 255, 255};
  style.outlineColor = {0, 0, 0, 255};
  style.alignment = stage::TextAlignment::Center;
  float size = 0;
  // The outline adds to the box; leave room for it.
  std::string lines =
      fitLabelLines(text_, style, name, area.size.width - 4, area.size.height - 2, maxPixels, size);
  if (lines.empty()) return {};
  style.pixelSize = size;
  style.outlineWidth = std::max(1.0f, std::round(size / 12));
  return text_.render(lines, style);
}

stage::RefPtr<stage::Texture> PicturePainter::paint(const AssetEntry& entry) {
  auto shape =
      ShapePainter::paint(entry.shape, entry.width, entry.height, entry.colour, nameSeed(entry.name));
  const float w = entry.width, h = entry.height;
  const bool backdrop = entry.shape == Shape::Rect && w >= kBackdropSize.width && h >= kBackdropSize.height;
  // Most of a background is covered by what stands on it, so an opaque one carries its name faintly
  // all over; a see-through one (a dimmer over the whole screen) once, a little below the middle,
  // clear of the popups that sit low on the screen. Backgrounds are stretched past the screen's
  // sides, so names keep clear of them.
  const bool watermark = backdrop && entry.colour.a == 255;
  const stage::Rect area = backdrop ? stage::Rect(kBackdropMargin, h * 0.4f - 28, w - 2 * kBackdropMargin, 56)
                                    : ShapePainter::labelArea(entry.shape, entry.width, entry.height);
  stage::RenderedText text = label(entry.name, area, watermark ? kWatermarkPixels : kMaxLabelPixels);
  if (!text.texture || text.size.width <= 0) return shape;
  stage::Canvas canvas(entry.width, entry.height);
  canvas.clear({0, 0, 0, 0});
  canvas.drawTexture(*shape, stage::AffineTransform::identity(), {});
  auto place = [&](float cx, float cy, uint8_t opacity) {
    float x = std::round(cx - text.size.width / 2), y = std::round(cy - text.size.height / 2);
    stage::DrawStyle style;
    style.opacity = opacity;
    canvas.drawTexture(*text.texture, stage::AffineTransform::translation(x, y), style);
  };
  if (watermark) {
    for (int row = 0; row < kWatermarkRows; ++row) {
      float cy = h * (row + 0.5f) / kWatermarkRows;
      float shift = row % 2 ? 0.5f : 0.0f;
      for (float column = shift; column < kWatermarkColumns; column += 1) {
        float cx = kBackdropMargin + (w - 2 * kBackdropMargin) * (column + 0.5f) / kWatermarkColumns;
        place(cx, cy, kWatermarkOpacity);
      }
    }
  } else {
    place(area.midX(), area.midY(), 255);
  }
  return canvas.texture();
}

bool PicturePainter::write(const AssetEntry& entry, const std::string& path) {
  return stage::writePng(*paint(entry), path);
}

}  // namespace assets
