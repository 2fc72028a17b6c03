/*
 * Draws pictures and colour fills into a texture, through pixman or the span blitter. Calls arrive
 * in design units with the origin at the bottom; they are turned into boxes of image pixels, cut
 * to the innermost clip, drawn, and the touched box is reported to the target texture. While a
 * recorder is set, draws, fills and clip changes go to it and return before any of this. Three
 * caches kept between draws make repeated pictures cheaper.
 */
#include "engine/render/canvas.h"

#include "engine/render/bordered_copies.h"
#include "engine/render/draw_placement.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/erase_mask_cache.h"
#include "engine/render/pixman_helpers.h"
#include "engine/render/plain_compositor.h"
#include "engine/render/span_blitter.h"
#include "engine/render/transformed_copy_cache.h"

namespace stage {
namespace {

// Erase never gets here, since drawTextureRegion handles it and returns, so whatever is not
// Additive is Normal.
SpanOp spanOperator(BlendMode blend) { return blend == BlendMode::Additive ? SpanOp::Add : SpanOp::Over; }

}  // namespace

struct Canvas::Caches {
  TransformedCopyCache copies;
  BorderedCopies bordered;
  EraseMaskCache eraseMasks;
};

Canvas::Canvas(int width, int height)
    : target_(makeRef<Texture>(width, height)), caches_(std::make_unique<Caches>()) {}

// The destructor and the moves are defined here because unique_ptr needs the complete Caches type
// to delete it.
Canvas::~Canvas() = default;
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;

void Canvas::dropCaches() { caches_ = std::make_unique<Caches>(); }

int Canvas::width() const { return target_->width(); }
int Canvas::height() const { return target_->height(); }

void Canvas::clear(Color4B color) {
  if (!target_->image()) return;
  // SRC replaces the old pixels, alpha included, where fillRect's OVER would blend with them.
  PixmanImage fill = solidColor(color);
  pixman_image_composite32(PIXMAN_OP_SRC, fill.get(), nullptr, target_->image(), 0, 0, 0, 0, 0, 0, width(),
                           height());
  target_->touchLeavingContentIn(color.a == 0 ? PixelBox{} : PixelBox{0, 0, width(), height()});
}

void Canvas::drawTexture(const Texture& texture, const AffineTransform& toCanvas, const DrawStyle& style) {
  drawTextureRegion(texture, Rect(0, 0, float(texture.width()), float(texture.height())), toCanvas, style);
}

void Canvas::drawTextureRegion(const Texture& texture, const Rect& region, const AffineTransform& toCanvas,
                               const DrawStyle& style) {
  if (recorder_) {
    recorder_->recordDraw(texture, region, toCanvas, style);
    return;
  }
  // A canvas is not drawn onto itself: the draw would read pixels it is already overwriting.
  if (!target_->image() || !texture.image() || style.opacity == 0 || &texture == target_.get()) return;
  const DrawPlacement placement = DrawPlacement::compute(texture.width(), texture.height(), region, toCanvas,
                                                         height(), texture.contentBox());
  if (!placement.drawable) return;
  const PixelBox box = placement.destBox.intersect(clipBox());
  if (box.empty()) return;
  if (style.blend == BlendMode::Erase) {
    // Erasing uses only the picture's alpha, which a tint leaves alone; clear pixels stay clear.
    const PixelBox visible = box.intersect(target_->contentBox());
    if (visible.empty()) return;
    caches_->eraseMasks.erase(*target_, texture, placement, visible, style.opacity);
    // Other draws report the box they may have filled; erasing adds no content, so the box here is
    // empty.
    target_->touchWithin({});
    return;
  }
  draw(texture, placement, box, style);
  target_->touchWithin(box);
}

void Canvas::draw(const Texture& texture, const DrawPlacement& placement, const PixelBox& box,
                  const DrawStyle& style) {
  // PlainCompositor is given no tint, so both of its paths require an untinted draw.
  const bool untinted = style.tint == Color3B::white();
  // Pixman's own loops are the fastest for whole-pixel shifts; a repeated draw becomes a whole-pixel
  // shift of a copy; untinted scaling without rotation covers all its box, where pixman is fast too.
  if (untinted && placement.integerShift) {
    PlainCompositor::composite(target_->image(), texture, placement, box, style.opacity, style.blend);
    return;
  }
  // False means that no copy served this draw and nothing has been drawn yet, so the paths below
  // must do it.
  if (caches_->copies.draw(target_->image(), texture, placement, style.tint, box, style.opacity,
                           pixmanOperator(style.blend))) {
    return;
  }
  // With b and c both zero the transform has no rotation or skew, only scaling and shifting.
  if (untinted && placement.toDest.b == 0 && placement.toDest.c == 0) {
    PlainCompositor::composite(target_->image(), texture, placement, box, style.opacity, style.blend);
    return;
  }
  // The bordered lookup comes back empty for large pictures and at a content's first draw; the
  // texture's own pixels are read then.
  SourcePixels source = caches_->bordered.find(texture, placement.source);
  if (!source.pixels) source = SourcePixels::of(texture, placement.source);
  SpanBlitter::draw(target_->image(), source, QuadSpans(placement, box), 0, 0, spanOperator(style.blend),
                    style.tint, style.opacity);
}

void Canvas::beginFrame() { caches_->copies.beginFrame(); }

void Canvas::fillRect(const Rect& box, Color4B color) {
  if (recorder_) {
    recorder_->recordFill(box, color);
    return;
  }
  if (!target_->image() || color.a == 0) return;
  // pixelBoxOf needs the height to turn bottom-up design units into top-down image rows.
  const PixelBox area = pixelBoxOf(box, height()).intersect(clipBox());
  if (area.empty()) return;
  PixmanImage fill = solidColor(color);
  pixman_image_composite32(PIXMAN_OP_OVER, fill.get(), nullptr, target_->image(), 0, 0, 0, 0, area.x0,
                           area.y0, area.width(), area.height());
  target_->touchWithin(area);
}

void Canvas::pushClip(const Rect& box) {
  if (recorder_) {
    recorder_->recordPushClip(box);
    return;
  }
  // Since each clip is cut to the one below, checking the innermost is enough: columns 0 to 100,
  // then 50 to 200, leave 50 to 100. An empty result is pushed too, so that pops stay matched.
  clips_.push_back(pixelBoxOf(box, height()).intersect(clipBox()));
}

void Canvas::popClip() {
  if (recorder_) {
    recorder_->recordPopClip();
    return;
  }
  if (!clips_.empty()) clips_.pop_back();
}

// Rows are stored top down: on a canvas 480 high, design row 0 is image row 479.
Color4B Canvas::pixelAt(int x, int y) const { return target_->pixel(x, height() - 1 - y); }

PixelBox Canvas::clipBox() const {
  return clips_.empty() ? PixelBox{0, 0, width(), height()} : clips_.back();
}

const RefPtr<Texture>& Canvas::texture() const { return target_; }

}  // namespace stage
