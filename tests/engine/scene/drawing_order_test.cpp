/*
 * Pins down the order in which a scene is painted. Nodes that append their name to a shared log
 * when drawn are hung in a tree, one frame is drawn, and the log is compared with the expected
 * order. The last test looks at real pixels instead, and also at a parent's opacity, which its
 * child does not take on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

using testing::HeadlessStage;

// Notes its name in a shared log each time it draws.
class NamedNode : public Node {
 public:
  NamedNode(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void draw(Canvas&, const AffineTransform&) override { log_->push_back(name_); }

 private:
  std::string name_;
  // Borrowed, not owned: the vector must be alive whenever a frame is drawn.
  std::vector<std::string>* log_;
};

struct Child {
  const char* name;
  const char* parent;  // "" for the layer
  int z;
  float globalZ;
  bool visible;
};

struct OrderCase {
  const char* title;
  std::vector<Child> children;  // added in this order
  std::vector<std::string> drawn;
};

class DrawingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawingOrder, FollowsGlobalZThenDepthFirstByZAndArrival) {
  const OrderCase& c = GetParam();
  HeadlessStage stage;
  std::vector<std::string> log;
  std::vector<std::pair<std::string, RefPtr<Node>>> nodes;
  for (const Child& child : c.children) {
    RefPtr<Node> node = makeRef<NamedNode>(child.name, &log);
    node->setGlobalZOrder(child.globalZ);
    node->setVisible(child.visible);
    Node* parent = &stage.layer();
    // Only nodes added earlier can be found, so a parent has to come before its children in the
    // table. A name with no match, such as the empty one, leaves the layer as parent; with
    // duplicate names the last one added wins.
    for (auto& [name, n] : nodes) {
      if (name == child.parent) parent = n.get();
    }
    parent->addChild(node, child.z);
    nodes.emplace_back(child.name, node);
  }
  stage.host().drawFrame();
  EXPECT_EQ(log, c.drawn);
}

// z is compared among siblings only: pc at z 100 still draws before q, as it belongs to p's
// subtree. Children below zero come before the parent's own draw, those at zero and above after
// it. Global z outranks the tree: top has z 0 against p's 5, yet its global 1 puts it last. A
// hidden p takes pc with it although pc itself is visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingOrder,
    ::testing::Values(OrderCase{"equal z keeps the order of addition",
                                {{"a", "", 0, 0, true}, {"b", "", 0, 0, true}, {"c", "", 0, 0, true}},
                                {"a", "b", "c"}},
                      OrderCase{"lower z first",
                                {{"a", "", 5, 0, true}, {"b", "", -1, 0, true}, {"c", "", 0, 0, true}},
                                {"b", "c", "a"}},
                      OrderCase{"negative children before their parent, others after",
                                {{"p", "", 0, 0, true},
                                 {"over", "p", 1, 0, true},
                                 {"under", "p", -1, 0, true},
                                 {"level", "p", 0, 0, true}},
                                {"under", "p", "level", "over"}},
                      OrderCase{"a subtree draws whole before a later sibling",
                                {{"p", "", 0, 0, true}, {"q", "", 0, 0, true}, {"pc", "p", 100, 0, true}},
                                {"p", "pc", "q"}},
                      OrderCase{"global z lifts a node above everything",
                                {{"top", "", 0, 1, true}, {"p", "", 5, 0, true}, {"pc", "p", 9, 0, true}},
                                {"p", "pc", "top"}},
                      OrderCase{"hiding a node hides its subtree",
                                {{"p", "", 0, 0, false}, {"pc", "p", 0, 0, true}, {"q", "", 0, 0, true}},
                                {"q"}}),
    [](const auto& info) { return stage::testing::testNameOf(info.param.title); });

TEST(DrawingOrderChange, ReorderingGoesAfterTheNodesOfTheSameZ) {
  HeadlessStage stage;
  std::vector<std::string> log;
  RefPtr<Node> a = makeRef<NamedNode>("a", &log), b = makeRef<NamedNode>("b", &log);
  stage.layer().addChild(a, 2);
  stage.layer().addChild(b, 2);
  // This is the z that a already has, yet the call must still move it behind b. Returning early on
  // an unchanged value would leave the log as a, b.
  a->setLocalZOrder(2);
  stage.host().drawFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

// On pixels: a later sibling covers an earlier one; opacity and tint are the node's own.
TEST(DrawingPixels, LaterSiblingCoversAndOpacityIsNotInherited) {
  HeadlessStage stage;
  auto square = [](Color4B color) {
    Canvas picture(20, 20);
    picture.clear(color);
    return Sprite::createWithTexture(picture.texture());
  };
  RefPtr<Sprite> red = square({255, 0, 0, 255}), blue = square({0, 0, 255, 255});
  red->setPosition(100, 100);
  blue->setPosition(110, 100);
  stage.layer().addChild(red);
  stage.layer().addChild(blue);
  red->setOpacity(0);  // the parent goes transparent; its child stays opaque
  RefPtr<Sprite> white = square({255, 255, 255, 255});
  // A child's coordinates start at its parent's lower-left corner, here (90, 90), so a centre at
  // -20 lands at 70.
  white->setPosition(-20, -20);  // local -30..-10: world 60..80, clear of its parent's picture
  white->setColor({0, 255, 0});
  red->addChild(white);

  EXPECT_EQ(stage.pixel(115, 100), (Color4B{0, 0, 255, 255}));  // blue over the red one's right half
  EXPECT_EQ(stage.pixel(95, 100), (Color4B{0, 0, 0, 255}));     // red at opacity 0: the black window
  EXPECT_EQ(stage.pixel(70, 70), (Color4B{0, 255, 0, 255}));    // the tinted child, fully opaque
}

}  // namespace
}  // namespace stage
