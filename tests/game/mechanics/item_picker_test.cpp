// The picker whose thumbnails scroll in a panel, as the van shows it: the scroll view's layout and the
// panel's slide on a category change.
#include "game/mechanics/item_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scroll_view.h"
#include "game/app/globals.h"
#include "tests/game/activities/beauty/picker_play.h"
#include "tests/support/game_fixture.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// Level 5, the van, opened from the map and past the overlay's first half second, with the logs emptied.
class ScrollingPickerTest : public ::testing::Test {
 protected:
  ScrollingPickerTest() {
    game.openActivity(5);
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "VanDecoration");
    panel = game.findOne("VanPanel.png");
    game.audio().takeCalls();
  }
  std::vector<std::string> thumbnailPictures() {
    std::vector<std::string> pictures;
    for (stage::Node* node : tools::nodesInDrawingOrder(*game.layer())) {
      const std::string picture = pictureOf(*node);
      if (picture.rfind("VanThumb", 0) == 0) pictures.push_back(picture);
    }
    return pictures;
  }

  GameFixture game;
  stage::Node* panel = nullptr;
};

TEST_F(ScrollingPickerTest, ThumbnailsStandInAColumnOfAScrollViewScrolledToItsTop) {
  auto* scroll = dynamic_cast<stage::ScrollView*>(panel->children().front().get());
  ASSERT_NE(scroll, nullptr);
  const stage::Size panelSize = panel->contentSize();
  EXPECT_EQ(scroll->position(), stage::Vec2(0, 40));
  EXPECT_EQ(scroll->contentSize(), stage::Size(panelSize.width, 0.85f * panelSize.height));
  EXPECT_EQ(scroll->innerContainerSize(), stage::Size(panelSize.width, 2 * panelSize.height));
  for (int i = 1; i <= 5; ++i) {
    stage::Node* thumbnail = game.findOne(named("VanThumb1%d.png", i));
    EXPECT_EQ(thumbnail->parent(), scroll->innerContainer());
    EXPECT_EQ(thumbnail->position(), stage::Vec2(panelSize.width / 2, 100 + 200 * float(i - 1)));
    EXPECT_EQ(thumbnail->contentSize(), stage::Size(panelSize.width, 150));
  }
  // At the top the highest thumbnails show and the lowest are scrolled away.
  EXPECT_FALSE(tools::isClipped(*game.findOne("VanThumb15.png")));
  EXPECT_TRUE(tools::isClipped(*game.findOne("VanThumb11.png")));
}

TEST_F(ScrollingPickerTest, ACategoryChangeSlidesThePanelOutAndBackReloadingHalfWay) {
  const float restX = panel->position().x;
  // Scrolled down to the lowest thumbnail first.
  const stage::Rect box = tools::worldBox(*panel);
  const stage::Vec2 middle{box.midX(), box.midY()};
  game.drag(middle, middle + stage::Vec2{0, 650}, 10);
  ASSERT_FALSE(tools::isClipped(*game.findOne("VanThumb11.png")));
  game.takeEffects();
  game.tapNode(*game.findOne("VanBtn2.png"));
  game.advance(0.25);
  EXPECT_NEAR(panel->position().x, restX + 250, 1);
  EXPECT_THAT(thumbnailPictures(), ElementsAre("VanThumb11.png", "VanThumb12.png", "VanThumb13.png",
                                               "VanThumb14.png", "VanThumb15.png"));
  // The old pictures still show, but the category is already the new one.
  game.tapNode(*game.findOne("VanThumb12.png"));
  EXPECT_EQ(SetItem[2], 2);
  EXPECT_NE(game.findOne("Van22.png"), nullptr);
  game.advance(0.5);
  EXPECT_THAT(game.takeEffects(), ::testing::Contains(kSparkle));
  game.tapNode(*game.findOne("VanBtn3.png"));  // the panel still moves: ignored
  EXPECT_THAT(game.takeEffects(), ::testing::IsEmpty());
  EXPECT_THAT(thumbnailPictures(), ElementsAre("VanThumb21.png", "VanThumb22.png", "VanThumb23.png",
                                               "VanThumb24.png", "VanThumb25.png"));
  game.advance(0.3);
  EXPECT_FLOAT_EQ(panel->position().x, restX);
  game.tapNode(*game.findOne("VanBtn3.png"));
  EXPECT_THAT(game.takeEffects(), ElementsAre(kTap));
  EXPECT_FALSE(tools::isClipped(*game.findOne("VanThumb25.png"))) << "back at the top";
  EXPECT_TRUE(tools::isClipped(*game.findOne("VanThumb21.png")));
}

}  // namespace
}  // namespace game::testing
