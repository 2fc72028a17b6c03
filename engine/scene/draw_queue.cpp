/*
 * Stores draws and clip changes as entries in call order, then sorts them by global z and plays
 * them onto a canvas. Clips sit in the same list as draws, so their z decides which draws they
 * enclose.
 */
#include "engine/scene/draw_queue.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/scene/node.h"

namespace stage {

void DrawQueue::addDraw(Node* node, const AffineTransform& toCanvas) {
  entries_.push_back({Kind::Draw, node->globalZOrder(), node, toCanvas, {}});
}

void DrawQueue::pushClip(const Rect& canvasBox, float globalZ) {
  entries_.push_back({Kind::PushClip, globalZ, nullptr, {}, canvasBox});
}

void DrawQueue::popClip(float globalZ) { entries_.push_back({Kind::PopClip, globalZ, nullptr, {}, {}}); }

void DrawQueue::render(Canvas& canvas) {
  // Must be stable: at equal z a push has to stay ahead of its draws and its pop behind them.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.globalZ < b.globalZ; });
  for (const Entry& e : entries_) {
    switch (e.kind) {
      case Kind::Draw:
        e.node->draw(canvas, e.toCanvas);
        break;
      case Kind::PushClip:
        canvas.pushClip(e.clip);
        break;
      case Kind::PopClip:
        canvas.popClip();
        break;
    }
  }
  entries_.clear();
}

}  // namespace stage
