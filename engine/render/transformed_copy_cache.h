#pragma once

#include <vector>

#include "engine/render/bounded_cache.h"
#include "engine/render/pixman_helpers.h"
#include "engine/render/placement_key.h"

namespace stage {

// Pictures already resampled through a transform, for draws that repeat exactly (a still sprite on a
// scaled layer, frame after frame): such a draw becomes a plain whole-pixel composite of the copy.
class TransformedCopyCache {
 public:
  // A resampled picture and where it lands, relative to the whole-pixel part of the draw's translation.
  struct Copy {
    PixmanImage image;
    PixelBox box;
    PixelBox opaque;        // inside box (same space), where every pixel is opaque; known when complete
    PixelRegion resampled;  // the parts of the image made so far (image space)
    bool complete = false;
  };

  // Draws from here on belong to a new frame.
  void beginFrame() { ++frame_; }
  // Draws through the cache: composites `source` tinted by `tint` and placed by `placement` into `dest`
  // inside `clip`. Returns false when the draw has to be done directly.
  bool draw(pixman_image_t* dest, const Texture& source, const DrawPlacement& placement, Color3B tint,
            const PixelBox& clip, uint8_t opacity, pixman_op_t op);

 private:
  // The copy for drawing `source` as `placement` says, made only of what has been asked of it so far;
  // null unless the same draw was also made shortly before, whole or in a piece in an earlier frame (a
  // draw that does not repeat soon, like a sprite on its way, is not worth a copy; the pieces of one
  // frame redrawn box by box are no repeat), and for draws too large to keep.
  Copy* find(const Texture& source, const DrawPlacement& placement, Color3B tint, uint8_t opacity, bool whole,
             int& shiftX, int& shiftY);
  // Resamples the parts of `want` (image space) that `copy` lacks, so that a copy costs about what the
  // direct draws it replaces would, spread over the frames that ask for its pieces; `visible` is the
  // part of the copy on the canvas.
  static void complete(Copy& copy, const Texture& source, const DrawPlacement& placement, Color3B tint,
                       uint8_t opacity, const PixelBox& want, const PixelBox& visible);

  static constexpr size_t kBudgetBytes = 64u << 20;
  static constexpr size_t kMaxCopyPixels = 2048 * 2048;
  // Draws the span blitter would make covering at most this many pixels are always made directly.
  static constexpr size_t kMaxDirectPixels = 32 * 32;
  // Recent draws are remembered by hash in a table of this many places, the newest in each place.
  static constexpr size_t kSightings = 4096;
  // A repeat counts when it comes within this many draws: a few frames of a busy screen.
  static constexpr uint64_t kRepeatWindow = 1024;

  BoundedCache<PlacementKey, Copy, PlacementKeyHash> copies_{kBudgetBytes};
  struct Sighting {
    size_t hash = 0;
    uint64_t drawNumber = 0;
    uint64_t frame = 0;
    bool whole = false;
  };
  std::vector<Sighting> lastSeen_ = std::vector<Sighting>(kSightings);
  uint64_t drawCount_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace stage
