/*
 * Sends pictures through `writePng` and `decodePng` and compares pixels, then feeds the decoder
 * PNGs written by libpng itself and deliberately damaged bytes. Encoding goes to a scratch file
 * that `readFile` loads back, because the writer takes a path and the decoder takes bytes. Pixels
 * read through `pixel` are straight colours, so the premultiplied storage is checked on the raw
 * pixman words instead. Failures are expected as a null texture from the decoder and false from
 * the writer.
 */
#include "engine/render/png_codec.h"

#include <gtest/gtest.h>
#include <pixman.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/canvas.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the name keeps test processes running at the same time from overwriting each
// other's files.
fs::path scratch(const std::string& name) {
  return fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
}

// A picture with opaque, half transparent and fully transparent pixels in distinct colours.
RefPtr<Texture> samplePicture() {
  // The unequal sides would expose swapped axes, and the pixels no spot covers stay fully
  // transparent.
  Canvas canvas(5, 3);
  canvas.clear({0, 0, 0, 0});
  constexpr struct {
    float x, y;
    Color4B color;
  } kSpots[] = {{0, 0, {255, 0, 0, 255}},
                {1, 0, {0, 255, 0, 128}},
                {2, 1, {10, 20, 30, 255}},
                {4, 2, {255, 255, 255, 64}},
                {3, 2, {200, 100, 50, 255}}};
  for (const auto& s : kSpots) canvas.fillRect({s.x, s.y, 1, 1}, s.color);
  return canvas.texture();
}

TEST(PngCodec, RoundTripKeepsEveryPixel) {
  const RefPtr<Texture> picture = samplePicture();
  const fs::path file = scratch("round_trip.png");
  ASSERT_TRUE(writePng(*picture, file.string()));
  const RefPtr<Texture> back = decodePng(readFile(file));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 5);
  ASSERT_EQ(back->height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const Color4B a = picture->pixel(x, y), b = back->pixel(x, y);
      EXPECT_EQ(a.a, b.a) << x << "," << y;
      // Unpremultiplying a low alpha loses a little precision on each side.
      const int tolerance = a.a == 255 ? 0 : 3;
      EXPECT_NEAR(a.r, b.r, tolerance) << x << "," << y;
      EXPECT_NEAR(a.g, b.g, tolerance) << x << "," << y;
      EXPECT_NEAR(a.b, b.b, tolerance) << x << "," << y;
    }
  }
  fs::remove(file);
}

// Writes a 2 x 1 picture (white, then black) in the given PNG layout through libpng itself.
std::vector<uint8_t> encodeWithLayout(png_uint_32 format) {
  // In libpng's simplified API the linear flag means 16-bit samples; the other layouts use 8 bits.
  const bool wide = format & PNG_FORMAT_FLAG_LINEAR;
  const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
  // Samples start at zero, which already makes the second pixel black. The loop fills the first
  // pixel, alpha included, and the line after it makes the second opaque. Gray with alpha has 2
  // channels, so the samples become 255, 255, 0, 255, the last at index 2 * 2 - 1.
  std::vector<uint16_t> samples(size_t(2 * channels), 0);
  for (int c = 0; c < channels; ++c) samples[c] = wide ? 65535 : 255;
  if (format & PNG_FORMAT_FLAG_ALPHA) samples[2 * channels - 1] = wide ? 65535 : 255;
  std::vector<uint8_t> narrow(samples.begin(), samples.end());
  png_image image;
  // libpng requires the structure's opaque pointer to be null before a write begins, and zeroing
  // the whole structure does that.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = format;
  png_alloc_size_t size = 0;
  const void* data = wide ? static_cast<const void*>(samples.data()) : narrow.data();
  // This macro takes the structure itself, not its address, and stores the needed size in `size`.
  // The write below then reports the bytes actually used, to which the buffer is cut. The row
  // stride of 0 means tightly packed rows.
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, data, 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, data, 0, nullptr));
  bytes.resize(size);
  return bytes;
}

TEST(PngCodec, DecodesEveryColourTypeAndDepth) {
  constexpr struct {
    const char* name;
    png_uint_32 format;
  } kLayouts[] = {{"gray", PNG_FORMAT_GRAY},
                  {"gray+alpha", PNG_FORMAT_GA},
                  {"rgb", PNG_FORMAT_RGB},
                  {"rgba", PNG_FORMAT_RGBA},
                  {"16-bit rgba", PNG_FORMAT_LINEAR_RGB_ALPHA},
                  {"16-bit gray", PNG_FORMAT_LINEAR_Y},
                  {"palette", PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP}};
  for (const auto& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    std::vector<uint8_t> bytes;
    if (layout.format & PNG_FORMAT_FLAG_COLORMAP) {
      // libpng writes a palette image from indices and a colour map.
      png_image image;
      std::memset(&image, 0, sizeof image);
      image.version = PNG_IMAGE_VERSION;
      image.width = 2;
      image.height = 1;
      image.format = layout.format;
      image.colormap_entries = 2;
      // Each pixel is one index byte into two RGB entries: 0 is white and 1 is black, the same
      // picture the other layouts hold.
      const uint8_t indices[2] = {0, 1};
      const uint8_t colours[6] = {255, 255, 255, 0, 0, 0};
      png_alloc_size_t size = 0;
      ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, indices, 0, colours));
      bytes.resize(size);
      ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, indices, 0, colours));
      bytes.resize(size);
    } else {
      bytes = encodeWithLayout(layout.format);
    }
    const RefPtr<Texture> picture = decodePng(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixel(0, 0), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(picture->pixel(1, 0).r, 0);
    // Layouts without an alpha channel must decode as opaque, so one expectation serves all of
    // them.
    EXPECT_EQ(picture->pixel(1, 0).a, 255);
  }
}

TEST(PngCodec, PremultipliesOnLoad) {
  Canvas canvas(1, 1);
  canvas.clear({200, 100, 50, 128});
  const fs::path file = scratch("premultiplied.png");
  ASSERT_TRUE(writePng(*canvas.texture(), file.string()));
  const RefPtr<Texture> back = decodePng(readFile(file));
  ASSERT_TRUE(back);
  // Each 32-bit word holds alpha in its top byte and red in the next. Unscaled colour would show
  // 200 here, where about 100 is expected.
  const uint32_t raw = *reinterpret_cast<const uint32_t*>(pixman_image_get_data(back->image()));
  EXPECT_EQ(raw >> 24, 128u);
  EXPECT_NEAR(int((raw >> 16) & 0xff), 100, 1);  // 200 * 128 / 255
  fs::remove(file);
}

TEST(PngCodec, BrokenBytesGiveNull) {
  const fs::path file = scratch("whole.png");
  ASSERT_TRUE(writePng(*samplePicture(), file.string()));
  const std::vector<uint8_t> whole = readFile(file);
  fs::remove(file);
  // Guards the slices below, which reach 33 bytes in from the front and 20 from the back, and
  // leaves the damage loop something to change.
  ASSERT_GT(whole.size(), 60u);
  std::vector<uint8_t> corruptData = whole;
  // The signature takes 8 bytes, the header chunk 25 and the next chunk's length and type 8, so
  // damage starts at 41 with that chunk's data. The final 12 bytes, the end chunk, stay whole: the
  // file keeps its framing but its contents and checksums no longer agree.
  for (size_t i = 41; i < corruptData.size() - 12; ++i) corruptData[i] ^= 0x5A;
  const std::vector<std::vector<uint8_t>> kBroken = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
      std::vector<uint8_t>(whole.begin(), whole.begin() + 8),   // signature only
      std::vector<uint8_t>(whole.begin(), whole.begin() + 33),  // header, no data
      std::vector<uint8_t>(whole.begin(), whole.end() - 20),    // data cut short
      corruptData,
  };
  for (size_t i = 0; i < kBroken.size(); ++i) EXPECT_FALSE(decodePng(kBroken[i])) << "case " << i;
}

TEST(PngCodec, WritingAnEmptyPictureOrToABadPathFails) {
  // Capture covers both failing writes, and the path must appear in what they print.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(writePng(Texture(0, 0), scratch("empty.png").string()));
  EXPECT_FALSE(writePng(*samplePicture(), "/nonexistent-folder/x.png"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace stage
