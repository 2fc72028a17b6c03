#pragma once

#include "engine/render/canvas.h"

namespace stage {

// Takes a canvas's draws in place of its pixels while it is set on the canvas: the calls arrive as the
// canvas got them.
class DrawRecorder {
 public:
  virtual ~DrawRecorder() = default;
  virtual void recordDraw(const Texture& texture, const Rect& region, const AffineTransform& toCanvas,
                          const DrawStyle& style) = 0;
  virtual void recordFill(const Rect& box, Color4B color) = 0;
  virtual void recordPushClip(const Rect& box) = 0;
  virtual void recordPopClip() = 0;
};

}  // namespace stage
