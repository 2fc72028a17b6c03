/*
 * Turns a percentage into a rectangle of the sprite's picture and draws just that part. The two
 * axes are worked out separately as fractions and then scaled by the sprite's present size, so
 * nothing has to be refreshed when the picture changes.
 */
#include "engine/scene/progress_bar.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace stage {

namespace {

// The visible span [from, to] of one axis, as fractions of the picture.
struct Span {
  float from, to;
};

// The hidden remainder is split around the midpoint, and a rate of 0 keeps the extent at 1.
// Midpoint 0.5, rate 1 and fill 0.4 give an extent of 0.4 and the span 0.3 to 0.7.
Span visibleSpan(float midpoint, float rate, float fill) {
  const float extent = (1 - rate) + rate * fill;
  return {midpoint * (1 - extent), midpoint * (1 - extent) + extent};
}

}  // namespace

RefPtr<ProgressBar> ProgressBar::create(const RefPtr<Sprite>& sprite) { return makeRef<ProgressBar>(sprite); }

ProgressBar::ProgressBar(const RefPtr<Sprite>& sprite) : sprite_(sprite) { setAnchorPoint({0.5f, 0.5f}); }

void ProgressBar::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

Rect ProgressBar::visibleRegion() const {
  const Size size = sprite_->contentSize();
  const float fill = percent_ / 100;
  const Span x = visibleSpan(std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(rate_.x, 0.0f, 1.0f), fill);
  const Span y = visibleSpan(std::clamp(midpoint_.y, 0.0f, 1.0f), std::clamp(rate_.y, 0.0f, 1.0f), fill);
  return {x.from * size.width, y.from * size.height, (x.to - x.from) * size.width,
          (y.to - y.from) * size.height};
}

void ProgressBar::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  const Rect region = visibleRegion();
  if (region.empty() || !sprite_->texture()) return;
  canvas.drawTextureRegion(*sprite_->texture(), region, toCanvas,
                           DrawStyle{opacity(), color(), BlendMode::Normal});
}

}  // namespace stage
