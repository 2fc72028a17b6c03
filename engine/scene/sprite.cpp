/*
 * Holds one texture and sets the content size to its pixel size whenever the picture is replaced.
 * Setting by name looks the picture up and then goes through the overload that takes a texture,
 * where null gives size 0 x 0.
 */
#include "engine/scene/sprite.h"

#include "engine/platform/engine.h"
#include "engine/render/canvas.h"

namespace stage {

RefPtr<Sprite> Sprite::create(const std::string& pictureName) {
  RefPtr<Sprite> sprite = makeRef<Sprite>();
  sprite->setTexture(pictureName);
  return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture) {
  RefPtr<Sprite> sprite = makeRef<Sprite>();
  sprite->setTexture(texture);
  return sprite;
}

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& pictureName) {
  setTexture(currentEngine().textures().get(pictureName));
  // Must come last, because the overload called above clears the name.
  pictureName_ = pictureName;
}

void Sprite::setTexture(const RefPtr<Texture>& texture) {
  texture_ = texture;
  pictureName_.clear();
  setContentSize(texture_ ? Size(float(texture_->width()), float(texture_->height())) : Size{});
}

void Sprite::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return;
  canvas.drawTexture(*texture_, toCanvas, DrawStyle{opacity(), color(), blend_});
}

}  // namespace stage
