#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/render/blend_mode.h"
#include "engine/render/pixel_box.h"
#include "engine/render/texture.h"

namespace stage {

struct DrawPlacement;
class DrawRecorder;

// What one draw needs besides the picture.
struct DrawStyle {
  uint8_t opacity = 255;
  Color3B tint = Color3B::white();  // multiplies the picture
  BlendMode blend = BlendMode::Normal;
};

// One draw of a picture: where it goes and how.
struct PlacedDraw {
  AffineTransform toCanvas;
  DrawStyle style;
};

// A drawing target in design units: one pixel per unit, origin at the bottom-left.
class Canvas {
 public:
  // A transparent canvas of the given pixel size.
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&&) noexcept;
  Canvas& operator=(Canvas&&) noexcept;

  // The size in pixels (design units).
  int width() const;
  int height() const;

  // Fills everything with a colour, ignoring the clip.
  void clear(Color4B color);
  // Draws a picture whose local space has its origin at the picture's bottom-left corner and one unit
  // per pixel; `toCanvas` maps that space to the canvas.
  void drawTexture(const Texture& texture, const AffineTransform& toCanvas, const DrawStyle& style);
  // Draws only `region` of the picture (local units, origin bottom-left), placed as in drawTexture: the
  // region stays where it lies in the picture.
  void drawTextureRegion(const Texture& texture, const Rect& region, const AffineTransform& toCanvas,
                         const DrawStyle& style);
  // Covers a box (canvas units) with a colour blended over what is there.
  void fillRect(const Rect& box, Color4B color);
  // Restricts later draws to a box (intersected with the current clip) until the matching popClip.
  void pushClip(const Rect& box);
  // Drops the innermost clip; with none left, does nothing.
  void popClip();

  // Draws from here on belong to a new frame: a still picture redrawn in pieces frame after frame (under
  // moving damage) then earns a cached copy.
  void beginFrame();

  // While set, draws, fills and clips go to `recorder` instead of the pixels; null draws again.
  void setRecorder(DrawRecorder* recorder) { recorder_ = recorder; }

  // Frees the copies of pictures (tinted, turned, masks) kept to draw repeats faster.
  void dropCaches();

  // The pixel at design point (x, y), unpremultiplied.
  Color4B pixelAt(int x, int y) const;
  // The pixels themselves; a texture drawn elsewhere shows this canvas's current content.
  const RefPtr<Texture>& texture() const;

 private:
  struct Caches;
  // Draws a placed picture inside `box` (clipped) by the cheapest way that gives its pixels.
  void draw(const Texture& texture, const DrawPlacement& placement, const PixelBox& box,
            const DrawStyle& style);
  // The innermost clip, or the whole canvas.
  PixelBox clipBox() const;

  RefPtr<Texture> target_;
  std::vector<PixelBox> clips_;  // in image pixels, each already intersected with the one below
  std::unique_ptr<Caches> caches_;
  DrawRecorder* recorder_ = nullptr;
};

}  // namespace stage
