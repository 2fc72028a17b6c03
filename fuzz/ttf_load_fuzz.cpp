// Font files as a hostile art pack may bring them: any bytes load as a font that draws the game's texts,
// or give one warning and empty pictures, never a crash, a hang or unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/text_rasterizer.h"

namespace {

// The engine opens fonts by path, so each input is written to one file of this process.
const std::string& fontPath() {
  static const std::string path = [] {
    const auto file =
        std::filesystem::temp_directory_path() / ("ttf_load_fuzz-" + std::to_string(getpid()) + ".ttf");
    std::atexit([] { std::remove(fontPath().c_str()); });
    return file.string();
  }();
  return path;
}

// Texts as the game's labels draw them: plain, outlined with a shadow, several lines and odd bytes. The
// sizes are small: a broken font's giant boxes then cost less, and the loader runs the same.
const stage::TextStyle kPlain{.pixelSize = 12};
const stage::TextStyle kDecorated{.pixelSize = 20,
                                  .outlineWidth = 2,
                                  .shadow = true,
                                  .shadowOffset = {2, -2},
                                  .alignment = stage::TextAlignment::Center};
constexpr const char* kTexts[] = {"Level 8", "Next\nMore apps \xc3\xa9\xe2\x82\xac", "\xff\x80 ~"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(fontPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // A rasterizer keeps a font once opened: a new one reads this input's bytes.
  stage::TextRasterizer rasterizer;
  for (const stage::TextStyle* base : {&kPlain, &kDecorated}) {
    stage::TextStyle style = *base;
    style.fontPath = fontPath();
    for (const char* text : kTexts) {
      const stage::Size measured = rasterizer.measure(text, style);
      const stage::RenderedText rendered = rasterizer.render(text, style);
      if (measured.width != rendered.size.width || measured.height != rendered.size.height) std::abort();
    }
  }
  return 0;
}
