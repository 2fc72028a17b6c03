/*
 * Runs particle emitters on a headless stage and checks how many particles live, where and in
 * which colour they are drawn, and when an emitter finishes. Most tests describe an emitter as a
 * ParticlePlist, write it into the temporary asset folder, create the emitter by file name and add
 * it to the layer. They then move the stage's clock on and read counters or window pixels. The
 * plist has to be on disk before the emitter is created, and the emitter has to be in the layer
 * before time passes.
 */
#include "engine/scene/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/particle_plist.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::ParticlePlist;

// Green is the texture file, red the embedded texture and blue the backdrop, so a pixel's colour
// tells which picture was drawn.
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// What the window reads where nothing was drawn.
constexpr Color4B kBlack{0, 0, 0, 255};

// A headless stage whose assets are a green 8 x 8 "particle.png", a blue "blue.png" and the plists a
// test writes.
class ParticleEmitterTest : public ::testing::Test {
 protected:
  ParticleEmitterTest() {
    assets_.addPicture("particle.png", 8, 8, kGreen);
    assets_.addPicture("blue.png", 64, 64, kBlue);
  }

  // Writes the plist as `name` and adds an emitter of it to the layer at `at`.
  RefPtr<ParticleEmitter> add(const ParticlePlist& plist, Vec2 at, const std::string& name = "test.plist") {
    // The file must exist before create() looks for it. Looping tests write the same name again
    // with other contents, so they depend on create() taking the file as it stands now.
    plist.write(assets_.dir() + "/" + name);
    auto emitter = ParticleEmitter::create(name);
    emitter->setPosition(at);
    stage_.layer().addChild(emitter);
    return emitter;
  }

  // Declared before stage_, whose initialiser asks for its folder. Destruction runs in reverse, so
  // the stage goes before its assets.
  testing::TempAssets assets_;
  testing::HeadlessStage stage_{Size{1024, 768}, assets_.dir()};
};

// An emitter's numbers and what it should report after `seconds`. A duration of -1 means it emits
// without end.
struct CountCase {
  int maxParticles;
  double lifespan;
  double duration;
  bool integers;  // numbers written as <integer> rather than <real>
  double seconds;
  size_t count;
  bool active;
};

class ParticleCounts : public ParticleEmitterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCounts, EmitMaxOverLifespanPerSecondUpToTheMaximum) {
  const CountCase& c = GetParam();
  ParticlePlist plist;
  if (c.integers) {
    // The casts drop fractions, so rows with `integers` set use whole numbers. The variance
    // element holds no number and must leave the lifespan as given.
    plist.integer("maxParticles", c.maxParticles)
        .integer("particleLifespan", int64_t(c.lifespan))
        .integer("duration", int64_t(c.duration))
        .emptyInteger("particleLifespanVariance");
  } else {
    plist.real("maxParticles", c.maxParticles)
        .real("particleLifespan", c.lifespan)
        .real("duration", c.duration);
  }
  auto emitter = add(plist, {300, 200});
  stage_.advance(c.seconds);
  EXPECT_EQ(emitter->particleCount(), c.count);
  EXPECT_EQ(emitter->isActive(), c.active);
}

// The rate is maxParticles / lifespan: 30 over 3 s gives 10 a second, hence 10 after 1 s. With a
// lifespan of 1 and a duration of 0.25, 60 a second gives 15; the last of them are born at about
// 0.25 s and gone by 1.25 s.
INSTANTIATE_TEST_SUITE_P(
    Frames, ParticleCounts,
    ::testing::Values(CountCase{60, 1, -1, false, 0.5, 30, true},      // one a frame
                      CountCase{60, 1, -1, false, 1, 60, true},        // full
                      CountCase{60, 1, -1, false, 3, 60, true},        // the dead are replaced
                      CountCase{10, 2, -1, false, 1, 5, true},         // five a second
                      CountCase{60, 1, 0.25, false, 0.25, 15, false},  // stops at its duration
                      CountCase{60, 1, 0.25, false, 1, 15, false},     // the emitted live on
                      CountCase{60, 1, 0.25, false, 1.25, 0, false},   // ... for their lifespan
                      CountCase{30, 3, 2, true, 1, 10, true},          // <integer> elements
                      CountCase{30, 3, -1, true, 20, 30, true}));      // <integer>-1</integer>: for ever

// Each emitter's file says the opposite of what the code sets. After 2 s the endless one is full
// at 60, while the brief one stopped at 0.5 s and lost its last particles by 1.5 s.
TEST_F(ParticleEmitterTest, DurationSetInCodeOverridesTheFile) {
  auto forever = add(ParticlePlist().real("duration", 0.5), {300, 200}, "short.plist");
  forever->setDuration(-1);
  auto brief = add(ParticlePlist(), {600, 200}, "endless.plist");
  brief->setDuration(0.5f);
  stage_.advance(2);
  EXPECT_TRUE(forever->isActive());
  EXPECT_EQ(forever->particleCount(), 60u);
  EXPECT_FALSE(brief->isActive());
  EXPECT_EQ(brief->particleCount(), 0u);
}

// 60 a second gives 30 by the stop at 0.5 s. At 0.75 s the oldest is still younger than its one
// second, so 30 remain; at 1.75 s none do.
TEST_F(ParticleEmitterTest, StoppedEmitterLetsItsParticlesRunOut) {
  auto emitter = add(ParticlePlist(), {300, 200});
  stage_.advance(0.5);
  emitter->stopSystem();
  EXPECT_FALSE(emitter->isActive());
  stage_.advance(0.25);
  EXPECT_EQ(emitter->particleCount(), 30u);
  stage_.advance(1);
  EXPECT_EQ(emitter->particleCount(), 0u);
}

// Emission ends at 0.1 s and the last particle dies at about 0.6 s. The checks at 0.5 s and 0.7 s
// lie on either side of that, so removal has to wait for the particles and not just for the
// duration.
TEST_F(ParticleEmitterTest, FinishedEmitterRemovesItselfOnlyWhenAsked) {
  for (const bool autoRemove : {true, false}) {
    SCOPED_TRACE(autoRemove ? "auto remove" : "stays");
    auto emitter = add(ParticlePlist().real("duration", 0.1).real("particleLifespan", 0.5), {300, 200});
    emitter->setAutoRemoveOnFinish(autoRemove);
    stage_.advance(0.5);
    EXPECT_EQ(emitter->parent(), &stage_.layer()) << "particles still alive";
    stage_.advance(0.2);
    EXPECT_EQ(emitter->parent() != nullptr, !autoRemove);
    EXPECT_EQ(emitter->particleCount(), 0u);
    // Clears the layer for the next round. The RefPtr kept the emitter alive for the checks above
    // even when it had already left the layer.
    emitter->removeFromParent();
  }
}

TEST_F(ParticleEmitterTest, MissingOrCorruptFileGivesAnEmitterThatEmitsNothing) {
  // The temporary stream closes at the end of this statement, so the truncated file is complete on
  // disk before it is loaded.
  std::ofstream(assets_.dir() + "/corrupt.plist") << "<plist><dict><key>maxParticles</key>";
  for (const char* name : {"absent.plist", "corrupt.plist"}) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    auto emitter = ParticleEmitter::create(name);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find(name), std::string::npos) << warnings;
    // Bursts come again and again from the same file: it is named once.
    ::testing::internal::CaptureStderr();
    ParticleEmitter::create(name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(emitter->descriptionName(), name);
    emitter->setPosition(300, 200);
    stage_.layer().addChild(emitter);
    stage_.advance(1);
    EXPECT_EQ(emitter->particleCount(), 0u);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_EQ(stage_.pixel(300, 200), kBlack);
    // The emitter is already inactive and empty, so removal has to follow on the next frame even
    // though it was asked for late.
    emitter->setAutoRemoveOnFinish(true);
    stage_.advanceFrames(1);
    EXPECT_EQ(emitter->parent(), nullptr);
  }
}

// Red can only come from the embedded picture, since the texture file is green. The first blend
// pair lets red replace the blue behind it; the second adds the two: (255, 0, 0) + (0, 0, 255) =
// (255, 0, 255).
TEST_F(ParticleEmitterTest, EmbeddedGzipTextureIsDrawnWithTheDescribedBlend) {
  assets_.addPicture("red.png", 8, 8, kRed);
  const std::vector<uint8_t> red = testing::readFile(assets_.dir() + "/red.png");
  struct Case {
    int source, destination;
    Color4B seen;  // over blue
  };
  constexpr Case kCases[] = {{1, 0x303, kRed}, {0x302, 1, Color4B(255, 0, 255, 255)}};
  // Added before the emitters so that it lies beneath them.
  auto background = Sprite::create("blue.png");
  background->setPosition(300, 200);
  stage_.layer().addChild(background);
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.source << ", " << c.destination);
    ParticlePlist plist;
    plist.embed(red).integer("blendFuncSource", c.source).integer("blendFuncDestination", c.destination);
    auto emitter = add(plist, {300, 200});
    stage_.advanceFrames(1);
    EXPECT_EQ(stage_.pixel(300, 200), c.seen);
    // Otherwise the next case would blend over this one's red as well as the blue.
    emitter->removeFromParent();
  }
}

// 120 particles over 2 s make one a frame, and none dies within the 60 frames. The carrier moves
// 10 units a frame, so particles are left at x 110, 120, ... 700. Had they followed their parent,
// they would all sit at 700. The dark points are the gaps halfway between neighbours (105, 405)
// and spots beyond both ends.
TEST_F(ParticleEmitterTest, LiveParticlesStayInTheWorldSoAMovingParentLeavesATrail) {
  auto carrier = Node::create();
  carrier->setPosition(100, 384);
  stage_.layer().addChild(carrier);
  ParticlePlist plist;
  plist.integer("maxParticles", 120).real("particleLifespan", 2);
  plist.write(assets_.dir() + "/trail.plist");
  auto emitter = ParticleEmitter::create("trail.plist");
  carrier->addChild(emitter);
  for (int frame = 1; frame <= 60; ++frame) {
    // Moved before the frame runs, so the first particle is born at 110 and not at 100.
    carrier->setPosition(100 + 10.0f * float(frame), 384);
    stage_.advanceFrames(1);
  }
  for (const int x : {110, 400, 700}) EXPECT_EQ(stage_.pixel(x, 384), kGreen) << "x " << x;
  for (const int x : {105, 405, 90, 710}) EXPECT_EQ(stage_.pixel(x, 384), kBlack) << "x " << x;
}

struct TransformCase {
  float rotation;
  float scale;
  std::vector<Vec2> lit;   // offsets from the emitter that particles cover
  std::vector<Vec2> dark;  // offsets they leave alone
};

class ParticleTransform : public ParticleEmitterTest, public ::testing::WithParamInterface<TransformCase> {};

// Rotating by 90 turns the stream from right to down, y pointing up. Scale 2 doubles the reach,
// which lights (90, 0), and the particle size, which lights (20, 5), a point just outside the
// stream at scale 1.
TEST_P(ParticleTransform, EmitterRotationAndScaleShapeOffsetsAndSizes) {
  const TransformCase& c = GetParam();
  const Vec2 at{300, 300};
  auto emitter = add(ParticlePlist().real("speed", 100).real("angle", 0).real("particleLifespan", 2), at);
  emitter->setRotation(c.rotation);
  emitter->setScale(c.scale);
  stage_.advance(0.5);
  for (const Vec2 offset : c.lit) {
    EXPECT_EQ(stage_.pixel(int(at.x + offset.x), int(at.y + offset.y)), kGreen)
        << offset.x << ", " << offset.y;
  }
  for (const Vec2 offset : c.dark) {
    EXPECT_EQ(stage_.pixel(int(at.x + offset.x), int(at.y + offset.y)), kBlack)
        << offset.x << ", " << offset.y;
  }
}

// Particles fly right at 100 units a second: after 0.5 s they cover 0 to 48 units from the source.
INSTANTIATE_TEST_SUITE_P(Emitter, ParticleTransform,
                         ::testing::Values(TransformCase{0, 1, {{40, 0}}, {{0, -40}, {90, 0}, {20, 5}}},
                                           TransformCase{90, 1, {{0, -40}}, {{40, 0}, {0, 40}}},  // clockwise
                                           TransformCase{0, 2, {{90, 0}, {20, 5}}, {{0, -40}, {-20, 0}}}));

struct MotionCase {
  const char* what;
  // A plain function pointer: the lambdas below convert to it because they capture nothing.
  void (*describe)(ParticlePlist&);
  std::vector<Vec2> lit;   // offsets from the emitter that particles cover after 0.5 s
  std::vector<Vec2> dark;  // offsets they leave alone
};

class ParticleMotion : public ParticleEmitterTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ParticleMotion, ParticlesMoveAsTheirModeSays) {
  const MotionCase& c = GetParam();
  ParticlePlist plist;
  plist.real("particleLifespan", 2);
  c.describe(plist);
  const Vec2 at{500, 400};
  add(plist, at);
  stage_.advance(0.5);
  for (const Vec2 offset : c.lit) {
    EXPECT_EQ(stage_.pixel(int(at.x + offset.x), int(at.y + offset.y)), kGreen)
        << offset.x << ", " << offset.y;
  }
  for (const Vec2 offset : c.dark) {
    EXPECT_EQ(stage_.pixel(int(at.x + offset.x), int(at.y + offset.y)), kBlack)
        << offset.x << ", " << offset.y;
  }
}

// For gravity, half of 200 x 0.5 s squared is the 25 units of fall. In radius mode a particle sits
// at the source minus radius times (cos, sin) of its angle: radius 50 gives (-50, 0) at 0 degrees
// and (0, -50) at 90.
INSTANTIATE_TEST_SUITE_P(
    Modes, ParticleMotion,
    ::testing::Values(
        // Falling from rest: the oldest particle has dropped about 25 units.
        MotionCase{
            "gravity", [](ParticlePlist& p) { p.real("gravityy", -200); }, {{0, -15}, {0, 0}}, {{0, 15}}},
        // Fixed radius, no spin: angle 0 puts particles on the far side of the source.
        MotionCase{"radius",
                   [](ParticlePlist& p) {
                     // Equal radii keep the particle at one distance for its whole life.
                     p.integer("emitterType", 1).real("maxRadius", 50).real("minRadius", 50).real("angle", 0);
                   },
                   {{-50, 0}},
                   {{0, 0}, {50, 0}, {0, -50}}},
        MotionCase{
            "radius at 90 degrees",
            [](ParticlePlist& p) {
              p.integer("emitterType", 1).real("maxRadius", 50).real("minRadius", 50).real("angle", 90);
            },
            {{0, -50}},
            {{0, 0}, {-50, 0}, {0, 50}}}),
    [](const ::testing::TestParamInfo<MotionCase>& info) {
      // gtest allows no spaces in parameter names, so "radius at 90 degrees" becomes
      // "radius_at_90_degrees".
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// At 0.8 of a one-second life, shrinking from 30 to 2 leaves 30 - 28 x 0.8 = 7.6, which reaches
// 3.8 from the centre. A kept size of 30 reaches 15, so the pixel 10 units out tells the two
// apart.
TEST_F(ParticleEmitterTest, FinishSizeMinusOneKeepsTheStartSize) {
  struct Case {
    double finishSize;
    bool edgeLit;  // 10 units from the centre after 0.8 s
  };
  constexpr Case kCases[] = {{-1, true}, {2, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.finishSize);
    ParticlePlist plist;
    // A duration of one frame emits a single particle, so no younger, larger one can cover the
    // pixels.
    plist.real("startParticleSize", 30).real("finishParticleSize", c.finishSize).real("duration", 1.0 / 60);
    auto emitter = add(plist, {300, 200});
    stage_.advance(0.8);
    ASSERT_EQ(emitter->particleCount(), 1u);
    EXPECT_EQ(stage_.pixel(310, 200) == kGreen, c.edgeLit);
    EXPECT_EQ(stage_.pixel(300, 200), kGreen);
    emitter->removeFromParent();
  }
}

TEST_F(ParticleEmitterTest, ParticlesNeverDrawFromTheGamesRandomSource) {
  bool gameRandomUsed = false;
  // The lambda writes to a local variable, so it may be called only while this test runs.
  setRandomSource([&] {
    gameRandomUsed = true;
    return 0u;
  });
  ParticlePlist plist;
  plist.real("angleVariance", 180)
      .real("speed", 50)
      .real("speedVariance", 20)
      .real("particleLifespanVariance", 0.5);
  plist.real("startParticleSizeVariance", 4)
      .real("sourcePositionVariancex", 10)
      .real("startColorVarianceRed", 1);
  auto emitter = add(plist, {300, 200});
  stage_.advance(1);
  stage_.pixel(300, 200);
  // Without particles the flag would stay false and prove nothing.
  EXPECT_GT(emitter->particleCount(), 0u);
  EXPECT_FALSE(gameRandomUsed);
  stage_.host().setRandomSeed(1);
}

// Several sparkles fired together must not look alike, and firing them leaves the game's draws alone.
TEST_F(ParticleEmitterTest, EmittersMadeInOneFrameDrawTheirOwnParticles) {
  // Records the first three draws of seed 7, then seeds again. One draw taken by an emitter would
  // shift the sequence and fail the last comparison.
  stage_.host().setRandomSeed(7);
  const std::vector<uint32_t> gameDraws{random32(), random32(), random32()};
  stage_.host().setRandomSeed(7);
  ParticlePlist plist;
  plist.real("angleVariance", 180).real("speed", 60).real("speedVariance", 30);
  const Vec2 sources[] = {{300, 300}, {700, 300}};
  for (const Vec2 at : sources) add(plist, at);
  stage_.advance(0.5);
  const Canvas& frame = stage_.host().drawFrame();
  std::vector<bool> lit[2];
  for (int i = 0; i < 2; ++i) {
    // Samples a 41 x 41 grid round each source in the same order, so equal patterns would give
    // equal vectors. The fastest particles, at 90 units a second, get 45 units away and stay
    // within the 60 sampled.
    for (int dy = -60; dy <= 60; dy += 3) {
      for (int dx = -60; dx <= 60; dx += 3)
        lit[i].push_back(frame.pixelAt(int(sources[i].x) + dx, int(sources[i].y) + dy) == kGreen);
    }
  }
  EXPECT_NE(lit[0], lit[1]);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::vector<uint32_t>{random32(), random32(), random32()}), gameDraws);
  stage_.host().setRandomSeed(1);
}

}  // namespace
}  // namespace stage
