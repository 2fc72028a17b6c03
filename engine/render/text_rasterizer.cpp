/*
 * Lays out UTF-8 text with FreeType, turns its glyphs into 8-bit coverage and paints that in
 * colour onto a new Texture. measure and render share their first steps: faceFor finds the face
 * and sets its size, then layOutWithin places the glyphs and refuses a box that is too large.
 * render goes on to rasterize the fill and, if wanted, the outline. A face is shared by all sizes
 * of its font and keeps the size last set, so faceFor has to run before each layout and the
 * drawing that follows it.
 */
#include "engine/render/text_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/render/pixman_helpers.h"

namespace stage {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Splits UTF-8 into lines of code points; malformed bytes become U+FFFD.
std::vector<std::u32string> decodeLines(std::string_view text) {
  // Starts with one line, so an empty text gives one empty line and "a\n" gives two.
  std::vector<std::u32string> lines(1);
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = uint8_t(text[i]);
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    size_t next = i + 1;
    for (int k = 0; k < extra && extra > 0; ++k, ++next) {
      // A broken sequence stops at the byte that does not continue it, and that byte is then
      // decoded on its own: C3 41 gives U+FFFD and "A".
      if (next >= text.size() || (uint8_t(text[next]) & 0xC0) != 0x80) {
        extra = -1;
        break;
      }
      // Each continuation byte adds six bits: for C3 A9, 3 << 6 | 0x29 = 0xE9.
      cp = (cp << 6) | (uint8_t(text[next]) & 0x3F);
    }
    // Surrogates and values past U+10FFFF become one U+FFFD for the whole sequence, since all its
    // bytes are skipped.
    if (extra < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    i = extra < 0 ? std::max(i + 1, next) : next;
    // Carriage returns are dropped, so "\r\n" breaks a line once.
    if (cp == U'\n') {
      lines.emplace_back();
    } else if (cp != U'\r') {
      lines.back().push_back(cp);
    }
  }
  return lines;
}

struct PlacedGlyph {
  FT_UInt index;
  int x;  // pen position in pixels from the line's start
};

struct Line {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;
};

// Everything about a text's geometry; pixels, rows from the top.
struct Layout {
  std::vector<Line> lines;
  int ascender = 0;
  int lineHeight = 0;
  int textWidth = 0;
  int pad = 0;                   // outline room on every side
  int shadowX = 0, shadowY = 0;  // shadow shift, rows down
  int width = 0, height = 0;
  int originX = 0, originY = 0;  // where the text's own box starts inside the picture
};

// Needs the face's size to be set already. FreeType gives these distances in 1/64 pixel, hence the
// divisions by 64.
Layout layOut(FT_Face face, std::string_view text, const TextStyle& style) {
  Layout layout;
  const FT_Size_Metrics& metrics = face->size->metrics;
  layout.ascender = int(std::ceil(metrics.ascender / 64.0));
  const int descender = int(std::floor(metrics.descender / 64.0));
  // The font's own line height may be less than its rounded extents, and lines would then overlap.
  // An ascender of 15.2, a descender of -4.3 and a height of 18.6 give max(19, 16 + 5) = 21.
  layout.lineHeight = std::max(int(std::ceil(metrics.height / 64.0)), layout.ascender - descender);
  const bool kerning = FT_HAS_KERNING(face);
  for (const std::u32string& codes : decodeLines(text)) {
    Line line;
    // The pen stays in 1/64 pixel and is rounded only for each glyph's place, so rounding errors
    // do not add up along the line.
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : codes) {
      const FT_UInt index = FT_Get_Char_Index(face, cp);
      // Index 0 means the font has no glyph for the character; such a character takes no part in
      // kerning but is still placed.
      if (kerning && previous && index) {
        FT_Vector delta;
        if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
      }
      line.glyphs.push_back({index, int(std::lround(pen / 64.0))});
      if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) pen += face->glyph->advance.x;
      previous = index;
    }
    line.width = int(std::ceil(pen / 64.0));
    layout.textWidth = std::max(layout.textWidth, line.width);
    layout.lines.push_back(std::move(line));
  }
  // A text of nothing but line breaks also counts as empty and keeps a 0 x 0 box.
  const bool empty =
      std::all_of(layout.lines.begin(), layout.lines.end(), [](const Line& l) { return l.glyphs.empty(); });
  if (empty) return layout;
  layout.pad = style.outlineWidth > 0 ? int(std::ceil(style.outlineWidth)) : 0;
  if (style.shadow) {
    layout.shadowX = int(std::lround(style.shadowOffset.x));
    layout.shadowY = int(std::lround(-style.shadowOffset.y));
  }
  // A shadow to the left or upwards pushes the text away from that edge; otherwise the extra room
  // falls on the far side. With pad 1 and shadowX -3 the text starts at 4, its shadow at 1, and
  // the picture is 2 + 3 pixels wider than the text.
  layout.originX = layout.pad + std::max(0, -layout.shadowX);
  layout.originY = layout.pad + std::max(0, -layout.shadowY);
  layout.width = layout.textWidth + 2 * layout.pad + std::abs(layout.shadowX);
  layout.height = int(layout.lines.size()) * layout.lineHeight + 2 * layout.pad + std::abs(layout.shadowY);
  return layout;
}

// An 8-bit coverage image whose rows are padded as pixman wants them.
class Coverage {
 public:
  Coverage(int width, int height) : width_(width), height_(height), stride_((width + 3) & ~3) {
    bits_.assign(size_t(stride_) * height, 0);
  }
  // Adds a glyph bitmap with its top-left corner at (x, y), keeping the larger coverage.
  void add(const FT_Bitmap& bitmap, int x, int y) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int ty = y + int(row);
      // Parts of a glyph that reach outside the box are cut off.
      if (ty < 0 || ty >= height_) continue;
      const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int tx = x + int(col);
        if (tx < 0 || tx >= width_) continue;
        uint8_t& dst = bits_[size_t(ty) * stride_ + tx];
        dst = std::max(dst, src[col]);
      }
    }
  }
  // Keeps the larger coverage of this and `other`.
  void merge(const Coverage& other) {
    // Both coverages must have the same size, as `other` is read by this one's indices.
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] = std::max(bits_[i], other.bits_[i]);
  }
  // Paints `color` through this coverage onto `target`, shifted by (dx, dy).
  void paint(pixman_image_t* target, Color4B color, int dx, int dy) {
    // The mask uses bits_ in place, without a copy, so bits_ must not be resized while the mask
    // lives.
    PixmanImage mask(pixman_image_create_bits(PIXMAN_a8, width_, height_,
                                              reinterpret_cast<uint32_t*>(bits_.data()), stride_));
    PixmanImage fill = solidColor(color);
    pixman_image_composite32(PIXMAN_OP_OVER, fill.get(), mask.get(), target, 0, 0, 0, 0, dx, dy, width_,
                             height_);
  }

 private:
  int width_, height_, stride_;
  std::vector<uint8_t> bits_;
};

}  // namespace

// Owns the FreeType objects and remembers which paths have been warned about. `library` or
// `stroker` is null when it could not be made: without the first no face is given out, without the
// second text is drawn with no outline.
struct TextRasterizer::Impl {
  FT_Library library = nullptr;
  FT_Stroker stroker = nullptr;
  std::map<std::string, FT_Face> faces;
  std::set<std::string> unreadable;
  std::set<std::string> oversized;

  Impl() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
    if (library && FT_Stroker_New(library, &stroker) != 0) stroker = nullptr;
  }
  ~Impl() {
    // The stroker and the faces belong to the library, so they are released before it.
    if (stroker) FT_Stroker_Done(stroker);
    for (auto& [path, face] : faces) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Opens the font at `path` as a scalable face; the reason when it cannot, else "".
  std::string openFace(const std::string& path, FT_Face& face) {
    face = nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "is not a readable file";
    // When the size cannot be read, file_size returns its largest value, so the file is refused
    // here as well.
    if (std::filesystem::file_size(path, error) > TextRasterizer::kMaxFontBytes)
      return "is larger than a font may be (" + std::to_string(TextRasterizer::kMaxFontBytes >> 20) + " MB)";
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      face = nullptr;
      return "is not a font FreeType can read";
    }
    // The face is released before the refusal, so a caller owns one only when the returned text is
    // empty.
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      face = nullptr;
      return "holds no scalable outlines";
    }
    return {};
  }

  // The face of `style`'s font at its size, or null (with one warning per path).
  FT_Face faceFor(const TextStyle& style) {
    // Written as !(size > 0) so that NaN is refused too.
    if (!library || !(style.pixelSize > 0) || !std::isfinite(style.pixelSize)) return nullptr;
    FT_Face face = nullptr;
    if (auto found = faces.find(style.fontPath); found != faces.end()) {
      face = found->second;
    } else if (!unreadable.contains(style.fontPath)) {
      if (const std::string problem = openFace(style.fontPath, face); !problem.empty()) {
        // A font that failed is not tried again while this object lives, even if the file changes.
        unreadable.insert(style.fontPath);
        std::fprintf(stderr, "stage: font \"%s\" %s\n", style.fontPath.c_str(), problem.c_str());
      } else {
        faces.emplace(style.fontPath, face);
      }
    }
    // At 72 dots per inch a point is a pixel: a pixelSize of 24 is passed as 1536. The width of 0
    // means the same as the height.
    if (face && FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(style.pixelSize * 64)), 72, 72) != 0)
      return nullptr;
    return face;
  }

  // The layout of `text`, or an empty one when its picture would be larger than a text may be.
  Layout layOutWithin(FT_Face face, std::string_view text, const TextStyle& style) {
    Layout layout = layOut(face, text, style);
    if (layout.width <= TextRasterizer::kMaxTextSide && layout.height <= TextRasterizer::kMaxTextSide)
      return layout;
    // insert tells whether the path is new, which limits the warning to one per font whatever the
    // text or size.
    if (oversized.insert(style.fontPath).second) {
      std::fprintf(stderr, "stage: font \"%s\" makes a text of %d x %d pixels, larger than %d on a side\n",
                   style.fontPath.c_str(), layout.width, layout.height, TextRasterizer::kMaxTextSide);
    }
    return {};
  }

  // Draws every glyph's coverage (outlined when `outline`) into `coverage`.
  void rasterize(FT_Face face, const Layout& layout, const TextStyle& style, bool outline,
                 Coverage& coverage) {
    if (outline) {
      // The radius is in 1/64 pixel, so the outline reaches outlineWidth beyond the shape on each
      // side, which is the room layout.pad keeps.
      FT_Stroker_Set(stroker, FT_Fixed(std::lround(style.outlineWidth * 64)), FT_STROKER_LINECAP_ROUND,
                     FT_STROKER_LINEJOIN_ROUND, 0);
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const Line& line = layout.lines[i];
      // With a text width of 100, a line of 61 leaves 39 free: it starts at 19 when centred and at
      // 39 when right-aligned.
      const int free = layout.textWidth - line.width;
      const int start = style.alignment == TextAlignment::Left     ? 0
                        : style.alignment == TextAlignment::Center ? free / 2
                                                                   : free;
      const int baseline = layout.originY + int(i) * layout.lineHeight + layout.ascender;
      for (const PlacedGlyph& placed : line.glyphs) {
        // The load flags match those in layOut, so the shapes drawn belong to the advances
        // measured.
        if (FT_Load_Glyph(face, placed.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
        // Takes the outer border only. The last argument frees the glyph that is replaced, and if
        // stroking fails the plain glyph is left and drawn.
        if (outline && glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        // Success swaps the glyph for its bitmap and frees the old one; on failure the old one
        // stays. Either way a single FT_Done_Glyph releases what is left.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
          const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
          // `left` counts rightwards from the pen and `top` upwards from the baseline, so `top` is
          // subtracted to get a row.
          coverage.add(bitmap->bitmap, layout.originX + start + placed.x + bitmap->left,
                       baseline - bitmap->top);
        }
        FT_Done_Glyph(glyph);
      }
    }
  }
};

TextRasterizer::TextRasterizer() : impl_(std::make_unique<Impl>()) {}
TextRasterizer::~TextRasterizer() = default;

std::string TextRasterizer::fontProblem(const std::string& path) {
  // A temporary Impl keeps this check apart from any rasterizer's loaded faces and warnings.
  Impl impl;
  FT_Face face = nullptr;
  std::string problem = impl.openFace(path, face);
  // The face was never put in impl.faces, so it has to be released here, before impl closes the
  // library.
  if (face) FT_Done_Face(face);
  return problem;
}

Size TextRasterizer::measure(std::string_view utf8, const TextStyle& style) {
  FT_Face face = impl_->faceFor(style);
  if (!face) return {};
  const Layout layout = impl_->layOutWithin(face, utf8, style);
  // A box with no width or no height (a font whose lines have no height) draws as an empty picture.
  if (layout.width <= 0 || layout.height <= 0) return {};
  return {float(layout.width), float(layout.height)};
}

RenderedText TextRasterizer::render(std::string_view utf8, const TextStyle& style) {
  FT_Face face = impl_->faceFor(style);
  const Layout layout = face ? impl_->layOutWithin(face, utf8, style) : Layout{};
  auto texture = makeRef<Texture>(layout.width, layout.height);
  // The image is null for an empty layout, and also when memory ran out; both report a size of
  // zero.
  if (!texture->image()) return {texture, {}};

  Coverage fill(layout.width, layout.height);
  impl_->rasterize(face, layout, style, false, fill);
  // Without a stroker the outline is left out, but its room in the box stays, so the size still
  // agrees with measure.
  const bool outlined = layout.pad > 0 && impl_->stroker;
  Coverage border(layout.width, layout.height);
  if (outlined) {
    impl_->rasterize(face, layout, style, true, border);
    border.merge(fill);  // the stroke's inner edge leaves gaps under thin strokes
  }
  if (style.shadow) {
    // The shadow falls from the outlined shape when there is an outline. Painting runs from back
    // to front: shadow, outline, fill.
    Coverage silhouette = outlined ? border : fill;
    silhouette.paint(texture->image(), style.shadowColor, layout.shadowX, layout.shadowY);
  }
  if (outlined) border.paint(texture->image(), style.outlineColor, 0, 0);
  fill.paint(texture->image(), style.color, 0, 0);
  // The paint calls write straight to the image, so the texture has to be told that its pixels
  // changed.
  texture->touch();
  return {texture, {float(layout.width), float(layout.height)}};
}

}  // namespace stage
