#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"
#include "engine/render/texture.h"

namespace stage {

// Where each line of a multi-line text sits inside the text's box.
enum class TextAlignment { Left, Center, Right };

// How a text looks: font, size, colours, outline and shadow.
struct TextStyle {
  std::string fontPath;  // a TTF file
  float pixelSize = 24;
  Color4B color{255, 255, 255, 255};
  Color4B outlineColor{0, 0, 0, 255};
  float outlineWidth = 0;  // pixels; 0 draws no outline
  bool shadow = false;
  Color4B shadowColor{0, 0, 0, 255};
  Vec2 shadowOffset;  // pixels, y up: (2, -2) is right and down
  TextAlignment alignment = TextAlignment::Left;
};

// A rendered text: the picture and the size of its box (the picture's size; outline and shadow included).
struct RenderedText {
  RefPtr<Texture> texture;
  Size size;
};

// Turns UTF-8 strings into pictures with FreeType. Keeps each font file loaded once, by path.
class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The largest font file opened: a full CJK font is about 20 MB.
  static constexpr size_t kMaxFontBytes = size_t(64) << 20;
  // The widest or tallest text picture, as large as the largest picture: a font whose metrics would make
  // a text larger (a broken font can ask for gigabytes) draws it as an empty picture, with one warning.
  static constexpr int kMaxTextSide = 8192;
  // Why the font file at `path` cannot be used for text, or "" when it can.
  static std::string fontProblem(const std::string& path);

  // Renders `utf8` ('\n' breaks lines). An empty text, an unreadable font or a text too large gives an
  // empty (0 x 0) picture; an unreadable font or one that makes a text too large warns once per path.
  RenderedText render(std::string_view utf8, const TextStyle& style);
  // The box size render() would give, without drawing.
  Size measure(std::string_view utf8, const TextStyle& style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace stage
