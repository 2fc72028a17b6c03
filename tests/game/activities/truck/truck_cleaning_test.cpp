/*
 * Plays the truck cleaning by touch and time, from the sponge on the dust through the hammer and
 * the cloth to the tap that opens the repair. The cases stand on TruckWalk, which supplies the
 * touches and the finishing steps; each step needs the one before it, so a case about a later tool
 * first plays the earlier ones through. Positions, opacity, scale and the audio log show the
 * outcome. Looking at the log empties it, so what a look reports depends on where the previous
 * look was made.
 */
#include "game/activities/truck/truck_cleaning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/particle_emitter.h"
#include "tests/game/activities/truck/truck_walk.h"
#include "tests/support/test_names.h"

namespace game::testing {
namespace {

using Sounds = std::vector<std::string>;

// Where a carried copy stands while no finger holds it. Both numbers are whole and small enough
// for a float to hold exactly, so comparing with == works.
constexpr Vec2 kParkedAt{999999, 999999};

class Truck : public TruckWalk, public ::testing::Test {};

// Effects started since the last look, with the praise and sparkle sounds named by their kind.
Sounds effectKinds(GameFixture& game) {
  // The order of the sounds is kept. Folding the variants into one word lets a test compare whole
  // lists whichever sparkle or praise was played.
  Sounds kinds;
  for (const std::string& name : game.takeEffects()) {
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test.
    if (name.rfind("Sparkle ", 0) == 0) {
      kinds.push_back("sparkle");
    } else if (std::find(kPraiseSounds.begin(), kPraiseSounds.end(), name) != kPraiseSounds.end()) {
      kinds.push_back("praise");
    } else {
      kinds.push_back(name);
    }
  }
  return kinds;
}

// The bursts alive now, with where they stand.
std::vector<Vec2> bursts(GameFixture& game) {
  std::vector<Vec2> at;
  for (stage::Node* n : game.find("toolCompletemakeup.plist")) {
    // The same particle picture at another z-order is not counted as a burst. The order is that of
    // the search, and the cases below read back() as the newest one.
    if (n->localZOrder() == 100000) at.push_back(n->position());
  }
  return at;
}

// True when the last effect of `name` started since the last look was stopped by its id afterwards.
struct RubLog {
  // How often the effect began since the log was last emptied.
  int starts = 0;
  // Stays false when the effect did not start at all, so a true value also proves a start.
  bool lastStopped = false;
};
// Walks the log in order, remembering the id of the latest start. A new start clears the flag, so
// start 7, stop 7, start 8 gives two starts and lastStopped false. A stop of some other effect is
// passed over because its id differs. The log is empty afterwards.
RubLog rubLog(GameFixture& game, const std::string& name) {
  RubLog log;
  stage::EffectId id = 0;
  for (const auto& call : game.audio().takeCalls()) {
    if (call.op == stage::AudioOp::Effect && call.name == name) {
      ++log.starts;
      id = call.id;
      log.lastStopped = false;
    }
    if (call.op == stage::AudioOp::Stop && id != 0 && call.id == id) log.lastStopped = true;
  }
  return log;
}

// Follows the dust from pickup to handover. The strikes are split 1, 38 and 1, so that the state
// just before the fortieth can be checked as well as the state after it.
TEST_F(Truck, TheSpongeRubsTheDustAwayAndHandsOverToTheHammer) {
  stage::Node* panel = node("TCtoolButton.png");
  EXPECT_EQ(panel->position(), Vec2(92, 403));
  stage::Node* sponge = panelTool("TCtool1.png");
  EXPECT_EQ(sponge->position(), Vec2(119, 396));
  EXPECT_EQ(panelTool("TCtool2.png")->position(), Vec2(-1388, 418));
  EXPECT_FALSE(node("TCdust.png")->isVisible());

  take("TCtool1.png");
  EXPECT_EQ(game.takeEffects(), Sounds{"Tap Button New.mp3"});
  EXPECT_FALSE(sponge->isVisible());
  // The panel's sponge hides and the carried copy takes its place, 60 higher so that it shows
  // above the finger.
  EXPECT_NEAR(handTool("TCtool1.png")->position().x, sponge->position().x, 1e-3);
  EXPECT_NEAR(handTool("TCtool1.png")->position().y, sponge->position().y + 60, 1e-3);
  stage::Node* hand = hint();
  game.advance(0.5);
  EXPECT_TRUE(hand->isVisible());
  // Half a second in, the hint is expected midway along its sweep: (354 + 972) / 2 = 663, give or
  // take 8.
  EXPECT_NEAR(hand->position().x, (354 + 972) / 2.0f, 8);

  // Rubbing far from every point erases but strikes nothing; the first strike takes the hint away.
  move({150, 600});
  EXPECT_TRUE(hand->isVisible());
  rubOver(std::span(kDustPoints).first(1), kSpongeBox);
  EXPECT_FALSE(hand->isVisible());
  // Points 1 to 38 bring the total to 39, one short of completion, so the dust must still be there
  // and no burst may show.
  rubOver(std::span(kDustPoints).subspan(1, 38), kSpongeBox);
  stage::RenderTexture* dust = texture();
  EXPECT_GT(dust->canvas().pixelAt(1000, 300).a, 0) << "an unrubbed edge of the dust";
  EXPECT_TRUE(bursts(game).empty());

  // The fortieth strike leaves four: the rest of the dust goes at once, and the soap stops.
  rubOver(std::span(kDustPoints).subspan(39, 1), kSpongeBox);
  // The first of these is the edge pixel that still had dust a moment ago, so it can be clear only
  // because the whole texture was emptied.
  for (Vec2 p : {Vec2{1000, 300}, Vec2{340, 540}, Vec2{900, 100}, Vec2{623, 346}})
    EXPECT_EQ(dust->canvas().pixelAt(int(p.x), int(p.y)).a, 0) << p.x << ", " << p.y;
  EXPECT_EQ(bursts(game), std::vector<Vec2>{Vec2(623, 346)});
  // The log was last emptied right after the pickup, so this covers the entire rub.
  const RubLog soap = rubLog(game, "soap.mp3");
  EXPECT_EQ(soap.starts, 1);
  EXPECT_TRUE(soap.lastStopped) << "the completion stops the soap by its id";

  // Further rubbing is the sponge's flight home: nothing moves it.
  const Vec2 lastFinger = kDustPoints[39] - kSpongeBox;
  // Subtracting the box offset from a point gives the finger position that lays the sponge on it.
  // The finger is still down here, yet moving it must not pull the sponge back.
  move(lastFinger + Vec2{100, 0});
  game.advance(0.3);
  EXPECT_EQ(handTool("TCtool1.png")->position(), kParkedAt);
  EXPECT_TRUE(sponge->isVisible());
  // Visible but short of full opacity means the sponge is still fading in.
  EXPECT_NE(sponge->opacity(), 255);
  up(lastFinger);
  // Out with the sponge for a second, back in with the hammer for another.
  game.advance(0.5);
  // The panel and its tool travel 1500 to the left, so 750 is half way. The wide margin of 60
  // allows for the exact moment within the ride.
  EXPECT_NEAR(panel->position().x, 92 - 750, 60);
  EXPECT_NEAR(sponge->position().x, 119 - 750, 60);
  EXPECT_EQ(panelTool("TCtool2.png")->position(), Vec2(-1388, 418));
  game.advance(1.5);
  EXPECT_EQ(panel->position(), Vec2(92, 403));
  // 119 - 1500 = -1381 for the sponge going out, and -1388 + 1500 = 112 for the hammer coming in.
  EXPECT_EQ(sponge->position(), Vec2(-1381, 396));
  EXPECT_EQ(panelTool("TCtool2.png")->position(), Vec2(112, 418));
}

TEST_F(Truck, LettingGoOfTheSpongeKeepsTheWorkAndBringsItBack) {
  rubDust(20);
  EXPECT_TRUE(rubLog(game, "soap.mp3").lastStopped);
  stage::Node* sponge = panelTool("TCtool1.png");
  game.advance(0.2);
  // Checked on both sides of the return: still away after 0.2 seconds, back after 0.3.
  EXPECT_FALSE(sponge->isVisible());
  game.advance(0.1);
  EXPECT_TRUE(sponge->isVisible());
  EXPECT_EQ(handTool("TCtool1.png")->position(), kParkedAt);

  // The twenty strikes stand: twenty more finish the dust.
  take("TCtool1.png");
  // Points 20 to 38 make 39 strikes with the earlier twenty. Had letting go reset the count, the
  // single strike that follows could not finish the dust.
  rubOver(std::span(kDustPoints).subspan(20, 19), kSpongeBox);
  EXPECT_TRUE(bursts(game).empty());
  rubOver(std::span(kDustPoints).subspan(39, 1), kSpongeBox);
  EXPECT_EQ(bursts(game).size(), 1u);
}

TEST_F(Truck, TheSoapSoundsAtMostOnceEveryOnePointThreeSeconds) {
  take("TCtool1.png");
  game.audio().takeCalls();
  const double start = game.time();
  // The finger shifts by a unit or so each time, because the sound is tied to movement, and it
  // stays off to the side so that the dust is not finished meanwhile.
  for (int i = 0; i < 180; ++i) move({150.0f + float(i % 9), 650});
  std::vector<double> starts;
  for (const auto& call : game.audio().takeCalls())
    if (call.op == stage::AudioOp::Effect && call.name == "soap.mp3") starts.push_back(call.t - start);
  ASSERT_EQ(starts.size(), 3u);
  // The starts are due near 0.017, 1.317 and 2.617 seconds. A start can slip to the next frame,
  // hence one frame of tolerance.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(starts[i], 1.0 / 60 + 1.3 * i, 1.0 / 60 + 1e-6) << i;
}

struct HammerOrder {
  std::vector<int> targets;  // indexes into the hammer's own order
};

// Truck already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class HammerTaps : public Truck, public ::testing::WithParamInterface<HammerOrder> {};

// Each round takes the hammer, claims one target, lets the stroke play and waits until the hammer
// is home, since it cannot be taken again sooner.
TEST_P(HammerTaps, MendEveryTargetInAnyOrder) {
  finishDust();
  stage::Node* hammer = panelTool("TCtool2.png");
  for (size_t n = 0; n < GetParam().targets.size(); ++n) {
    const int index = GetParam().targets[n];
    stage::Node* target = node(kHammerTargetPictures[index]);
    take("TCtool2.png");
    const Vec2 at = aimHammerAt(target);
    move(at);
    // An opacity of 254 instead of 255 is the sign that a target has been claimed, even though
    // nothing has struck it yet.
    EXPECT_EQ(target->opacity(), 254) << kHammerTargetPictures[index];
    EXPECT_FALSE(hint()->isVisible());
    // Called to throw away the pickup sounds, so the next look holds the blow alone.
    effectKinds(game);
    up(at);
    game.advance(0.5);
    EXPECT_EQ(effectKinds(game), Sounds{"hammer.mp3"});
    if (index > 0) {
      EXPECT_FLOAT_EQ(target->scaleX(), 0.5f) << "a spot halves at the first blow";
    }
    // Together with the half second above this is 0.74 seconds after the lift, when the second
    // blow has shrunk the target to nothing.
    game.advance(0.24);
    EXPECT_FLOAT_EQ(target->scaleX(), 0);
    if (index == 0) {
      // The damaged part 4 takes part 3 with it: two mended parts, two sparkles.
      EXPECT_FLOAT_EQ(node("TCFix3.png")->scaleX(), 0);
      EXPECT_TRUE(node("TCFix31.png")->isVisible());
      EXPECT_TRUE(node("TCFix41.png")->isVisible());
      EXPECT_EQ(effectKinds(game), (Sounds{"PARTICLE1.mp3", "PARTICLE1.mp3", "sparkle", "praise"}));
      // The list must match exactly even when index 0 comes last, as in the reversed order, so
      // bursts from earlier rounds have to be gone by now.
      EXPECT_EQ(bursts(game), (std::vector<Vec2>{{627, 299}, {667, 420}}));
    } else {
      EXPECT_EQ(effectKinds(game), (Sounds{"PARTICLE1.mp3", "sparkle", "praise"}));
      EXPECT_EQ(bursts(game).back(), target->position());
    }
    EXPECT_FALSE(hammer->isVisible());
    game.advance(0.75);
    EXPECT_TRUE(hammer->isVisible());
  }
  // After the eighth the cloth comes in.
  EXPECT_NE(hammer->opacity(), 255);
  game.advance(2);
  EXPECT_EQ(panelTool("TCtool3.png")->position(), Vec2(109, 417));
  EXPECT_EQ(node("TCtoolButton.png")->position(), Vec2(92, 403));
}

// An order has to name all eight targets once, because the cloth is expected right after its last
// round.
INSTANTIATE_TEST_SUITE_P(Orders, HammerTaps,
                         ::testing::Values(HammerOrder{{0, 1, 2, 3, 4, 5, 6, 7}},
                                           HammerOrder{{7, 6, 5, 4, 3, 2, 1, 0}},
                                           HammerOrder{{6, 3, 0, 5, 1, 7, 2, 4}}));

TEST_F(Truck, TheHammerOverTwoTargetsTapsTheFirstInItsOrderAndIsBusyUntilHome) {
  finishDust();
  take("TCtool2.png");
  game.advance(0.5);
  EXPECT_EQ(hint()->position(), node("TCFix4.png")->position()) << "the first still to do";
  stage::Node* spot5 = node("TChammerFix5.png");
  stage::Node* spot6 = node("TChammerFix6.png");
  // Halfway between the two spots, the hammer's box touches both, so the order of the targets
  // decides.
  const Vec2 between = (spot5->position() + spot6->position()) * 0.5f;
  move(between - kHammerBox);
  EXPECT_EQ(spot5->opacity(), 254);
  EXPECT_EQ(spot6->opacity(), 255);
  // Through the stroke the finger holds nothing: sweeping over spot 6 does not tap it.
  move(spot6->position() - kHammerBox);
  up(spot6->position() - kHammerBox);
  game.advance(0.5);
  // Half a second after the lift the stroke is still playing, so touching the hammer's place picks
  // nothing up.
  down(panelTool("TCtool2.png")->position());
  move(spot6->position() - kHammerBox);
  up(spot6->position() - kHammerBox);
  EXPECT_EQ(spot6->opacity(), 255);
  game.advance(1);
  take("TCtool2.png");
  game.advance(0.1);
  // Spot 5 is mended, but the hint goes by the hammer's order, where this part still comes first.
  EXPECT_EQ(hint()->position(), node("TCFix4.png")->position());
}

TEST_F(Truck, TheClothWipesSpotOneFirstThenSpotTwoAndOpensTheWayToTheRepair) {
  finishDust();
  finishHammer();
  stage::Node* spot1 = node("TCFix0.png");
  stage::Node* spot2 = node("TCFix2.png");
  take("TCtool3.png");
  game.advance(0.2);
  EXPECT_EQ(hint()->position(), spot1->position());

  // A box over both spots wipes spot 1.
  const stage::Rect b1 = spot1->boundingBox(), b2 = spot2->boundingBox();
  // The middle of the gap between the facing edges of the two spots, where the cloth's box reaches
  // both.
  const Vec2 overBoth{(b1.maxX() + b2.minX()) / 2, (b1.maxY() + b2.minY()) / 2};
  move(overBoth - kClothBox);
  EXPECT_EQ(spot1->opacity(), 254);
  EXPECT_EQ(spot2->opacity(), 255);
  EXPECT_FALSE(hint()->isVisible());
  stage::Node* cloth = handTool("TCtool3.png");
  up(overBoth - kClothBox);
  // The cloth covers about 101 units in the first second, some 1.7 a frame, so a margin of 2
  // permits one frame of travel.
  EXPECT_NEAR(cloth->position().x, 206, 2) << "at the start of the wipe";
  EXPECT_NEAR(cloth->position().y, 106, 2);
  game.advance(1 - 1.0 / 60);
  EXPECT_NEAR(cloth->position().x, 307, 0.5);
  game.advance(3 - 2.0 / 60);
  // The waits add up to 3.95 seconds and the spot is still whole; the next wait brings them to
  // 3.993, and it is gone. This pins the end of the wipe to within a few frames.
  EXPECT_FLOAT_EQ(spot1->scaleX(), 1);
  game.advance(2.0 / 60 + 0.01);
  EXPECT_FLOAT_EQ(spot1->scaleX(), 0);
  EXPECT_TRUE(node("TCFix11.png")->isVisible());
  EXPECT_EQ(bursts(game).back(), Vec2(307, 124));
  EXPECT_TRUE(rubLog(game, "cotton.mp3").lastStopped);
  game.advance(0.25);
  EXPECT_TRUE(panelTool("TCtool3.png")->isVisible());

  take("TCtool3.png");
  game.advance(0.2);
  EXPECT_EQ(hint()->position(), spot2->position());
  // Lifting the cloth without touching the spot sends it home with the work undone, so wipe can
  // take it afresh.
  up(panelTool("TCtool3.png")->position());
  game.advance(0.3);
  wipe("TCFix2.png");
  EXPECT_TRUE(node("TCFix21.png")->isVisible());
  // The panel leaves for good, and the hint points at the repair spot.
  game.advance(1.1);
  EXPECT_EQ(node("TCtoolButton.png")->position(), Vec2(-1408, 403));
  EXPECT_EQ(hint()->position(), Vec2(522, 146));
  EXPECT_TRUE(hint()->isVisible());
}

// A tool still waiting off screen for its turn, touched where it waits (outside the window) and carried
// onto what it would work on.
struct StrayTake {
  const char* name;
  // Also the number of the next step to play, as doStep counts from 0. Four means the repair is
  // open and its first tool is at work.
  int stepsDone;  // of the sponge, hammer, cloth and the repair's opening
  const char* tool;
  // The carried copy's picture, which for the polish differs from the one on the panel.
  const char* inHand;
  const char* onto;
  // Offset from the finger to the area the tool works on.
  Vec2 box;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const StrayTake& row, std::ostream* out) { *out << row.name; }

class WaitingTools : public Truck, public ::testing::WithParamInterface<StrayTake> {
 protected:
  // Steps must be played in rising order, as each starts from the state the previous one leaves.
  void doStep(int step) {
    switch (step) {
      case 0:
        finishDust();
        break;
      case 1:
        finishHammer();
        break;
      case 2:
        finishCloth();
        break;
      default:
        openRepair();
        break;
    }
  }
};

TEST_P(WaitingTools, CannotBeTakenBeforeTheirTurnAndTheStepsPlayOn) {
  const StrayTake& row = GetParam();
  for (int step = 0; step < row.stepsDone; ++step) doStep(step);
  game.takeEffects();
  const Vec2 waiting = panelTool(row.tool)->position();
  // Guards the premise: if the tool stood inside the window, the touch below would prove nothing
  // about waiting tools.
  ASSERT_LT(game.layerToWindow(waiting).x, 0) << "it waits outside the window";
  const Vec2 at = node(row.onto)->position() - row.box;
  down(waiting);
  move(at);
  move(at + Vec2{4, 4});
  up(at);
  EXPECT_EQ(game.takeEffects(), Sounds{}) << "nothing is taken";
  EXPECT_EQ(handTool(row.inHand)->position(), kParkedAt);
  // Long enough for a stroke begun by mistake to run its course and show on the target.
  game.advance(kWipeStroke);
  EXPECT_EQ(node(row.onto)->opacity(), 255) << row.onto << " is still to do";
  EXPECT_FLOAT_EQ(node(row.onto)->scaleX(), 1);

  // In the polish row the cleaning is already over, so its follow-up is the end of the repair's
  // first phase, and the loop below does not apply.
  if (row.stepsDone == 4) {
    finishPhase1();
    EXPECT_EQ(panelTool(row.tool)->position(), Vec2(329, 344)) << "its turn comes";
    return;
  }
  // Plays what is left of the cleaning: with one step done, the hammer and then the cloth. It
  // stops before step 3, since opening the repair would take away the hint checked next.
  for (int step = row.stepsDone; step < 3; ++step) doStep(step);
  EXPECT_EQ(hint()->position(), Vec2(522, 146)) << "the way to the repair opens";
  EXPECT_TRUE(hint()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Strays, WaitingTools,
                         ::testing::Values(StrayTake{"HammerWhileTheSpongeWorks", 0, "TCtool2.png",
                                                     "TCtool2.png", "TCFix4.png", kHammerBox},
                                           StrayTake{"ClothWhileTheSpongeWorks", 0, "TCtool3.png",
                                                     "TCtool3.png", "TCFix0.png", kClothBox},
                                           StrayTake{"ClothWhileTheHammerWorks", 1, "TCtool3.png",
                                                     "TCtool3.png", "TCFix2.png", kClothBox},
                                           StrayTake{"PolishWhileTheScraperWorks", 4, "TCPtool2.png",
                                                     "TCPtool21.png", "TCPscrech5.png", kRepairBox}),
                         [](const ::testing::TestParamInfo<StrayTake>& info) {
                           return stage::testing::testNameOf(info.param.name);
                         });

TEST_F(Truck, OnlyATapInsideTheRepairSpotOpensTheRepair) {
  tap({535, 160});  // before the cloth is done, the spot is nothing
  finishDust();
  finishHammer();
  tap({535, 160});
  finishCloth();
  EXPECT_EQ(game.find("TCPpopup.png").size(), 0u);
  struct Row {
    Vec2 at;
    bool opens;
  };
  // The misses lie just past the left, top and right edges, the third also below the spot; the hit
  // is 50 right of and 50 above (535, 160). It has to come last, because the popup stays open and
  // would spoil the count for a later miss.
  constexpr Row kRows[] = {
      {{484.5f, 160}, false}, {{535, 210.5f}, false}, {{585.5f, 109}, false}, {{585, 210}, true}};
  for (const Row& row : kRows) {
    game.takeEffects();
    tap(row.at);
    EXPECT_EQ(game.find("TCPpopup.png").size(), row.opens ? 1u : 0u) << row.at.x << ", " << row.at.y;
    EXPECT_EQ(game.takeEffects(), row.opens ? Sounds{"Tap Button New.mp3"} : Sounds{});
  }
  EXPECT_FALSE(hint()->isVisible());
  // The picture is a child of the popup, so the checks on parent, order and class are made one
  // level up.
  stage::Node* repair = node("TCPpopup.png")->parent();
  EXPECT_EQ(repair->parent(), game.layer());
  EXPECT_EQ(repair->localZOrder(), 10);
  EXPECT_EQ(repair->tag(), 1010);
  EXPECT_EQ(gameClassOf(*repair), "TruckPopup");
  // The spot has gone: another tap opens nothing more.
  tap({535, 160});
  EXPECT_EQ(game.find("TCPpopup.png").size(), 1u);
}

}  // namespace
}  // namespace game::testing
