#pragma once

#include <string>

namespace assets {

// One PNG showing every picture of a pack, scaled into a grid of cells with its name under each.
class ContactSheet {
 public:
  // `labelFont` is the TTF file the names are written with.
  explicit ContactSheet(std::string labelFont);

  // Reads the pictures of the pack's search folders (in search order, by name within a folder) and
  // writes the sheet; false with a message on stderr when there are none or the file cannot be written.
  bool write(const std::string& packDir, const std::string& sheetPath);

 private:
  std::string labelFont_;
};

}  // namespace assets
