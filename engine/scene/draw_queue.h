#pragma once

#include <vector>

#include "engine/base/affine_transform.h"
#include "engine/base/rect.h"

namespace stage {

class Canvas;
class Node;

// The draws of one frame (or one bake into a render texture), gathered depth-first and replayed in
// global z-order; equal global z keeps the depth-first order.
class DrawQueue {
 public:
  // Queues node->draw(canvas, toCanvas).
  void addDraw(Node* node, const AffineTransform& toCanvas);
  // Restricts the draws queued until the matching popClip to a box in canvas units.
  void pushClip(const Rect& canvasBox, float globalZ);
  void popClip(float globalZ);
  // Performs the queued draws; the nodes must still be alive.
  void render(Canvas& canvas);

 private:
  enum class Kind { Draw, PushClip, PopClip };
  struct Entry {
    Kind kind;
    float globalZ;
    Node* node;
    AffineTransform toCanvas;
    Rect clip;
  };
  std::vector<Entry> entries_;
};

}  // namespace stage
