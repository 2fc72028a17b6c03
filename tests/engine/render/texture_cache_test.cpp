/*
 * Checks how pictures are looked up by name, decoded, shared and remembered as missing. A
 * per-process temporary folder holds a real PNG and a broken one; FileUtils resolves names against
 * it, and each test builds its own TextureCache on top, so nothing cached carries over from one
 * case to the next.
 */
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// An asset folder with one good picture and one file that only pretends to be a PNG.
class PictureLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("texture_cache_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Common");
    Canvas canvas(3, 2);
    canvas.clear({10, 20, 30, 255});
    ASSERT_TRUE(writePng(*canvas.texture(), (root_ / "Common/good.png").string()));
    // The text starts with the eight-byte PNG signature, so a loader that stops at the signature
    // would accept it. The temporary stream closes at the end of the statement, which puts the
    // bytes on disk before a test reads them.
    std::ofstream(root_ / "Common/corrupt.png") << "\x89PNG\r\n\x1a\n garbage";
    files_.setRoots({root_.string()});
    files_.addSearchFolders({"Common"});
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  FileUtils files_;
};

TEST_F(PictureLoading, LoadsOnceAndShares) {
  TextureCache cache(files_);
  const RefPtr<Texture> first = cache.get("good.png");
  EXPECT_EQ(first->width(), 3);
  EXPECT_EQ(first->height(), 2);
  EXPECT_EQ(first->pixel(1, 1), (Color4B{10, 20, 30, 255}));
  EXPECT_EQ(cache.get("good.png"), first);
  EXPECT_TRUE(cache.isLoaded("good.png"));
  EXPECT_TRUE(cache.missing().empty());
}

TEST_F(PictureLoading, MissingOrCorruptGivesAnEmptyPictureAndOneWarning) {
  constexpr struct {
    const char* name;
    const char* warning;
  } kCases[] = {{"absent.png", "stage: picture \"absent.png\" not found\n"},
                {"corrupt.png", "stage: picture \"corrupt.png\" is not a readable PNG\n"},
                {"../Common/good.png", "stage: picture \"../Common/good.png\" not found\n"}};
  for (const auto& c : kCases) {
    TextureCache cache(files_);
    testing::internal::CaptureStderr();
    const RefPtr<Texture> picture = cache.get(c.name);
    // The second request must stay silent: the captured text is compared whole, so a repeated
    // warning would fail. The third name is refused although Common/../Common/good.png does exist.
    cache.get(c.name);
    EXPECT_FALSE(cache.isLoaded(c.name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 0);
    EXPECT_EQ(picture->height(), 0);
    EXPECT_EQ(cache.missing(), std::set<std::string>{c.name});
    EXPECT_EQ(cache.requested(), std::set<std::string>{c.name});
  }
}

TEST_F(PictureLoading, ClearForgetsPicturesButNotWhatWasAsked) {
  TextureCache cache(files_);
  const RefPtr<Texture> before = cache.get("good.png");
  testing::internal::CaptureStderr();
  cache.get("absent.png");
  testing::internal::GetCapturedStderr();
  cache.clear();
  EXPECT_TRUE(cache.missing().empty());
  EXPECT_EQ(cache.requested(), (std::set<std::string>{"absent.png", "good.png"}));
  // The old texture is still held by before, so a reloaded one cannot reuse its address and pass
  // for the same picture.
  EXPECT_NE(cache.get("good.png"), before);
}

}  // namespace
}  // namespace stage
