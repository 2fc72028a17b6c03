/*
 * Checks that nodes can be drawn into an off-screen texture, erased from it and shown through it,
 * and that sprites without a usable picture stay empty. BakedStage holds the common scene: a
 * square is drawn into the texture and then hidden, so what the window shows there comes from the
 * texture. Tests read the texture's canvas for the exact contents, alpha included, and the stage's
 * pixels for what ends up on screen.
 */
#include "engine/scene/render_texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/png_codec.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;

constexpr Color4B kDust{120, 80, 40, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// A plain square made in memory, so these tests need no asset files.
RefPtr<Sprite> square(int size, Color4B color) {
  Canvas picture(size, size);
  picture.clear(color);
  return Sprite::createWithTexture(picture.texture());
}

// A window-sized render texture in the middle of the layer, holding a baked 200 x 200 "dust" picture
// centred on (512, 384), as a rubbing screen sets it up.
struct BakedStage {
  // Declared first, so the stage is built before the nodes and destroyed after them.
  HeadlessStage stage;
  RefPtr<RenderTexture> texture = RenderTexture::create(1024, 768);
  RefPtr<Sprite> dust = square(200, kDust);

  BakedStage() {
    texture->setPosition(512, 384);
    stage.layer().addChild(dust);
    // The position has to be set before the bake, which draws the node where it stands.
    dust->setPosition(512, 384);
    stage.layer().addChild(texture);
    texture->begin();
    texture->drawNode(*dust);
    texture->end();
    // Left visible, the sprite would show through any hole erased in the texture.
    dust->setVisible(false);
  }

  // Stamps an opaque 20 x 20 erasing square at p, rotated, straight into the texture (not into the scene).
  void stamp(Vec2 p, float rotation) {
    // The brush has no parent, so its own position is its world position. The texture covers the
    // window exactly, which makes p a window point as well as a texture point.
    RefPtr<Sprite> brush = square(20, {255, 255, 255, 255});
    brush->setBlendMode(BlendMode::Erase);
    brush->setPosition(p);
    brush->setRotation(rotation);
    texture->begin();
    texture->drawNode(*brush);
    texture->end();
  }
};

// A 200-wide square round x 512 runs from 412 to 612, so 413 lies just inside and 411 just
// outside.
TEST(RenderTexture, BakesANodeWhereItStandsInTheWindow) {
  BakedStage s;
  EXPECT_EQ(s.texture->contentSize(), Size(1024, 768));
  EXPECT_EQ(s.texture->canvas().pixelAt(512, 384), kDust);
  EXPECT_EQ(s.texture->canvas().pixelAt(413, 285), kDust);
  EXPECT_EQ(s.texture->canvas().pixelAt(411, 285), kClear);
  // Shown through the texture node, the screen looks as before the bake.
  EXPECT_EQ(s.stage.pixel(512, 384), kDust);
  EXPECT_EQ(s.stage.pixel(300, 300), (Color4B{0, 0, 0, 255}));
}

// The holder puts the dot at 100 + 2 x 50 = 200 and 50 + 2 x 50 = 150, covering 190 to 210 across.
// With the holder's scale ignored it would land on (150, 100), which must stay clear.
TEST(RenderTexture, BakesWithTheFullWorldTransformOfTheNode) {
  HeadlessStage stage;
  RefPtr<RenderTexture> texture = RenderTexture::create(1024, 768);
  RefPtr<Node> holder = Node::create();
  holder->setPosition(100, 50);
  holder->setScale(2);
  stage.layer().addChild(holder);
  RefPtr<Sprite> dot = square(10, kDust);
  dot->setPosition(50, 50);  // world: (200, 150), 20 x 20
  holder->addChild(dot);
  texture->drawNode(*dot);
  EXPECT_EQ(texture->canvas().pixelAt(200, 150), kDust);
  EXPECT_EQ(texture->canvas().pixelAt(191, 141), kDust);
  EXPECT_EQ(texture->canvas().pixelAt(188, 150), kClear);
  EXPECT_EQ(texture->canvas().pixelAt(150, 100), kClear);
}

struct StampCase {
  float rotation;
};

class ErasingStamp : public ::testing::TestWithParam<StampCase> {};

// The points suit any rotation. Turned by 45 degrees the stamp is a diamond reaching 14.1 from its
// centre along the axes: (505, 395) is still inside, and points 30 away are outside at every
// angle.
TEST_P(ErasingStamp, MakesItsAreaTransparentAndLeavesTheRestAlone) {
  BakedStage s;
  s.stamp({500, 400}, GetParam().rotation);
  const Canvas& c = s.texture->canvas();
  EXPECT_EQ(c.pixelAt(500, 400), kClear);
  EXPECT_EQ(c.pixelAt(505, 395), kClear);
  EXPECT_EQ(c.pixelAt(530, 400), kDust);
  EXPECT_EQ(c.pixelAt(500, 430), kDust);
  EXPECT_EQ(c.pixelAt(600, 300), kDust);
  // Nothing was painted where the texture was already empty.
  s.stamp({300, 300}, GetParam().rotation);
  EXPECT_EQ(c.pixelAt(300, 300), kClear);
  // On screen the window's black shows through the hole; the dust around it stays.
  EXPECT_EQ(s.stage.pixel(500, 400), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(s.stage.pixel(530, 400), kDust);
}

INSTANTIATE_TEST_SUITE_P(Rotations, ErasingStamp,
                         ::testing::Values(StampCase{0}, StampCase{45}, StampCase{360}));

// With the dust sprite hidden and the texture empty, the window's black is what remains.
TEST(RenderTexture, ClearEmptiesEverything) {
  BakedStage s;
  s.texture->clear(kClear);
  EXPECT_EQ(s.texture->canvas().pixelAt(512, 384), kClear);
  EXPECT_EQ(s.stage.pixel(512, 384), (Color4B{0, 0, 0, 255}));
}

TEST(MissingPicture, GivesAnEmptySpriteAndOneWarning) {
  // The process id keeps runs at the same time out of each other's folder.
  const auto root =
      std::filesystem::temp_directory_path() / ("stage-missing-picture-" + std::to_string(getpid()));
  std::filesystem::create_directories(root);
  { std::ofstream(root / "corrupt.png") << "not a png"; }
  HeadlessStage stage({1024, 768}, root.string());
  ::testing::internal::CaptureStderr();
  // The same missing name is asked for twice but may be reported once; the corrupt file adds the
  // second line.
  RefPtr<Sprite> first = Sprite::create("nowhere.png");
  RefPtr<Sprite> second = Sprite::create("nowhere.png");
  RefPtr<Sprite> corrupt = Sprite::create("corrupt.png");
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  // Empty sprites go into the scene as well, to show that drawing them leaves the window black.
  for (Sprite* s : {first.get(), second.get(), corrupt.get()}) {
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    s->setPosition(512, 384);
    stage.layer().addChild(s);
  }
  EXPECT_EQ(first->pictureName(), "nowhere.png");
  size_t lines = 0, mentions = 0;
  for (size_t at = warnings.find('\n'); at != std::string::npos; at = warnings.find('\n', at + 1)) ++lines;
  for (size_t at = warnings.find("nowhere.png"); at != std::string::npos;
       at = warnings.find("nowhere.png", at + 1)) {
    ++mentions;
  }
  EXPECT_EQ(mentions, 1u) << warnings;
  EXPECT_EQ(lines, 2u) << warnings;
  EXPECT_EQ(stage.pixel(512, 384), (Color4B{0, 0, 0, 255}));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace stage
