#pragma once

// What a developer might pick instead of the canvas: cairo on an ARGB32 image surface holding the same
// pixels, every item drawn in full through a bilinear pattern (OVER, ADD, DEST_OUT).
#include <cairo.h>
#include <pixman.h>

#include <map>

#include "engine/render/canvas.h"
#include "engine/render/draw_placement.h"

namespace stage::bench {

class CairoReference {
 public:
  // Draws into `target`'s own pixels.
  explicit CairoReference(Texture& target) : target_(surfaceOf(target)), cr_(cairo_create(target_)) {}
  ~CairoReference() {
    cairo_destroy(cr_);
    cairo_surface_destroy(target_);
    for (auto& [texture, surface] : pictures_) cairo_surface_destroy(surface);
  }
  CairoReference(const CairoReference&) = delete;
  CairoReference& operator=(const CairoReference&) = delete;

  // Draws `picture` as Canvas::drawTexture would. A tinted draw paints its tint through the picture's
  // alpha, which is the same for the white pictures particles use.
  void draw(const Texture& picture, const AffineTransform& toCanvas, const DrawStyle& style) {
    drawRegion(picture, Rect(0, 0, float(picture.width()), float(picture.height())), toCanvas, style);
  }
  // Draws only `region` of the picture (picture units, origin bottom-left), as drawTextureRegion would.
  void drawRegion(const Texture& picture, const Rect& region, const AffineTransform& toCanvas,
                  const DrawStyle& style) {
    const int canvasHeight = cairo_image_surface_get_height(target_);
    const DrawPlacement placement =
        DrawPlacement::compute(picture.width(), picture.height(), region, toCanvas, canvasHeight);
    if (!placement.drawable) return;
    const PixelBox& part = placement.source;
    const bool whole = part == PixelBox{0, 0, picture.width(), picture.height()};
    cairo_surface_t* source = whole
                                  ? cairo_surface_reference(pictureSurface(picture))
                                  : cairo_surface_create_for_rectangle(pictureSurface(picture), part.x0,
                                                                       part.y0, part.width(), part.height());
    const AffineTransform& m = placement.toDest;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_save(cr_);
    cairo_transform(cr_, &matrix);
    cairo_set_operator(cr_, operatorOf(style.blend));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    if (style.tint == Color3B::white()) {
      cairo_set_source(cr_, pattern);
      cairo_paint_with_alpha(cr_, style.opacity / 255.0);
    } else {
      cairo_set_source_rgba(cr_, style.tint.r / 255.0, style.tint.g / 255.0, style.tint.b / 255.0,
                            style.opacity / 255.0);
      cairo_mask(cr_, pattern);
    }
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(source);
    cairo_restore(cr_);
  }
  // Covers a box (design units) with a colour blended over what is there, as Canvas::fillRect.
  void fill(const Rect& box, Color4B color) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    rectangle(box);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
  // Restricts later draws to a box (design units) until the matching popClip, as the canvas does.
  void pushClip(const Rect& box) {
    cairo_save(cr_);
    rectangle(box);
    cairo_clip(cr_);
  }
  void popClip() { cairo_restore(cr_); }
  // Hands the pixels over: what cairo drew becomes visible, and changes made outside it are taken in.
  void flush() {
    cairo_surface_flush(target_);
    cairo_surface_mark_dirty(target_);
  }

 private:
  void rectangle(const Rect& box) {
    const PixelBox b = pixelBoxOf(box, cairo_image_surface_get_height(target_));
    cairo_rectangle(cr_, b.x0, b.y0, b.width(), b.height());
  }
  static cairo_surface_t* surfaceOf(const Texture& texture) {
    pixman_image_t* image = texture.image();
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixman_image_get_data(image)),
                                               CAIRO_FORMAT_ARGB32, texture.width(), texture.height(),
                                               pixman_image_get_stride(image));
  }
  static cairo_operator_t operatorOf(BlendMode blend) {
    switch (blend) {
      case BlendMode::Erase:
        return CAIRO_OPERATOR_DEST_OUT;
      case BlendMode::Additive:
        return CAIRO_OPERATOR_ADD;
      case BlendMode::Normal:
        break;
    }
    return CAIRO_OPERATOR_OVER;
  }
  cairo_surface_t* pictureSurface(const Texture& picture) {
    cairo_surface_t*& surface = pictures_[&picture];
    if (!surface) surface = surfaceOf(picture);
    return surface;
  }

  cairo_surface_t* target_;
  cairo_t* cr_;
  std::map<const Texture*, cairo_surface_t*> pictures_;
};

}  // namespace stage::bench
