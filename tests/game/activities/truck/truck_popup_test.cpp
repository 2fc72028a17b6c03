/*
 * Tests the scratch repair that opens over the cleaned truck: two rubbing phases, the tool that
 * goes back to its place, the timed close and the exit popup on top of it. The fixture plays the
 * whole level up to the repair by touches, then each test rubs on from there and reads node
 * positions, texture pixels, sounds and ad calls. The audio and ad logs are emptied as they are
 * read, so where a test takes them decides what its next check sees. Time moves only when a test
 * advances it, so the order of touches and waits is part of each test.
 */
#include "game/activities/truck/truck_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/particle_emitter.h"
#include "tests/game/activities/truck/truck_walk.h"

namespace game::testing {
namespace {

using Sounds = std::vector<std::string>;
using Methods = std::vector<std::string>;

// The TruckWalk base is built first and brings level 4 up with its panel in; this constructor then
// plays dust, hammer and cloth. Emptying both logs last leaves every test with only its own sounds
// and ad calls.
class Repair : public TruckWalk, public ::testing::Test {
 protected:
  Repair() {
    toRepair();
    game.audio().takeCalls();
    game.takeAdMethods();
  }
  // Gives null once nothing shows the popup's picture, so the same call tells both that the repair
  // is open and that it has closed.
  stage::Node* repair() {
    auto found = game.find("TCPpopup.png");
    return found.empty() ? nullptr : found.front()->parent();
  }
  int exitPopups() { return int(game.find("ExitYesBtn.png").size()); }
  // The repair brings an overlay of its own with the same pictures as the truck's. Only the
  // truck's buttons have the layer as grandparent, which tells the two apart.
  stage::Node* truckOverlayButton(const std::string& picture) {
    for (stage::Node* n : game.find(picture))
      if (n->parent()->parent() == game.layer()) return n;
    return nullptr;
  }
  // Reads the last drawn render texture, which is the repair's while it is open. Alpha 0 means
  // that the scratches are gone at that point.
  bool cleared(Vec2 p) { return texture()->canvas().pixelAt(int(p.x), int(p.y)).a == 0; }
  // Stops on the strike that completes the phase, 21 of the 25 points, and waits for nothing, so
  // callers can time the close from here. finishPhase1 differs: it also waits out the tool change.
  void finishPhase2() { rubRepair("TCPtool2.png", kLightScratchPoints, 21); }
};

TEST_F(Repair, OpensOverTheDimmedTruckWithTheFirstToolOnly) {
  EXPECT_EQ(node("DarkBlack.png")->opacity(), 100);
  EXPECT_EQ(panelTool("TCPtool1.png")->position(), Vec2(301, 295));
  EXPECT_EQ(node("TCPtool2.png")->position(), Vec2(-1171, 344));
  EXPECT_FALSE(node("TCPscrech1.png")->isVisible()) << "the deep scratches show from the texture";
  EXPECT_TRUE(node("TCPscrech5.png")->isVisible());
  // The truck beneath takes no touch: its spot is spent, its panel gone.
  tap({535, 160});
  EXPECT_EQ(game.find("TCPpopup.png").size(), 1u);
}

TEST_F(Repair, EachPhaseCompletesAtItsThresholdAndClearsWhatIsLeft) {
  const Vec2 unrubbed{860, 420};  // on the close-up, far from every point
  // Sixteen of the 21 deep points leave the phase one strike short. The single point rubbed
  // further down is the seventeenth, so the count has to outlast letting go of the tool.
  rubRepair("TCPtool1.png", kDeepScratchPoints, 16);
  EXPECT_FALSE(cleared(unrubbed));
  EXPECT_EQ(game.find("toolCompletemakeup.plist").size(), 0u);
  game.advance(0.3);
  // Tool 1 is still off screen: nothing there to take (this corner of its place is clear of tool 0's).
  down(Vec2(360, 400));
  up(Vec2(360, 400));
  game.advance(0.3);
  EXPECT_EQ(node("TCPtool2.png")->position(), Vec2(-1171, 344));

  rubRepair("TCPtool1.png", std::span(kDeepScratchPoints).subspan(16), 1);
  EXPECT_TRUE(cleared(unrubbed));
  EXPECT_EQ(game.find("toolCompletemakeup.plist").back()->position(), Vec2(526, 350)) << "at the close-up";
  game.advance(0.3);
  // Phase 2 is baked at once: the light scratches now come from the texture, over the cover.
  EXPECT_FALSE(cleared(unrubbed));
  EXPECT_FALSE(node("TCPscrech5.png")->isVisible());
  EXPECT_TRUE(node("TCPmask.png")->isVisible());
  game.advance(1);
  // The tools have moved by 1500 units: tool 1 from 301 to -1199, tool 2 from -1171 to 329.
  EXPECT_EQ(panelTool("TCPtool1.png")->position(), Vec2(-1199, 295));
  EXPECT_NE(panelTool("TCPtool1.png")->opacity(), 255);
  EXPECT_EQ(panelTool("TCPtool2.png")->position(), Vec2(329, 344));

  rubRepair("TCPtool2.png", kLightScratchPoints, 20);
  EXPECT_FALSE(cleared(unrubbed));
  game.advance(0.3);
  rubRepair("TCPtool2.png", std::span(kLightScratchPoints).subspan(20), 1);
  EXPECT_TRUE(cleared(unrubbed));
  EXPECT_EQ(game.find("toolCompletemakeup.plist").back()->position(), Vec2(626, 239)) << "at the scratches";
}

TEST_F(Repair, LettingGoParksTheToolAndStopsItsSound) {
  take("TCPtool1.png");
  EXPECT_EQ(game.takeEffects(), Sounds{"Tap Button New.mp3"});
  EXPECT_FALSE(hint()->isVisible()) << "no hint in the repair";
  for (int i = 0; i < 5; ++i) move({500.0f + float(i) * 10, 300});
  up({540, 300});
  stage::EffectId nail = 0;
  bool stopped = false;
  // The stop must carry the id of the nail cutter effect and come after its start in the log; a
  // stop of any other sound does not count.
  for (const auto& call : game.audio().takeCalls()) {
    if (call.op == stage::AudioOp::Effect && call.name == "NailCutter.mp3") nail = call.id;
    if (call.op == stage::AudioOp::Stop && call.id == nail && nail != 0) stopped = true;
  }
  EXPECT_TRUE(stopped);
  stage::Node* tool = panelTool("TCPtool1.png");
  // The panel copy stays hidden while the tool is on its way home and shows again between 0.2 and
  // 0.3 s after the release.
  game.advance(0.2);
  EXPECT_FALSE(tool->isVisible());
  game.advance(0.1);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_EQ(handTool("TCPtool1.png")->position(), Vec2(999999, 999999));
}

TEST_F(Repair, ClosesAboutThreeSecondsAfterThePhaseTwoAndTheTruckCompletesTwoSecondsLater) {
  finishPhase1();
  finishPhase2();
  game.takeEffects();
  stage::Node* cover = node("TCPmask.png");
  // Counted from the last strike, leaving out the release's one frame, the checks fall at 1.8 s
  // (cover), 2.35 s (sparkle), 3.25 and 3.35 s (either side of the close), then 5.25 and 5.35 s
  // (either side of the completion).
  game.advance(1.3 + 0.5);
  EXPECT_NEAR(cover->opacity(), 128, 10) << "half faded";
  game.advance(0.55);
  const Sounds sparkle = game.takeEffects();
  ASSERT_EQ(sparkle.size(), 3u);
  EXPECT_EQ(sparkle[0], "PARTICLE1.mp3");
  game.advance(0.9);
  EXPECT_NE(repair(), nullptr);
  game.advance(0.1);
  EXPECT_EQ(repair(), nullptr) << "gone 3.3 s after the last strike";
  EXPECT_EQ(game.find("uiLevel.png").size(), 1u) << "its overlay went with it";

  stage::Node* next = node("uiNext.png");
  game.advance(1.9);
  EXPECT_FLOAT_EQ(next->scaleX(), 0);
  game.advance(0.1);
  EXPECT_GT(next->scaleX(), 0.9f) << "shown, pulsing";
  EXPECT_FLOAT_EQ(node("uiLevel.png")->scaleX(), 0);
  EXPECT_EQ(game.takeEffects(), Sounds{"cheer 2.mp3"});
  stage::Node* stars = node("fallingstar.plist");
  EXPECT_EQ(stars->position(), Vec2(512, 384));
  EXPECT_EQ(stars->localZOrder(), 100);
}

TEST_F(Repair, TheBackKeyOpensOneExitPopupOverEverythingAndTheRepairGoesOnAfterIt) {
  take("TCPtool1.png");
  rubOver(std::span(kDeepScratchPoints).first(5), kRepairBox);
  game.back();
  ASSERT_EQ(exitPopups(), 1);
  stage::Node* exit = node("ExitYesBtn.png")->parent();
  EXPECT_EQ(exit->parent(), game.layer());
  EXPECT_EQ(exit->localZOrder(), 1000);
  EXPECT_EQ(allNodes().back()->parent(), exit) << "drawn last";
  EXPECT_NE(repair(), nullptr);
  EXPECT_EQ(game.takeAdMethods(), (Methods{"hideBanner", "showRectangleBanner"}));

  // The finger still down rubs nothing while the popup is open.
  rubOver(std::span(kDeepScratchPoints).subspan(5, 12), kRepairBox);
  up(kDeepScratchPoints[16] - kRepairBox);
  // The five strikes before the popup and these twelve would make 17, enough to complete phase 1,
  // so the missing emitter shows that none of the twelve counted.
  EXPECT_EQ(game.find("toolCompletemakeup.plist").size(), 0u);
  game.back();
  EXPECT_EQ(exitPopups(), 0);
  EXPECT_EQ(game.takeAdMethods(), (Methods{"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}));
  ASSERT_NE(repair(), nullptr);

  // The tool is still in the hand: the next touch rubs on from where it was.
  down(kDeepScratchPoints[5] - kRepairBox);
  rubOver(std::span(kDeepScratchPoints).subspan(5, 12), kRepairBox);
  EXPECT_EQ(game.find("toolCompletemakeup.plist").size(), 1u) << "phase 1 done after 17 strikes in all";
  up(kDeepScratchPoints[16] - kRepairBox);
  // Phase 1 was rubbed by hand here, so the wait that finishPhase1 includes has to be made too
  // before tool 2 can be taken.
  game.advance(1.3);
  finishPhase2();
  // Covers the 3.3 s to the close and the 2 s from there to the completion, with a tenth to spare.
  game.advance(5.4);
  EXPECT_GT(node("uiNext.png")->scaleX(), 0.85f);
}

TEST_F(Repair, TheLevelButtonOverTheRepairOpensOneExitPopupThatNoCloses) {
  stage::Node* level = truckOverlayButton("uiLevel.png");
  ASSERT_NE(level, nullptr);
  game.tapNode(*level);
  EXPECT_EQ(exitPopups(), 1);
  EXPECT_EQ(game.takeEffects(), Sounds{"Other button.mp3"});
  // Touches meant for the repair go nowhere.
  tap(panelTool("TCPtool1.png")->position());
  // Taking a tool hides its panel copy, so a copy still visible means the tap did not reach it.
  EXPECT_TRUE(panelTool("TCPtool1.png")->isVisible());
  game.advance(0.5);
  game.tapNode(*node("ExitNoBtn.png"));
  EXPECT_EQ(exitPopups(), 0);
  ASSERT_NE(repair(), nullptr);
  game.advance(0.5);
  finishPhase1();
  EXPECT_NE(panelTool("TCPtool1.png")->opacity(), 255);
}

TEST_F(Repair, MoreOverTheRepairOpensThePageOnce) {
  game.tapNode(*truckOverlayButton("uiMore.png"));
  EXPECT_EQ(game.takeAdMethods(), Methods{"moreApps"});
}

TEST_F(Repair, AnExitPopupOpenWhenTheRepairWouldCloseHoldsTheCloseUntilItIsClosed) {
  finishPhase1();
  finishPhase2();
  // At 2.5 s the close is still to come; the next two seconds carry the clock to 4.5 s, well past
  // the 3.3 s at which it would otherwise happen.
  game.advance(2.5);
  game.back();
  ASSERT_EQ(exitPopups(), 1);
  game.advance(2);
  EXPECT_NE(repair(), nullptr) << "held";
  EXPECT_EQ(exitPopups(), 1);
  EXPECT_FLOAT_EQ(truckOverlayButton("uiNext.png")->scaleX(), 0);
  // Drops the calls made when the popup opened, so the check after the back key sees only those of
  // its closing.
  game.takeAdMethods();
  game.back();
  EXPECT_EQ(game.takeAdMethods(), (Methods{"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}));
  game.advance(0.15);
  EXPECT_EQ(repair(), nullptr);
  game.advance(2);
  EXPECT_GT(node("uiNext.png")->scaleX(), 0.85f);
  EXPECT_EQ(exitPopups(), 0);
}

}  // namespace
}  // namespace game::testing
