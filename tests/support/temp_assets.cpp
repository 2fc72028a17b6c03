/*
 * Creates a uniquely named folder under the system's temporary directory, writes generated
 * pictures and a copied font into it, and deletes it with everything inside on destruction.
 */
#include "tests/support/temp_assets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"

namespace stage::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

TempAssets::TempAssets() {
  // mkdtemp overwrites the six X characters in place, so afterwards the string holds the real
  // folder's path.
  std::string pattern = (fs::temp_directory_path() / "stage-assets-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a scratch asset folder";
  dir_ = pattern;
}

TempAssets::~TempAssets() {
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void TempAssets::addPicture(const std::string& name, int width, int height, Color4B color) {
  // The empty box skips the second fill, so the last colour goes unused.
  addPicture(name, width, height, color, Rect(), color);
}

void TempAssets::addPicture(const std::string& name, int width, int height, Color4B color, const Rect& box,
                            Color4B boxColor) {
  Canvas canvas(width, height);
  canvas.clear(color);
  // Blended over, so an opaque box colour replaces what is under it.
  if (!box.empty()) canvas.fillRect(box, boxColor);
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_TRUE(writePng(*canvas.texture(), dir_ + "/" + name)) << name;
}

void TempAssets::addFont(const std::string& name) {
  std::error_code error;
  fs::copy_file(kSystemFont, fs::path(dir_) / name, fs::copy_options::overwrite_existing, error);
  ASSERT_FALSE(error) << "cannot copy " << kSystemFont << ": " << error.message();
}

}  // namespace stage::testing
