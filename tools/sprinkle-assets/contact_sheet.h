#pragma once

#include <filesystem>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/text_rasterizer.h"

namespace assets {

// One PNG showing every picture of a pack, scaled into a grid of cells with its name under each.
class ContactSheet {
 public:
  // `labelFont` is the TTF file the names are written with.
  explicit ContactSheet(std::string labelFont);
  ~ContactSheet();

  // Reads the pictures of the pack's search folders (in search order, by name within a folder) and
  // writes the sheet band by band; false with a message on stderr when there are none or the file
  // cannot be written.
  bool write(const std::string& packDir, const std::string& sheetPath);

 private:
  // Draws one picture (red when it does not decode) and its name below, `top` being the cell's top edge.
  void drawCell(stage::Canvas& band, const std::filesystem::path& path, float left, float top);

  std::string labelFont_;
  stage::TextRasterizer text_;
  stage::TextStyle style_;
  stage::RefPtr<stage::Texture> checker_;
};

}  // namespace assets
