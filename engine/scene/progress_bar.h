#pragma once

#include "engine/scene/sprite.h"

namespace stage {

// Shows part of a sprite's picture as a bar that grows with its percentage: from the midpoint along the
// axes whose change rate is 1 (midpoint (0, 0) with rate (0, 1) fills from the bottom up). Anchor
// (0.5, 0.5); its content size is always its sprite's, also after a picture change. Draws with its own
// opacity and tint.
class ProgressBar : public Node {
 public:
  // A bar showing `sprite`'s picture, at 0 %.
  static RefPtr<ProgressBar> create(const RefPtr<Sprite>& sprite);
  explicit ProgressBar(const RefPtr<Sprite>& sprite);

  // The sprite whose picture the bar shows.
  Sprite* sprite() const { return sprite_.get(); }
  Size contentSize() const override { return sprite_->contentSize(); }
  // Where the bar grows from, as a fraction of the picture (0..1 on each axis).
  void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
  Vec2 midpoint() const { return midpoint_; }
  // How much each axis grows with the percentage: 1 grows fully, 0 stays whole.
  void setBarChangeRate(Vec2 rate) { rate_ = rate; }
  Vec2 barChangeRate() const { return rate_; }
  // How full the bar is, clamped to 0..100.
  void setPercentage(float percent);
  float percentage() const { return percent_; }
  // The part of the picture that shows now, in the picture's local units (origin bottom-left).
  Rect visibleRegion() const;

  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;

 private:
  RefPtr<Sprite> sprite_;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percent_ = 0;
};

}  // namespace stage
