#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/damage_region.h"
#include "engine/render/draw_recorder.h"

namespace stage {

// A frame's draws as its canvas received them, each with the canvas pixels it can change. Comparing
// two frames' lists tells where they differ; a list draws any part of its frame again.
class DisplayList : public DrawRecorder {
 public:
  // Gathers what `drawFrame` draws into `canvas`, leaving the pixels alone.
  static DisplayList record(Canvas& canvas, const std::function<void(Canvas&)>& drawFrame);

  // Where this frame can differ from `before`: the old and new pixels of every draw added, dropped,
  // changed or moved in the drawing order. Draws found in both, in the same order, add nothing.
  DamageRegion changesSince(const DisplayList& before) const;
  // Clears `area` of `canvas` to opaque black and draws this frame there, leaving the rest as it is.
  void redraw(Canvas& canvas, const DamageRegion& area) const;
  // Hands the draws, fills and clips to `into` in order, as the canvas got them (a reference renderer).
  void replay(DrawRecorder& into) const;
  // The whole canvas of this frame.
  PixelBox bounds() const { return {0, 0, width_, height_}; }

  void recordDraw(const Texture& texture, const Rect& region, const AffineTransform& toCanvas,
                  const DrawStyle& style) override;
  void recordFill(const Rect& box, Color4B color) override;
  void recordPushClip(const Rect& box) override;
  void recordPopClip() override;

 private:
  enum class Kind { Draw, Fill, PushClip, PopClip };
  struct Op {
    Op(Kind k, const Rect& a) : kind(k), area(a) {}
    Kind kind;
    RefPtr<Texture> texture;  // kept so that its generation names no other picture
    uint64_t generation = 0;  // the picture's content when it was drawn
    Rect area;                // the picture's region, or the box of a fill or a clip
    AffineTransform toCanvas;
    DrawStyle style;
    Color4B color;
    PixelBox footprint;  // the pixels a draw or fill can change, clip applied
    uint64_t hash = 0;

    bool sameLook(const Op& o) const;
  };

  DisplayList(int width, int height) : width_(width), height_(height) {}
  PixelBox clipBox() const { return clips_.empty() ? bounds() : clips_.back(); }
  void addPainting(Op op);
  // For each painting op of `after`, whether it keeps its pixels from `before`; the same for `before`.
  static void matchUnchanged(const std::vector<const Op*>& before, const std::vector<const Op*>& after,
                             std::vector<bool>& keptBefore, std::vector<bool>& keptAfter);
  std::vector<const Op*> paintings() const;
  // Draws or fills `op` again over the parts of its footprint inside `boxes` (disjoint, in bands).
  void paintWithin(Canvas& canvas, const Op& op, const std::vector<PixelBox>& boxes) const;

  int width_, height_;
  std::vector<Op> ops_;
  std::vector<PixelBox> clips_;  // while recording
};

}  // namespace stage
