/*
 * Owns a canvas that nodes are painted into at once, and paints that canvas's texture when the
 * node itself is drawn.
 */
#include "engine/scene/render_texture.h"

#include <algorithm>

namespace stage {

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
  return makeRef<RenderTexture>(width, height);
}

// Sizes below 1 are raised to 1, and the content size is read back from the canvas to match.
RenderTexture::RenderTexture(int width, int height)
    : canvas_(std::make_unique<Canvas>(std::max(width, 1), std::max(height, 1))) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Size(float(canvas_->width()), float(canvas_->height())));
  canvas_->clear(Color4B{});
}

void RenderTexture::drawNode(Node& node) {
  const AffineTransform parentToWorld =
      node.parent() ? node.parent()->nodeToWorldTransform() : AffineTransform::identity();
  node.visit(*canvas_, parentToWorld);
}

void RenderTexture::clear(Color4B color) { canvas_->clear(color); }

void RenderTexture::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  // Drawing this node into its own canvas would read and write the same pixels.
  if (&canvas == canvas_.get()) return;
  canvas.drawTexture(*canvas_->texture(), toCanvas, DrawStyle{opacity(), color(), BlendMode::Normal});
}

}  // namespace stage
