#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/rect.h"

namespace stage::testing {

// A scratch asset folder that tests fill with real PNG and TTF files; removed with the object.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& dir() const { return dir_; }
  // Writes a PNG of one colour.
  void addPicture(const std::string& name, int width, int height, Color4B color);
  // Writes a PNG of one colour with a box (picture units, origin bottom-left) of another, opaque colour.
  void addPicture(const std::string& name, int width, int height, Color4B color, const Rect& box,
                  Color4B boxColor);
  // Copies the system's DejaVu Sans under `name`.
  void addFont(const std::string& name);

 private:
  std::string dir_;
};

}  // namespace stage::testing
