/*
 * Checks the geometry of nodes: how position, scale, rotation and anchor carry local points to the
 * window and back, and what bounding box results. Expected values are worked out by hand or by
 * formula and compared mostly within a small tolerance. Layers come first, then single sprites, a
 * child inside a turned parent, collapsed nodes and a round trip through a nested chain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;

constexpr float kEps = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
}

void expectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), kEps);
  EXPECT_NEAR(actual.minY(), expected.minY(), kEps);
  EXPECT_NEAR(actual.size.width, expected.size.width, kEps);
  EXPECT_NEAR(actual.size.height, expected.size.height, kEps);
}

// A sprite of a plain w x h picture (no file needed).
RefPtr<Sprite> plainSprite(int w, int h) {
  Canvas picture(w, h);
  picture.clear(Color4B{255, 0, 0, 255});
  // The canvas is destroyed on return, so the sprite has to keep the texture alive without it.
  return Sprite::createWithTexture(picture.texture());
}

struct LayerPointCase {
  Vec2 layerPoint;
  float sx, sy;
};

class ScaledLayer : public ::testing::TestWithParam<LayerPointCase> {};

// A screen layer scales about the window centre: layer point (x, y) shows at
// (512 + sx (x - 512), 384 + sy (y - 384)).
TEST_P(ScaledLayer, ShowsItsPointsScaledAboutTheWindowCentre) {
  const auto& c = GetParam();
  HeadlessStage stage;
  Layer& layer = stage.layer();
  layer.setScale(c.sx, c.sy);
  const Vec2 expected{512 + c.sx * (c.layerPoint.x - 512), 384 + c.sy * (c.layerPoint.y - 384)};
  expectNear(layer.convertToWorldSpace(c.layerPoint), expected);
  expectNear(layer.convertToNodeSpace(expected), c.layerPoint);
}

// At scale 0.8, x -128 shows at 512 + 0.8 * (-640) = 0 and x 1152 at 1024, so these points land on
// the window's edges. (212, 484) shows at (272, 477.75), and the centre stays put whatever the
// scale.
INSTANTIATE_TEST_SUITE_P(Points, ScaledLayer,
                         ::testing::Values(LayerPointCase{{0, 0}, 0.8f, 1},
                                           LayerPointCase{{-128, 384}, 0.8f, 1},
                                           LayerPointCase{{1152, 700}, 0.8f, 1},
                                           LayerPointCase{{212, 484}, 0.8f, 0.9375f},
                                           LayerPointCase{{512, 384}, 0.8f, 0.75f}));

TEST(LayerGeometry, SpansTheWindowAndPlacesItsCornerWhateverTheScale) {
  HeadlessStage stage;
  Layer& layer = stage.layer();
  EXPECT_EQ(layer.contentSize(), Size(1024, 768));
  expectNear(layer.boundingBox(), Rect{0, 0, 1024, 768});
  layer.setScale(0.8f, 1);
  // The box shrinks toward the centre: a fifth of 512 is 102.4 on the left, and the width is 0.8 *
  // 1024 = 819.2.
  expectNear(layer.boundingBox(), Rect{102.4f, 0, 819.2f, 768});
  layer.setPosition(10, 20);
  // The position is added after scaling and is not scaled itself, so the centre moves by (10, 20).
  expectNear(layer.convertToWorldSpace({512, 384}), Vec2{522, 404});
}

TEST(DefaultAnchors, SpriteAndRenderTextureCentredOthersAtTheCorner) {
  HeadlessStage stage;
  EXPECT_EQ(Node::create()->anchorPoint(), Vec2(0, 0));
  EXPECT_EQ(Scene::create()->anchorPoint(), Vec2(0, 0));
  EXPECT_EQ(Sprite::create()->anchorPoint(), Vec2(0.5f, 0.5f));
  RefPtr<Sprite> sprite = plainSprite(40, 20);
  sprite->setPosition(100, 100);
  expectNear(sprite->boundingBox(), Rect{80, 90, 40, 20});
}

struct BoxCase {
  const char* name;
  Vec2 anchor;
  float sx, sy, rotation;
  Rect expected;  // a 40 x 20 sprite at (100, 100)
};

// Scale applies before rotation, and positive angles turn clockwise with y pointing up. A quarter
// turn maps (x, y) to (y, -x), so the corner-anchored 40 x 20 box covers x 0..20 and y -40..0 from
// (100, 100). In the last row 40 x 20 becomes 80 x 20 and then 20 x 80; turning first would give
// 40 x 40.
constexpr BoxCase kBoxes[] = {
    {"centred", {0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
    {"corner anchor", {0, 0}, 1, 1, 0, {100, 100, 40, 20}},
    {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {60, 95, 80, 10}},
    {"mirrored", {0, 0}, -1, 1, 0, {60, 100, 40, 20}},
    {"quarter turn clockwise", {0, 0}, 1, 1, 90, {100, 60, 20, 40}},
    {"half turn", {0.5f, 0.5f}, 1, 1, 180, {80, 90, 40, 20}},
    {"turned and scaled", {0.5f, 0.5f}, 2, 1, 90, {90, 60, 20, 80}},
};

TEST(BoundingBox, IsTheContentUnderTheParentTransform) {
  HeadlessStage stage;
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.name);
    RefPtr<Sprite> sprite = plainSprite(40, 20);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(100, 100);
    sprite->setScale(c.sx, c.sy);
    sprite->setRotation(c.rotation);
    expectNear(sprite->boundingBox(), c.expected);
  }
}

TEST(BoundingBox, IgnoresVisibilityAndOpacity) {
  HeadlessStage stage;
  RefPtr<Sprite> sprite = plainSprite(40, 20);
  sprite->setPosition(100, 100);
  sprite->setVisible(false);
  sprite->setOpacity(0);
  expectNear(sprite->boundingBox(), Rect{80, 90, 40, 20});
}

// A child of a sprite that is turned 90 degrees clockwise and scaled by 2: the child's local point
// goes through the child's transform, then the parent's about its anchor.
TEST(ChildOfTransformedSprite, MapsThroughBothTransforms) {
  HeadlessStage stage;
  RefPtr<Sprite> parent = plainSprite(40, 20);
  parent->setPosition(300, 200);
  parent->setRotation(90);
  parent->setScale(2);
  stage.layer().addChild(parent);
  RefPtr<Sprite> child = plainSprite(10, 10);
  child->setPosition(40, 20);  // the parent's top-right corner
  parent->addChild(child);

  // Parent's local (40, 20) is (20, 10) from its centre; scaled (40, 20); turned clockwise (20, -40).
  expectNear(child->convertToWorldSpace({5, 5}), Vec2{320, 160});
  // The local origin is (-20, -10) from the centre; scaled (-40, -20), turned (-20, 40), then
  // added to (300, 200).
  expectNear(parent->convertToWorldSpace({0, 0}), Vec2{280, 240});
  expectNear(child->convertToNodeSpace({320, 160}), Vec2{5, 5});
  // The child's world box: 10 x 10 scaled by 2 and turned, centred on (320, 160).
  const Rect world = parent->nodeToWorldTransform().apply(child->boundingBox());
  // The child's boundingBox() is already in the parent's coordinates, here {35, 15, 10, 10}, so
  // only the parent's transform goes on top.
  expectNear(world, Rect{310, 150, 20, 20});
}

TEST(PointConversion, IntoANodeOfScaleZeroGivesAPointNoBoxContains) {
  HeadlessStage stage;
  // One zero factor is enough to flatten the node, and a flattened transform has no inverse.
  for (const Vec2 scale : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
    RefPtr<Sprite> sprite = plainSprite(40, 20);
    sprite->setPosition(100, 100);
    sprite->setScale(scale.x, scale.y);
    stage.layer().addChild(sprite);
    const Vec2 local = sprite->convertToNodeSpace({100, 100});
    EXPECT_FALSE(Rect(0, 0, 40, 20).containsPoint(local)) << local.x << ", " << local.y;
    // Rules out a harmless-looking fallback such as (0, 0): the answer has to be rejected even by
    // a box this large.
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(local));
    // The box of a collapsed node has no area and holds nothing, not even its own position.
    EXPECT_FALSE(sprite->boundingBox().containsPoint({100, 100}));
  }
}

TEST(PointConversion, RoundTripsThroughNestedNodes) {
  HeadlessStage stage;
  stage.layer().setScale(0.8f, 0.9375f);
  RefPtr<Node> a = Node::create();
  a->setPosition(50, -30);
  a->setRotation(33);
  a->setScale(1.5f, 0.7f);
  stage.layer().addChild(a);
  RefPtr<Sprite> b = plainSprite(64, 32);
  b->setPosition(10, 10);
  b->setRotation(-71);
  // Turning b inside the unevenly scaled a skews the combined transform, so the way back needs the
  // inverse of the whole matrix; undoing one total angle and scale would miss.
  a->addChild(b);
  for (const Vec2 p : {Vec2{0, 0}, Vec2{1024, 768}, Vec2{-500, 33.5f}}) {
    expectNear(b->convertToWorldSpace(b->convertToNodeSpace(p)), p);
  }
}

}  // namespace
}  // namespace stage
