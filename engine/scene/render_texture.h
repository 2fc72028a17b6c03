#pragma once

#include <memory>

#include "engine/base/color.h"
#include "engine/render/canvas.h"
#include "engine/scene/node.h"

namespace stage {

// An off-screen canvas in design units (one pixel per unit) that other nodes are drawn into and that
// shows itself like a sprite of its pixels; anchor (0.5, 0.5).
class RenderTexture : public Node {
 public:
  // A transparent canvas of the given size (the window's, 1024 x 768, in the game).
  static RefPtr<RenderTexture> create(int width, int height);
  RenderTexture(int width, int height);

  // Starts drawing into the canvas, keeping what is there. Draws happen at once, so begin and end only
  // mark the span for the reader.
  void begin() {}
  // Draws `node` and its subtree as the frame would, with the node's full node-to-world transform.
  void drawNode(Node& node);
  // Finishes drawing; the pixels are complete when it returns.
  void end() {}
  // Fills the whole canvas with a colour (transparent erases everything).
  void clear(Color4B color);
  // The canvas itself (its texture() is what this node shows).
  Canvas& canvas() { return *canvas_; }
  const Canvas& canvas() const { return *canvas_; }

  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;

 private:
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace stage
