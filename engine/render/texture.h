#pragma once

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/render/pixel_box.h"

union pixman_image;

namespace stage {

// A picture in memory: premultiplied ARGB32 pixels, rows from the top. Shared by reference counting;
// a canvas and the texture made from it see the same pixels.
class Texture : public Ref {
 public:
  // A new transparent picture of the given pixel size.
  Texture(int width, int height);
  // Takes over a pixman image (a8r8g8b8, premultiplied).
  explicit Texture(pixman_image* image);
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at column x, row y (row 0 at the top), unpremultiplied; transparent outside.
  Color4B pixel(int x, int y) const;
  // The underlying image, for the renderer only.
  pixman_image* image() const { return image_; }
  // Changes on every change through a canvas, so cached copies (tinted, rotated) can tell they are stale.
  // Values grow and are never shared by two textures, so a generation also names one picture's content.
  uint64_t generation() const { return generation_; }
  // Marks a change anywhere in the pixels.
  void touch();
  // Marks a change that made no pixel outside `area` visible (an erase passes an empty box).
  void touchWithin(const PixelBox& area);
  // Marks a change after which every pixel outside `box` is fully transparent.
  void touchLeavingContentIn(const PixelBox& box);
  // A box holding every pixel that is not fully transparent (not always the tightest): draws skip the
  // rest. Found by a scan after a change made outside a canvas.
  PixelBox contentBox() const;

 private:
  pixman_image* image_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  uint64_t generation_;
  mutable PixelBox contentBox_;
  mutable uint64_t contentGeneration_ = 0;  // the generation contentBox_ holds for; 0 when unknown
};

}  // namespace stage
