#include "tools/common/scene_inspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace tools {
namespace {

using stage::Color4B;
using stage::RefPtr;
using stage::Sprite;
using stage::Vec2;

// One 40 x 40 sprite of a colour of its own, placed over its parent's centre (or the window point
// (500, 400) for the layer's children), so that all of them cover the same pixels.
struct Piece {
  const char* picture;
  Color4B color;
  int parent;  // index of an earlier piece, or -1 for the layer
  int z;
  float globalZ;
};

// Added in this order; what shows through is decided by the engine's drawing order alone.
constexpr Piece kPieces[] = {
    {"a.png", {255, 0, 0, 255}, -1, 0, 0},      {"a-below.png", {0, 255, 0, 255}, 0, -2, 0},
    {"a-above.png", {0, 0, 255, 255}, 0, 1, 0}, {"b.png", {255, 255, 0, 255}, -1, -1, 0},
    {"c.png", {0, 255, 255, 255}, -1, 0, 5},    {"d.png", {255, 0, 255, 255}, -1, 3, 0},
    {"e.png", {128, 128, 128, 255}, -1, 0, 0},
};

const std::string& piecesPack(stage::testing::TempAssets& assets) {
  for (const Piece& piece : kPieces) assets.addPicture(piece.picture, 40, 40, piece.color);
  return assets.dir();
}

class SceneInspectorTest : public ::testing::Test {
 protected:
  stage::testing::TempAssets assets_;
  stage::testing::HeadlessStage stage_{{1024, 768}, piecesPack(assets_)};
};

TEST_F(SceneInspectorTest, ListsNodesInTheOrderTheyAreDrawn) {
  std::vector<Sprite*> sprites;
  for (const Piece& piece : kPieces) {
    auto sprite = Sprite::create(piece.picture);
    sprite->setGlobalZOrder(piece.globalZ);
    if (piece.parent < 0) {
      sprite->setPosition(500, 400);
      stage_.layer().addChild(sprite, piece.z);
    } else {
      sprite->setPosition(20, 20);
      sprites[piece.parent]->addChild(sprite, piece.z);
    }
    sprites.push_back(sprite.get());
  }

  std::vector<std::string> order;
  std::vector<Sprite*> drawn;
  for (stage::Node* node : nodesInDrawingOrder(stage_.scene())) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
      order.push_back(pictureOf(*sprite));
      drawn.push_back(sprite);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"b.png", "a-below.png", "a.png", "a-above.png", "e.png", "d.png",
                                             "c.png"}));

  // Peeling the pieces off from the last listed shows each one in turn: the list is the drawing order.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    const Color4B expected = kPieces[std::find(sprites.begin(), sprites.end(), *it) - sprites.begin()].color;
    const Color4B shown = stage_.pixel(500, 400);
    EXPECT_EQ((std::vector<int>{shown.r, shown.g, shown.b}),
              (std::vector<int>{expected.r, expected.g, expected.b}))
        << pictureOf(**it);
    (*it)->setOpacity(0);
  }
}

// Which of a sprite, its parent and the layer are hidden, and whether the sprite counts as shown.
struct ShownCase {
  bool selfVisible, parentVisible, layerVisible;
  bool shown;
};

TEST_F(SceneInspectorTest, IsShownOnlyWhenItAndAllItsAncestorsAreVisible) {
  constexpr ShownCase kCases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
  };
  auto parent = Sprite::create("a.png");
  auto child = Sprite::create("b.png");
  parent->addChild(child);
  stage_.layer().addChild(parent);
  for (const ShownCase& c : kCases) {
    child->setVisible(c.selfVisible);
    parent->setVisible(c.parentVisible);
    stage_.layer().setVisible(c.layerVisible);
    EXPECT_EQ(isShown(*child), c.shown) << c.selfVisible << c.parentVisible << c.layerVisible;
    EXPECT_TRUE(isShown(stage_.scene()));
  }
}

// A 200 x 300 view at (100, 100); a 40 x 40 sprite at a point of the 200 x 900 container, which sits
// at its top (y from -600 to 300 in view units), or a child of such a sprite, or an empty node.
struct ClipCase {
  const char* name;
  Vec2 at;  // in the container
  bool grandchild;
  bool empty;
  bool clipped;
};

TEST_F(SceneInspectorTest, IsClippedWhenAScrollViewHidesItEntirely) {
  constexpr ClipCase kCases[] = {
      {"inside", {100, 800}, false, false, false},
      {"across the bottom edge", {100, 600}, false, false, false},
      {"just below the bottom edge", {100, 579}, false, false, true},
      {"far below", {100, 100}, false, false, true},
      {"right of the view", {260, 800}, false, false, true},
      {"a child of a sprite below the view", {100, 100}, true, false, true},
      {"a child of a sprite inside", {100, 800}, true, false, false},
      {"an empty node inside", {100, 800}, false, true, false},
      {"an empty node below", {100, 100}, false, true, true},
  };
  auto view = stage::ScrollView::create();
  view->setPosition(100, 100);
  view->setContentSize({200, 300});
  view->setInnerContainerSize({200, 900});
  stage_.layer().addChild(view);
  for (const ClipCase& c : kCases) {
    RefPtr<stage::Node> node = c.empty ? stage::Node::create() : RefPtr<stage::Node>(Sprite::create("a.png"));
    node->setPosition(c.at);
    stage::Node* probe = node.get();
    if (c.grandchild) {
      auto inner = Sprite::create("b.png");
      inner->setPosition(20, 20);
      node->addChild(inner);
      probe = inner.get();
    }
    view->addChild(node);
    EXPECT_EQ(isClipped(*probe), c.clipped) << c.name;
    EXPECT_FALSE(isClipped(*view)) << c.name;
    view->innerContainer()->removeChild(node.get());
  }
}

}  // namespace
}  // namespace tools
