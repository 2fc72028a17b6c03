/*
 * Turns a string and a text style into a texture and draws that texture as the node's picture. The
 * constructor and the setters do the rasterizing, and a setter given the value already in place
 * makes no new picture. A new picture also replaces the content size, which moves the pivot that
 * the node's transform derives from it.
 */
#include "engine/scene/label.h"

#include "engine/platform/engine.h"
#include "engine/render/canvas.h"

namespace stage {

namespace {

// A style field left out of this comparison would make its setter do nothing, because restyle
// returns before storing the new style.
bool sameLook(const TextStyle& a, const TextStyle& b) {
  return a.fontPath == b.fontPath && a.pixelSize == b.pixelSize && a.color == b.color &&
         a.outlineColor == b.outlineColor && a.outlineWidth == b.outlineWidth && a.shadow == b.shadow &&
         a.shadowColor == b.shadowColor && a.shadowOffset == b.shadowOffset && a.alignment == b.alignment;
}

}  // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
  return makeRef<Label>(text, fontName, fontSize);
}

Label::Label(const std::string& text, const std::string& fontName, float fontSize) : text_(text) {
  setAnchorPoint({0.5f, 0.5f});
  style_.pixelSize = fontSize;
  // The font is looked up once. If that fails, fontFound_ stays false, so later setters store
  // their values but render makes no picture.
  if (auto path = currentEngine().files().fullPathFor(fontName)) {
    style_.fontPath = *path;
    fontFound_ = true;
  } else {
    currentEngine().warnOnce("stage: font \"" + fontName + "\" not found; its labels draw nothing");
  }
  render();
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  render();
}

void Label::setTextColor(Color4B color) {
  TextStyle next = style_;
  next.color = color;
  restyle(next);
}

void Label::enableOutline(Color4B color, float width) {
  TextStyle next = style_;
  next.outlineColor = color;
  next.outlineWidth = width;
  restyle(next);
}

void Label::enableShadow(Color4B color, Vec2 offset) {
  TextStyle next = style_;
  next.shadow = true;
  next.shadowColor = color;
  next.shadowOffset = offset;
  restyle(next);
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
  TextStyle next = style_;
  next.alignment = alignment;
  restyle(next);
}

void Label::restyle(const TextStyle& next) {
  if (sameLook(next, style_)) return;
  style_ = next;
  render();
}

void Label::render() {
  if (!fontFound_) return;
  RenderedText rendered = currentEngine().text().render(text_, style_);
  picture_ = rendered.texture;
  // The pivot is a fraction of this size, so with the centre anchor a longer text grows equally to
  // both sides of the position.
  setContentSize(rendered.size);
}

void Label::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  if (!picture_ || picture_->width() == 0 || picture_->height() == 0) return;
  canvas.drawTexture(*picture_, toCanvas, DrawStyle{opacity(), color(), BlendMode::Normal});
}

}  // namespace stage
