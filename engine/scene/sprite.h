#pragma once

#include <string>

#include "engine/render/blend_mode.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace stage {

// A node that shows one picture with its own opacity and tint; anchor (0.5, 0.5).
class Sprite : public Node {
 public:
  // A sprite of the named picture from the current engine's texture cache; a missing picture gives an
  // empty sprite (content size 0 x 0).
  static RefPtr<Sprite> create(const std::string& pictureName);
  // A sprite of a picture already in memory (no name).
  static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture);
  // An empty sprite.
  static RefPtr<Sprite> create();
  Sprite();

  // Replaces the picture by name; the content size follows the new picture.
  void setTexture(const std::string& pictureName);
  // Replaces the picture by one in memory; the name becomes empty.
  void setTexture(const RefPtr<Texture>& texture);
  const RefPtr<Texture>& texture() const { return texture_; }
  // The file name the current picture came from ("" for one made in memory).
  const std::string& pictureName() const { return pictureName_; }
  // How the picture combines with what is below it.
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode blendMode() const { return blend_; }

  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;

 private:
  RefPtr<Texture> texture_;
  std::string pictureName_;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace stage
