/*
 * Plays the candy kitchen through touches and checks the tools' visibility, positions, opacities
 * and sounds. Each test builds its own Kitchen, brings it to a stage with playTo, then presses,
 * moves and releases at chosen points. While a tool is held its own picture is hidden and a
 * separate copy moves, so the tests check the two as a pair. A call to effects() hands over the
 * sounds since the previous call, which is why some calls ignore the result: they clear earlier
 * sounds before an exact comparison.
 */
#include "game/activities/candy/candy_making.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/helpers.h"
#include "tests/game/activities/candy/kitchen_walk.h"
#include "tests/support/temp_assets.h"

// Carrying and dropping the kitchen's tools: what can be picked, how a copy follows the finger, and
// what a release does.
namespace game::testing {
namespace {

using stage::Vec2;

// Looks for one sound among any others, so order and repeats don't matter. Tests that must rule
// out extra sounds compare the whole list instead.
bool played(const std::vector<std::string>& effects, const std::string& name) {
  return std::find(effects.begin(), effects.end(), name) != effects.end();
}

TEST(CandyMakingStart, NothingAnswersInTheFirstSecond) {
  Kitchen kitchen;
  // The wait stops just short of one second, and the later 0.15 brings the clock to 1.05, just
  // past it. The two halves of the test therefore bracket the moment the kitchen starts to answer.
  kitchen.game.advance(0.9);
  kitchen.tap(kKnob);
  kitchen.tap(kitchen.tool("CMpan.png")->position());
  const std::vector<std::string> none;
  EXPECT_EQ(kitchen.effects(), none);
  EXPECT_EQ(kitchen.game.find("CMon.png").size(), 0u);
  EXPECT_FALSE(kitchen.hintShown());
  EXPECT_TRUE(kitchen.tool("CMpan.png")->isVisible()) << "the pan is locked";

  kitchen.game.advance(0.15);
  EXPECT_TRUE(kitchen.hintShown());
  // The knob's place is in layer coordinates while worldPosition gives window coordinates, so one
  // must be converted before they can be compared.
  EXPECT_EQ(tools::worldPosition(*kitchen.hint()), kitchen.game.layerToWindow(kKnob));
  kitchen.tap(kKnob);
  EXPECT_EQ(kitchen.effects(), std::vector<std::string>{kTapSound});
  EXPECT_EQ(kitchen.game.find("CMon.png").size(), 1u);
  EXPECT_FALSE(kitchen.hintShown());
  kitchen.game.advance(0.5);
  kitchen.tap(kitchen.tool("CMpan.png")->position());
  EXPECT_TRUE(kitchen.tool("CMpan.png")->isVisible()) << "the pan stays locked while the candy cooks";
}

// Bottles drawn large enough to overlap their neighbours.
class OverlappingBottles : public ::testing::Test {
 protected:
  // The directory must exist before the pictures go in, and both must be ready before a Kitchen is
  // built on the pack. Only bottles 1 and 4 are enlarged here.
  OverlappingBottles() {
    std::filesystem::create_directory(pack_.dir() + "/CandyMaking");
    for (int n : {1, 4}) pack_.addPicture("CandyMaking/" + Kitchen::bottle(n), 160, 160, {40, 40, 200, 255});
  }
  // Kitchen gets a pointer to this pack. As a fixture member it outlives the kitchens built inside
  // the test body.
  stage::testing::TempAssets pack_;
};

TEST_F(OverlappingBottles, TheLowerNumberedToolIsPicked) {
  struct Case {
    Vec2 touch;
    int picked;  // the bottle's own number, 1 to 5
  };
  // Bottle 1 (tool 3) spans 44..204 x 224..384, bottle 4 (tool 6) 93..253 x 131..291.
  constexpr Case kCases[] = {
      {{195, 300}, 1},  // bottles 1 and 2
      {{200, 270}, 1},  // bottles 1, 2 and 4
      {{245, 211}, 4},  // bottles 4 and 5
      {{230, 280}, 2},  // bottles 2 and 4
      {{240, 330}, 2},  // bottle 2 alone
  };
  // The touch (230, 280) is right of bottle 1's edge at 204 but inside bottle 4's box, so bottle 2
  // wins over 4. At (240, 330) the touch is above bottle 4's top at 291, leaving bottle 2 alone.
  for (const Case& c : kCases) {
    // A new kitchen for each touch, because the finger is never lifted here and a bottle still
    // held would affect the next case.
    Kitchen kitchen({}, &pack_);
    kitchen.playTo(Stage::Colour1);
    kitchen.down(c.touch);
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(kitchen.tool(Kitchen::bottle(n))->isVisible(), n != c.picked)
          << "bottle " << n << " at " << c.touch.x << ", " << c.touch.y;
    }
    // The copy is placed from the finger, not from the bottle's centre, so an off-centre touch
    // shows the difference.
    EXPECT_PRED2(closeTo, kitchen.copy(Kitchen::bottle(c.picked))->position(), c.touch + kPickLift);
  }
}

// One tool to carry, with the stage to play to before it is pressed.
struct HoldCase {
  Stage stage;
  const char* tool;
  Vec2 hold;  // the copy's place from the finger from the first move on
};

class CopyHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(CopyHold, TheCopyShowsAboveTheFingerThenTakesItsHoldAtTheFirstMove) {
  const HoldCase& c = GetParam();
  Kitchen kitchen;
  kitchen.playTo(c.stage);
  const Vec2 at = kitchen.tool(c.tool)->position();
  kitchen.down(at);
  stage::Node* copy = kitchen.copy(c.tool);
  EXPECT_FALSE(kitchen.tool(c.tool)->isVisible());
  EXPECT_PRED2(closeTo, copy->position(), at + kPickLift);
  const Vec2 moved = at + Vec2{-6, -4};
  kitchen.move(moved);
  EXPECT_PRED2(closeTo, copy->position(), moved + c.hold);
  // A second move shows that the hold is a fixed offset from the finger. If it were added again at
  // each move, the copy would drift away here.
  kitchen.move(moved + Vec2{3, 2});
  EXPECT_PRED2(closeTo, copy->position(), moved + Vec2(3, 2) + c.hold);
}

// The towel's hold equals the pick lift, so its copy makes no jump at the first move. The other
// tools change from the lift to their own hold.
INSTANTIATE_TEST_SUITE_P(Tools, CopyHold,
                         ::testing::Values(HoldCase{Stage::Jug, "CMjug.png", kPourHold},
                                           HoldCase{Stage::Sugar, "CMsuger.png", kPourHold},
                                           HoldCase{Stage::Colour1, "CMcolorBottle4.png", kPourHold},
                                           HoldCase{Stage::Spoon, "CMspoon.png", kPourHold},
                                           HoldCase{Stage::Pan, "CMpan.png", kHeavyHold},
                                           HoldCase{Stage::Fridge, "CMtray.png", kHeavyHold},
                                           HoldCase{Stage::Towel, "CMtowel.png", kPickLift}));

TEST(CandyMakingRelease, AMissedToolFliesHomeIn025sAndTouchesRestMeanwhile) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Colour1);
  const std::string first = Kitchen::bottle(1), second = Kitchen::bottle(2);
  const Vec2 home = kitchen.tool(first)->position();
  kitchen.down(home);
  kitchen.move({400, 600});
  kitchen.up({400, 600});
  kitchen.effects();

  // Partway through the flight the copy must lie between home and the release point at x 400,
  // which rules out both an instant return and a copy that never left.
  kitchen.game.frames(6);
  stage::Node* copy = kitchen.copy(first);
  EXPECT_GT(copy->position().x, home.x);
  EXPECT_LT(copy->position().x, 400);
  kitchen.down(kitchen.tool(second)->position());
  kitchen.up(kitchen.tool(second)->position());
  EXPECT_TRUE(kitchen.effects().empty()) << "a touch during the flight is ignored";
  EXPECT_TRUE(kitchen.tool(second)->isVisible());

  kitchen.game.frames(7);  // 14 frames after the release: not quite home
  EXPECT_FALSE(kitchen.tool(first)->isVisible());
  // One frame parks the copy and shows the tool again, so the two swap together. The press on the
  // second bottle below then proves that touches are accepted again.
  kitchen.game.frames(1);
  EXPECT_EQ(copy->position(), kParked);
  EXPECT_TRUE(kitchen.tool(first)->isVisible());
  EXPECT_EQ(kitchen.tool(first)->position(), home);

  kitchen.down(kitchen.tool(second)->position());
  EXPECT_EQ(kitchen.effects(), std::vector<std::string>{kTapSound});
  EXPECT_FALSE(kitchen.tool(second)->isVisible());
}

TEST(CandyMakingBottles, AUsedBottleFollowsTheFingerButNeverPoursAgain) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Colour2);  // bottle 1 has poured
  kitchen.effects();
  const std::string used = Kitchen::bottle(1);
  const Vec2 home = kitchen.tool(used)->position();
  // The copy is brought to the very point where a fresh bottle pours, so its staying there
  // silently, with the stream hidden, can only come from its having been used.
  kitchen.carry(used, kPourHold, kPourPoint, false);
  EXPECT_PRED2(closeTo, kitchen.copy(used)->position(), kPourPoint);
  EXPECT_EQ(kitchen.game.findOne("CMpour.png")->opacity(), 0);
  EXPECT_EQ(kitchen.effects(), std::vector<std::string>{kTapSound});

  // The copy rides at finger plus hold, so the finger that put it on the pour point is at the pour
  // point minus the hold. The release has to happen there.
  kitchen.up(kPourPoint - kPourHold);
  kitchen.game.advance(0.3);
  EXPECT_TRUE(kitchen.tool(used)->isVisible());
  EXPECT_EQ(kitchen.tool(used)->position(), home);
  EXPECT_EQ(kitchen.copy(used)->position(), kParked);

  kitchen.carry(Kitchen::bottle(2), kPourHold, kPourPoint);
  EXPECT_TRUE(played(kitchen.effects(), "pour.mp3")) << "a fresh bottle still pours";
}

TEST(CandyMakingBottles, NoBottleCanBePickedWhileOnePours) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Colour1);
  kitchen.carry(Kitchen::bottle(2), kPourHold, kPourPoint);
  kitchen.game.advance(0.5);
  kitchen.effects();
  // The pouring bottle is tried last, after the four idle ones. The check follows the release
  // directly, when the copy of a picked bottle would still be flying home rather than parked.
  for (int n : {1, 3, 4, 5, 2}) {
    const Vec2 at = kitchen.tool(Kitchen::bottle(n))->position();
    kitchen.down(at);
    kitchen.move(at + Vec2{0, 40});
    kitchen.up(at + Vec2{0, 40});
    EXPECT_EQ(kitchen.copy(Kitchen::bottle(n))->position(), kParked) << "bottle " << n;
    kitchen.game.advance(0.5);
  }
  EXPECT_TRUE(kitchen.effects().empty());

  kitchen.game.advance(1.4);  // 4.3 s after the drop, the bottles answer again
  kitchen.effects();
  kitchen.down(kitchen.tool(Kitchen::bottle(4))->position());
  EXPECT_EQ(kitchen.effects(), std::vector<std::string>{kTapSound});
}

TEST(CandyMakingExitPopup, ACarriedToolWaitsUnderThePopupAndTheNextDragCarriesItOn) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Colour1);
  const std::string carried = Kitchen::bottle(1), other = Kitchen::bottle(2);
  kitchen.down(kitchen.tool(carried)->position());
  kitchen.move({300, 500});
  stage::Node* copy = kitchen.copy(carried);
  ASSERT_PRED2(closeTo, copy->position(), Vec2(300, 520));
  kitchen.game.back();
  ASSERT_EQ(kitchen.game.find("ExitNoBtn.png").size(), 1u);

  kitchen.move({350, 450});
  kitchen.up({350, 450});
  // Half a second is longer than the 0.25 s flight home, so a release that got through the popup
  // would have shown the bottle again by now. The bottle therefore still counts as carried.
  kitchen.game.advance(0.5);
  EXPECT_PRED2(closeTo, copy->position(), Vec2(300, 520)) << "nothing moves under the popup";
  EXPECT_FALSE(kitchen.tool(carried)->isVisible());

  kitchen.game.tapNode(*kitchen.game.findOne("ExitNoBtn.png"));
  ASSERT_TRUE(kitchen.advanceUntil([&] { return kitchen.game.find("ExitNoBtn.png").empty(); }, 1));
  kitchen.effects();

  // The next finger lands on another bottle, but the one still carried goes on with it.
  const Vec2 otherAt = kitchen.tool(other)->position();
  kitchen.down(otherAt);
  EXPECT_TRUE(kitchen.tool(other)->isVisible());
  EXPECT_TRUE(kitchen.effects().empty());
  kitchen.move(otherAt + Vec2{10, 10});
  EXPECT_PRED2(closeTo, copy->position(), otherAt + Vec2(10, 10) + kPourHold);
  // No release follows: bringing the copy to the pour point is enough to start the pour and park
  // the copy. With a hold of 20 upwards, as in 500 to 520 above, the finger stops 20 below that
  // point.
  kitchen.move(kPourPoint - kPourHold);
  EXPECT_EQ(copy->position(), kParked);
  EXPECT_TRUE(played(kitchen.effects(), "pour.mp3"));
  EXPECT_EQ(kitchen.game.findOne("CMpour.png")->color(), stage::Color3B(0, 85, 238)) << "bottle 1's colour";
}

// The tray dropped on the frost area before the fridge is open flies home; the level still completes.
struct EarlyTrayCase {
  const char* name;
  Stage dropAt;  // the stage at which the tray is dropped too early
};

class EarlyTray : public ::testing::TestWithParam<EarlyTrayCase> {};

TEST_P(EarlyTray, FliesHomeAndTheLevelStillCompletes) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Pan);
  if (GetParam().dropAt == Stage::Pan) {
    // The fridge is still off screen while the pan pours into the tray.
    const double panDown = kitchen.act();
    kitchen.game.advance(0.6);
    kitchen.carry("CMtray.png", kHeavyHold, kFrost);
    // Waits until a fixed time on the game clock, counted from panDown, so the time already spent
    // on the early drop is not added twice. If 1 s has gone by, 7.4 s and two frames remain.
    kitchen.game.advance(panDown + 8.4 + 2 * kFrame - kitchen.game.time());
    kitchen.reached(Stage::Fridge);
  } else {
    kitchen.playTo(Stage::Fridge);
    kitchen.carry("CMtray.png", kHeavyHold, kFrost);  // the door is still closed
  }
  // Long enough for the flight home to end. The tray must then be back in its place, and the
  // fridge's own tray picture must still be transparent.
  kitchen.game.advance(0.3);
  EXPECT_TRUE(kitchen.tool("CMtray.png")->isVisible());
  EXPECT_EQ(kitchen.tool("CMtray.png")->position(), Vec2(200, 211));
  EXPECT_EQ(kitchen.game.findOne("CMfridgeTray.png")->opacity(), 0);

  kitchen.playTo(Stage::Done);
  EXPECT_EQ(kitchen.game.findOne("CMfridgeTray.png")->opacity(), 255);
  EXPECT_GT(kitchen.game.findOne("uiNext.png")->scaleX(), 0) << "the Next button shows";
}

// The last argument names the cases in the test output. GoogleTest accepts only letters, digits
// and underscores there, so the name fields must have no spaces.
INSTANTIATE_TEST_SUITE_P(Drops, EarlyTray,
                         ::testing::Values(EarlyTrayCase{"FridgeOffScreen", Stage::Pan},
                                           EarlyTrayCase{"DoorClosed", Stage::Fridge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CandyMakingFridge, TheOpenDoorClosesOnlyOnceTheTrayIsIn) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Tray);
  // Two nodes share this picture: the first is the open door and the last the closed one. Closing
  // is seen as a swap of their opacities, so the order in which find returns them matters.
  stage::Node* openDoor = kitchen.game.find("CMfridgeDoor.png").front();
  ASSERT_EQ(openDoor->opacity(), 255);
  kitchen.effects();
  kitchen.tap(kFridgeDoor);
  EXPECT_TRUE(kitchen.effects().empty());
  EXPECT_EQ(openDoor->opacity(), 255) << "still open";

  kitchen.playTo(Stage::Door);
  kitchen.effects();
  kitchen.tap(kFridgeDoor);
  EXPECT_EQ(kitchen.effects(), std::vector<std::string>{kTapSound});
  EXPECT_EQ(openDoor->opacity(), 0);
  EXPECT_EQ(kitchen.game.find("CMfridgeDoor.png").back()->opacity(), 255) << "the closed door shows";
}

}  // namespace
}  // namespace game::testing
