#include "engine/render/damage_region.h"

#include <pixman.h>

namespace stage {
namespace {

// More pieces than this and the damage is taken in whole tiles; more tiled pieces still and in one box.
constexpr int kMostBoxes = 64;
constexpr int kMostTiledBoxes = 256;
constexpr int kTile = 32;

int tileBelow(int v) { return v >= 0 ? v / kTile * kTile : -((-v + kTile - 1) / kTile * kTile); }
int tileAbove(int v) { return -tileBelow(-v); }

}  // namespace

struct DamageRegion::Region {
  pixman_region32_t pixels;
  Region() { pixman_region32_init(&pixels); }
  // The union of boxes, built in one pass: adding a thousand particles' boxes one union at a time
  // costs more than drawing them.
  explicit Region(const std::vector<PixelBox>& boxes) {
    std::vector<pixman_box32_t> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& b : boxes) rects.push_back({b.x0, b.y0, b.x1, b.y1});
    pixman_region32_init_rects(&pixels, rects.data(), int(rects.size()));
  }
  ~Region() { pixman_region32_fini(&pixels); }
  void add(const PixelBox& b) {
    pixman_region32_union_rect(&pixels, &pixels, b.x0, b.y0, unsigned(b.width()), unsigned(b.height()));
  }
};

DamageRegion::DamageRegion() = default;
DamageRegion::~DamageRegion() = default;
DamageRegion::DamageRegion(DamageRegion&&) noexcept = default;
DamageRegion& DamageRegion::operator=(DamageRegion&&) noexcept = default;

void DamageRegion::add(const PixelBox& box) {
  if (!box.empty()) added_.push_back(box);
}

bool DamageRegion::empty() const { return added_.empty(); }

std::vector<PixelBox> DamageRegion::boxes(const PixelBox& bounds) const {
  const Region damaged(added_);
  Region shown;
  shown.add(bounds);
  pixman_region32_intersect(&shown.pixels, &shown.pixels, &damaged.pixels);
  if (pixman_region32_n_rects(&shown.pixels) > kMostBoxes) {
    std::vector<PixelBox> tiled;
    tiled.reserve(added_.size());
    for (const PixelBox& b : added_)
      tiled.push_back({tileBelow(b.x0), tileBelow(b.y0), tileAbove(b.x1), tileAbove(b.y1)});
    const Region tiles(tiled);
    pixman_region32_fini(&shown.pixels);
    pixman_region32_init_rect(&shown.pixels, bounds.x0, bounds.y0, unsigned(bounds.width()),
                              unsigned(bounds.height()));
    pixman_region32_intersect(&shown.pixels, &shown.pixels, &tiles.pixels);
  }
  int count = 0;
  const pixman_box32_t* rects = pixman_region32_rectangles(&shown.pixels, &count);
  if (count > kMostTiledBoxes) {
    const pixman_box32_t* all = pixman_region32_extents(&shown.pixels);
    return {{all->x1, all->y1, all->x2, all->y2}};
  }
  std::vector<PixelBox> out;
  out.reserve(size_t(count));
  for (int i = 0; i < count; ++i) out.push_back({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
  return out;
}

}  // namespace stage
