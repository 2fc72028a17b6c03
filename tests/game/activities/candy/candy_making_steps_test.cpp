/*
 * Plays the kitchen up to a chosen stage and checks when the answers come, from the scene's nodes
 * and the log of audio calls. Most cases share one pattern: do the child's step, run to the frame
 * before the expected time, look, run one more frame and look again. The later tests follow the
 * looping pour sounds by id, the last strikes of the wipe, and the way the towel, the fridge and
 * the candy move at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/helpers.h"
#include "tests/game/activities/candy/kitchen_walk.h"

// The kitchen's steps as the child sees and hears them: when each one answers, the sounds that loop
// while something pours, the wipe's checkpoints and the finished candy.
namespace game::testing {
namespace {

using stage::AudioCall;
using stage::AudioOp;
using stage::Vec2;

// The last effect of that name has been stopped by its own id.
bool stopped(Kitchen& kitchen, const std::string& name) {
  const auto& calls = kitchen.sounds();
  // Searches from the back, because the same sound can start several times: pour.mp3 plays once
  // for each of three colours, and an earlier pour's stop must not count for the latest one.
  const auto started = std::find_if(calls.rbegin(), calls.rend(), [&](const AudioCall& c) {
    return c.op == AudioOp::Effect && c.name == name;
  });
  // A sound that never started does not count as stopped, so a case cannot pass just because
  // nothing was played.
  if (started == calls.rend()) return false;
  return std::any_of(calls.begin(), calls.end(),
                     [&](const AudioCall& c) { return c.op == AudioOp::Stop && c.id == started->id; });
}

int timesPlayed(Kitchen& kitchen, const std::string& name) {
  return int(std::count_if(kitchen.sounds().begin(), kitchen.sounds().end(),
                           [&](const AudioCall& c) { return c.op == AudioOp::Effect && c.name == name; }));
}

// True when all five bottles stand exactly on their places; one still on its way makes it false.
bool bottlesHome(Kitchen& kitchen) {
  constexpr Vec2 kHomes[] = {{124, 304}, {224, 303}, {313, 304}, {173, 211}, {274, 211}};
  for (int n = 1; n <= 5; ++n) {
    if (kitchen.tool(Kitchen::bottle(n))->position() != kHomes[n - 1]) return false;
  }
  return true;
}

// One thing to see or hear and the moment it is due. `shows` must be false one frame before that
// moment and true on it, so it has to test something that changes right then.
struct TimingCase {
  const char* name;
  Stage from;    // the child's step at this stage starts the clock (a tap, or a drop)
  double after;  // seconds until it shows
  std::function<bool(Kitchen&)> shows;
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name and not the raw
// bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class StepTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(StepTiming, ShowsNotAFrameBeforeItsTime) {
  const TimingCase& c = GetParam();
  Kitchen kitchen;
  kitchen.playTo(c.from);
  // Gives the game time of the tap or drop. That can lie before the current time, as the step
  // itself may run a few frames; a negative value means the drop failed.
  const double at = kitchen.act();
  ASSERT_GE(at, 0) << "the tool was not dropped";
  // The frame that crosses the time shows it; the one before does not.
  const int crossing = int(std::ceil(c.after / kFrame - 1e-6));
  const int passed = int(std::lround((kitchen.game.time() - at) / kFrame));
  // Stops one frame short. With the crossing at frame 78 and 2 frames already used by the step, it
  // runs 75, and the single frame below is the 78th.
  kitchen.game.frames(crossing - 1 - passed);
  EXPECT_FALSE(c.shows(kitchen)) << "a frame early";
  kitchen.game.frames(1);
  EXPECT_TRUE(c.shows(kitchen)) << "at " << c.after << " s";
}

bool hintShown(Kitchen& k) { return k.hintShown(); }

// A stage may appear in several cases, since each case builds its own Kitchen and plays it from
// the start. The last argument turns the case names into test names, which must be unique.
INSTANTIATE_TEST_SUITE_P(
    States, StepTiming,
    ::testing::Values(
        TimingCase{"JugHint", Stage::Knob, 1.3, hintShown},
        TimingCase{"JugHome", Stage::Knob, 1.3,
                   [](Kitchen& k) { return k.tool("CMjug.png")->position() == Vec2(204, 260); }},
        TimingCase{"WaterStops", Stage::Jug, 3.5, [](Kitchen& k) { return stopped(k, "pour_water.mp3"); }},
        TimingCase{"SugarHint", Stage::Jug, 5.8, hintShown},
        TimingCase{"SecondSugarDrop", Stage::Sugar, 1.2,
                   [](Kitchen& k) { return timesPlayed(k, "drop.mp3") == 2; }},
        TimingCase{"HeapHalf", Stage::Sugar, 1.2,
                   [](Kitchen& k) { return k.game.findOne("CMsugerPan.png")->scaleX() == 0.5f; }},
        TimingCase{"HeapFull", Stage::Sugar, 2.4,
                   [](Kitchen& k) { return k.game.findOne("CMsugerPan.png")->scaleX() == 1; }},
        TimingCase{"BottlesHome", Stage::Sugar, 4.7, bottlesHome},
        TimingCase{"ColourStops", Stage::Colour1, 4, [](Kitchen& k) { return stopped(k, "pour.mp3"); }},
        TimingCase{"SpotGrown", Stage::Colour1, 4,
                   [](Kitchen& k) { return k.game.find("CMcolo1.png").front()->scaleX() == 1; }},
        TimingCase{"BottlesAnswer", Stage::Colour1, 4.3,
                   [](Kitchen& k) { return k.tool(Kitchen::bottle(2))->opacity() == 255; }},
        TimingCase{"Stirred", Stage::Spoon, 3,
                   [](Kitchen& k) { return k.game.findOne("CMspoonUse1.png")->opacity() == 0; }},
        TimingCase{"KnobHint", Stage::Spoon, 5, hintShown},
        // The pours take 6.903 s: three tilts of 0.3 s, pours of 1 s and 0.001 s to stand up again.
        TimingCase{"FridgeHint", Stage::Pan, 8.403, hintShown},
        TimingCase{"ProgressShows", Stage::Door, 0.5,
                   [](Kitchen& k) { return k.game.findOne("FSPBFrame0.png")->isVisible(); }},
        TimingCase{"Cooled", Stage::Door, 6,
                   [](Kitchen& k) { return !k.game.findOne("FSPBFrame0.png")->isVisible(); }},
        TimingCase{"FrostBaked", Stage::Door, 7,
                   [](Kitchen& k) { return !k.game.findOne("CMfridgeIce.png")->isVisible(); }},
        TimingCase{"TowelHint", Stage::Door, 8.3, hintShown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CandyMakingSounds, EachPourLoopsUntilItsOwnIdIsStoppedAndNothingLoopsAtTheEnd) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Done);
  const auto& calls = kitchen.sounds();
  std::vector<std::string> loops;
  for (const AudioCall& start : calls) {
    // Skips sounds that play once, as they end by themselves and need no stop.
    if (start.op != AudioOp::Effect || !start.loop) continue;
    loops.push_back(start.name);
    const auto stop = std::find_if(calls.begin(), calls.end(), [&](const AudioCall& c) {
      return c.op == AudioOp::Stop && c.id == start.id;
    });
    // Must end the test when no stop was found, because the next line reads through the iterator.
    ASSERT_NE(stop, calls.end()) << start.name << " still loops";
    EXPECT_NEAR(stop->t - start.t, start.name == "pour_water.mp3" ? 3.5 : 4, 1e-6) << start.name;
  }
  // The log is in playing order: the water first, then one pour for each of the three colours.
  const std::vector<std::string> expected = {"pour_water.mp3", "pour.mp3", "pour.mp3", "pour.mp3"};
  EXPECT_EQ(loops, expected);
  EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const AudioCall& c) {
    return c.op == AudioOp::StopAll;
  })) << "each pour is stopped by its own id";
}

TEST(CandyMakingWipe, TheDoubledCheckpointNeedsTwoMovesAndTheSecondCompletes) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Towel);
  // The brush over each checkpoint in turn strikes it; the doubled point comes after these.
  constexpr size_t kOthers = 22;
  // Leaves the towel in hand, so the moves below continue the same stroke without a new press.
  kitchen.rub(kOthers, false);
  const Vec2 doubled = kFrostCheckpoints[23];
  ASSERT_EQ(doubled, kFrostCheckpoints[24]);
  kitchen.effects();
  // The towel is carried at an offset from the finger. Taking the offset away puts the towel
  // itself on the checkpoint, which the position check below confirms.
  kitchen.move(doubled - kPickLift);
  EXPECT_TRUE(std::ranges::count(kitchen.effects(), std::string("PARTICLE1.mp3")) == 0)
      << "one of the two is left";
  EXPECT_PRED2(closeTo, kitchen.copy("CMtowel.png")->position(), doubled);

  // The same spot again: 22 strikes came from the rub and one from the move before, so this is the
  // 24th. A move that covers no distance still strikes.
  kitchen.move(doubled - kPickLift);
  EXPECT_EQ(std::ranges::count(kitchen.effects(), std::string("PARTICLE1.mp3")), 1)
      << "the 24th strike completes";
  // If the towel were still held, its copy would follow the finger 40 to the right.
  kitchen.move(doubled - kPickLift + Vec2{40, 0});
  EXPECT_FALSE(closeTo(kitchen.copy("CMtowel.png")->position(), doubled + Vec2{40, 0}))
      << "the towel has been let go";
}

TEST(CandyMakingFinish, TheTowelLeavesThenTheFridgeAndTheFinishedCandyArrives) {
  Kitchen kitchen;
  kitchen.playTo(Stage::Towel);
  const Vec2 towelHome = kitchen.tool("CMtowel.png")->position();
  kitchen.rub(std::size(kFrostCheckpoints) - 2, false);
  // Read just before the release; the times below count from here.
  const double done = kitchen.game.time();
  kitchen.up(kFrostCheckpoints[23] - kPickLift);
  // Advances to a time counted from `done`, not by a step, so the waits do not add up errors. The
  // calls must go forward in time.
  auto at = [&](double t) { kitchen.game.advance(done + t - kitchen.game.time()); };
  stage::Node* towel = kitchen.tool("CMtowel.png");
  stage::Node* candy = kitchen.game.findOne("CMfinalCandy.png");
  stage::Node* fridge = kitchen.game.findOne("CMfridge.png");

  at(0.3);
  EXPECT_EQ(kitchen.copy("CMtowel.png")->position(), kParked);
  EXPECT_TRUE(towel->isVisible());
  // Looks solid but is one short of 255, the opacity that the BottlesAnswer case waits for. The
  // tap below shows that the towel does not answer in this state.
  EXPECT_EQ(towel->opacity(), 254);
  kitchen.effects();
  kitchen.tap(towel->position());
  EXPECT_TRUE(kitchen.effects().empty()) << "the towel that comes back cannot be picked";

  at(1.3);
  EXPECT_EQ(towel->position(), towelHome - Vec2(1500, 0));
  // The moves come one after another: the towel is already 1500 to the left while the fridge has
  // not started.
  EXPECT_EQ(fridge->position(), Vec2(783, 319));
  at(2.3);
  // The fridge has gone 1500 to the right, from 783 to 2283. The candy waits 1500 to the right of
  // its place and needs until 4.3 s to reach 467.
  EXPECT_EQ(fridge->position(), Vec2(2283, 319));
  EXPECT_EQ(candy->position(), Vec2(1967, 308));
  at(4.3);
  EXPECT_EQ(candy->position(), Vec2(467, 308));
  EXPECT_EQ(kitchen.game.findOne("uiNext.png")->scaleX(), 0);
  at(5.3);
  EXPECT_GT(kitchen.game.findOne("uiNext.png")->scaleX(), 0);
  EXPECT_EQ(timesPlayed(kitchen, "cheer 2.mp3"), 1);
  ASSERT_EQ(kitchen.game.find("fallingstar.plist").size(), 1u);
  // Compares world positions, since a node's own position is relative to its parent.
  EXPECT_EQ(tools::worldPosition(*kitchen.game.findOne("fallingstar.plist")), Vec2(512, 384));
}

}  // namespace
}  // namespace game::testing
