#include "engine/render/damage_region.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace stage {
namespace {

// More pieces than this and the damage is taken in whole tiles; more tiled pieces still and in one box.
constexpr int kMostBoxes = 64;
constexpr int kMostTiledBoxes = 256;
constexpr int kTile = 32;

// The exact union of a few boxes, inside `bounds`, or nothing when it falls into more than kMostBoxes
// pieces.
bool exactUnion(const std::vector<PixelBox>& boxes, const PixelBox& bounds, std::vector<PixelBox>& out) {
  std::vector<pixman_box32_t> rects;
  rects.reserve(boxes.size());
  for (const PixelBox& b : boxes) {
    const PixelBox shown = b.intersect(bounds);
    if (!shown.empty()) rects.push_back({shown.x0, shown.y0, shown.x1, shown.y1});
  }
  pixman_region32_t region;
  pixman_region32_init_rects(&region, rects.data(), int(rects.size()));
  int count = 0;
  const pixman_box32_t* pieces = pixman_region32_rectangles(&region, &count);
  const bool few = count <= kMostBoxes;
  if (few)
    for (int i = 0; i < count; ++i) out.push_back({pieces[i].x1, pieces[i].y1, pieces[i].x2, pieces[i].y2});
  pixman_region32_fini(&region);
  return few;
}

// The tiles of a grid laid from the corner of `bounds` that any box touches, as runs along each tile
// row, each run stretched down over the rows below with the same runs (as a region would band them).
std::vector<PixelBox> tiledUnion(const std::vector<PixelBox>& boxes, const PixelBox& bounds) {
  const int columns = (bounds.width() + kTile - 1) / kTile, rows = (bounds.height() + kTile - 1) / kTile;
  std::vector<uint8_t> marked(size_t(columns) * size_t(rows), 0);
  for (const PixelBox& b : boxes) {
    const PixelBox shown = b.intersect(bounds).shifted(-bounds.x0, -bounds.y0);
    if (shown.empty()) continue;
    const int c0 = shown.x0 / kTile, c1 = (shown.x1 - 1) / kTile;
    for (int r = shown.y0 / kTile; r <= (shown.y1 - 1) / kTile; ++r)
      std::memset(&marked[size_t(r) * size_t(columns) + size_t(c0)], 1, size_t(c1 - c0 + 1));
  }
  std::vector<PixelBox> out;
  size_t band = 0;  // the first box of the previous row's band
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = &marked[size_t(r) * size_t(columns)];
    const int y0 = bounds.y0 + r * kTile, y1 = std::min(y0 + kTile, bounds.y1);
    if (r > 0 && out.size() > band && std::memcmp(row - columns, row, size_t(columns)) == 0) {
      for (size_t i = band; i < out.size(); ++i) out[i].y1 = y1;
      continue;
    }
    band = out.size();
    for (int c = 0; c < columns;) {
      if (!row[c]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns && row[c]) ++c;
      out.push_back({bounds.x0 + first * kTile, y0, std::min(bounds.x0 + c * kTile, bounds.x1), y1});
    }
  }
  return out;
}

}  // namespace

DamageRegion::DamageRegion() = default;
DamageRegion::~DamageRegion() = default;
DamageRegion::DamageRegion(DamageRegion&&) noexcept = default;
DamageRegion& DamageRegion::operator=(DamageRegion&&) noexcept = default;

void DamageRegion::add(const PixelBox& box) {
  if (!box.empty()) added_.push_back(box);
}

bool DamageRegion::empty() const { return added_.empty(); }

std::vector<PixelBox> DamageRegion::boxes(const PixelBox& bounds) const {
  std::vector<PixelBox> out;
  if (bounds.empty()) return out;
  // Many boxes (a particle shower) would make an exact union cost more than drawing them.
  if (added_.size() <= size_t(kMostBoxes) && exactUnion(added_, bounds, out)) return out;
  out = tiledUnion(added_, bounds);
  if (out.size() <= size_t(kMostTiledBoxes)) return out;
  PixelBox all = out.front();
  for (const PixelBox& b : out) all = all.unite(b);
  return {all};
}

}  // namespace stage
