#pragma once

#include <string>

#include "engine/render/text_rasterizer.h"
#include "engine/scene/node.h"

namespace stage {

// A node that shows a line (or lines) of text in a TTF font found through the asset search folders;
// anchor (0.5, 0.5), content size = the text's box (outline and shadow included).
class Label : public Node {
 public:
  // A label of `text` in the font file `fontName` at `fontSize` pixels; a missing font warns once and
  // gives a label that draws nothing.
  static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize);
  Label(const std::string& text, const std::string& fontName, float fontSize);
  ~Label() override;

  // Replaces the text; the picture is made again only when the text differs.
  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // Colour of the glyphs themselves.
  void setTextColor(Color4B color);
  // A stroke of `width` pixels around each glyph.
  void enableOutline(Color4B color, float width);
  // A copy of the text behind it, moved by `offset` (y up), without blur.
  void enableShadow(Color4B color, Vec2 offset);
  // Where each line sits inside the text's box.
  void setHorizontalAlignment(TextAlignment alignment);
  // Font, size, colours, outline, shadow and alignment as set so far.
  const TextStyle& style() const { return style_; }
  // The current picture of the text (empty for an empty text or a missing font).
  const RefPtr<Texture>& picture() const { return picture_; }

  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;

 private:
  void restyle(const TextStyle& next);
  void render();

  std::string text_;
  TextStyle style_;
  bool fontFound_ = false;
  RefPtr<Texture> picture_;
};

}  // namespace stage
