// One fast swipe in each rubbing step of the game: a touch move of 400 units (400 erasing stamps and the
// checkpoint test), as the step's very first move and as a later one, beside the plain pixman path
// drawing the same stamps (picture, scale, places, rotations) into a copy of the same texture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/scripted_moment.h"
#include "bench/support/smoke_run.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/plain_compositor.h"
#include "engine/scene/render_texture.h"
#include "tests/support/render_samples.h"
#include "tools/common/headless_game_session.h"
#include "tools/common/scene_inspector.h"
#include "tools/common/script_player.h"

namespace {

using stage::Vec2;
using Clock = std::chrono::steady_clock;

constexpr float kSwipe = 400;

// A rubbing step: the way to it, where the finger takes the tool (window units), the first move's way
// across the surface, and what the tool stamps (a picture at a scale, offset from the finger's path).
struct Rubbing {
  const char* name;
  bench::ScriptedWay way;
  Vec2 takeAt;
  Vec2 firstMove;
  const char* stamp;
  float scale;
  Vec2 offset;
};

// The face's mask: the hand taken and carried over each place it must pass.
#define FACE_SPA BENCH_LEVEL(272, 484) "; wait 3"
#define MASKED                                                                       \
  FACE_SPA                                                                           \
  "; down 832.8 600; wait 0.3;"                                                      \
  "move 429.8 276; wait 0.02; move 477.8 312; wait 0.02; move 555.8 325; wait 0.02;" \
  "move 627.8 298; wait 0.02; move 667.8 130; wait 0.02; move 646.8 80; wait 0.02;"  \
  "move 610.8 38; wait 0.02; move 566.8 7; wait 0.02; move 514.8 5; wait 0.02;"      \
  "move 465.8 41; wait 0.02; move 444.8 77; wait 0.02; move 419.8 130; wait 0.02;"   \
  "move 519.8 279; wait 0.02; move 589.8 273; wait 0.02; move 543.8 220; wait 0.02;" \
  "move 541.8 152; wait 0.02; move 548.8 104; wait 0.02; move 479.8 123; wait 0.02;" \
  "move 476.8 50; wait 0.02; move 536.8 13; wait 0.02; move 604.8 58; wait 0.02;"    \
  "move 618.8 96; wait 0.02; move 587.8 129; wait 0.02;"                             \
  "up 587.8 129; wait 3"
// Level 6 on from its colours to the frost: three colours, the stirring, the pan carried out, the tray
// into the fridge and its door shut, and the frost baked.
#define FROSTED                                                                     \
  BENCH_KITCHEN_COLOURS                                                             \
  "; drag 201.6 304 533.8 364 10; wait 4.4; drag 352.8 304 533.8 364 10; wait 4.4;" \
  "drag 321.6 211 533.8 364 10; wait 6.7; drag 262.4 211 533.8 364 10; wait 5.1;"   \
  "tap 534.8 152; wait 0.1; drag 601.6 309 878.8 138 10; wait 8.5; tap 779.8 318;"  \
  "wait 0.1; drag 262.4 211 879.8 218 10; wait 0.1; tap 869.8 305; wait 8.4"
constexpr Rubbing kRubbings[] = {
    {"TruckDust",
     {"", BENCH_LEVEL(523, 307) "; wait 2.5"},
     {197.6f, 396},
     {kSwipe, 0},
     "BurnSprite.png",
     2,
     {-20, 60}},
    {"TruckScratches", {"down 343.2 295", ""}, {343.2f, 295}, {kSwipe, 0}, "TCPburn1.png", 1, {-20, 60}},
    {"TruckPolish", {"down 365.6 344", ""}, {365.6f, 344}, {kSwipe, 0}, "TCPburn2.png", 1, {0, 60}},
    {"FaceMask", {"", FACE_SPA}, {832.8f, 600}, {-320, -240}, "BurnSprite.png", 1.5f, {0, 80}},
    {"CandyFrost", {"", FROSTED}, {313.6f, 192}, {kSwipe, 0}, "BurnSprite.png", 2, {0, 60}},
    {"FaceShower", {"", MASKED}, {828, 471}, {-kSwipe, 0}, "BurnSprite.png", 1.5f, {-70, 20}},
};
#undef FROSTED
#undef MASKED
#undef FACE_SPA
// Measured later moves before a fresh scene, fewer than the strikes that would complete any step.
constexpr int kLaterMovesPerScene = 10;

// A rubbing step reached by its script with its tool taken; every random draw is kept so that the plain
// path can turn its stamps the same way.
class RubbingStep {
 public:
  explicit RubbingStep(const Rubbing& rubbing) : rubbing_(rubbing) {
    auto& host = session_.host();
    tools::ScriptPlayer player(host);
    for (const std::string& line : bench::linesOf(rubbing.way)) player.play(line);
    stage::SeededRandom source(3);
    stage::setRandomSource([this, source]() mutable {
      draws_.push_back(source.next());
      return draws_.back();
    });
    finger_ = rubbing.takeAt;
    host.touchDown(finger_);
    host.advanceFrames(1);
  }
  ~RubbingStep() { stage::setRandomSource({}); }

  // Moves the finger by `delta` (window units) in one touch event; returns the seconds it took.
  double move(Vec2 delta) {
    draws_.clear();
    from_ = finger_;
    finger_ = finger_ + delta;
    const auto start = Clock::now();
    session_.host().touchMove(finger_);
    const std::chrono::duration<double> took = Clock::now() - start;
    session_.host().advanceFrames(1);
    return took.count();
  }

  // The last move's stamps drawn the plain way into a copy of the texture as it stood; returns the
  // seconds.
  double plainReplay() {
    stage::RenderTexture* texture = rubbed();
    stage::Canvas copy(texture->canvas().texture()->width(), texture->canvas().texture()->height());
    copy.drawTexture(*texture->canvas().texture(), stage::AffineTransform::identity(), {});
    const stage::RefPtr<stage::Texture> brush = stage::currentEngine().textures().get(rubbing_.stamp);
    const float w = float(brush->width()), h = float(brush->height());
    // The stamps lie along the path in the coordinates of the node the texture belongs to.
    const Vec2 from = texture->parent()->convertToNodeSpace(from_);
    const Vec2 d = texture->parent()->convertToNodeSpace(finger_) - from;
    const float r = std::sqrt(d.x * d.x + d.y * d.y);
    if (draws_.size() < size_t(std::ceil(r))) return 0;  // the move drew no stamps: nothing to compare
    const auto start = Clock::now();
    for (int k = 0; float(k) < r; ++k) {
      const Vec2 at = from + d * (float(k) / r) + rubbing_.offset;
      const float degrees = float(draws_[size_t(k)] % 361);
      stage::PlainCompositor::drawReference(
          *copy.texture(), *brush, {0, 0, w, h},
          stage::testing::nodeTransform(at.x, at.y, w, h, rubbing_.scale, rubbing_.scale, degrees),
          {.blend = stage::BlendMode::Erase});
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    benchmark::DoNotOptimize(copy.texture()->image());
    return took.count();
  }

 private:
  // The step's texture: the last one drawn (a popup's lies over the screen's).
  stage::RenderTexture* rubbed() {
    stage::RenderTexture* last = nullptr;
    for (stage::Node* n : tools::nodesInDrawingOrder(*session_.host().director().runningScene()))
      if (auto* texture = dynamic_cast<stage::RenderTexture*>(n)) last = texture;
    return last;
  }

  const Rubbing& rubbing_;
  tools::HeadlessGameSession session_{{}};
  std::vector<uint32_t> draws_;
  Vec2 finger_, from_;
};

// The step's very first move. A fresh scene per run.
template <bool kPlain>
void firstMove(benchmark::State& state) {
  const Rubbing& rubbing = kRubbings[state.range(0)];
  for (auto _ : state) {
    auto step = std::make_unique<RubbingStep>(rubbing);
    const double game = step->move(rubbing.firstMove);
    state.SetIterationTime(kPlain ? step->plainReplay() : game);
  }
  state.SetLabel(rubbing.name);
}

// Later moves: back and forth over the surface after the first and a couple more. A new scene now and
// then, before the strikes would complete the step.
template <bool kPlain>
void laterMoves(benchmark::State& state) {
  const Rubbing& rubbing = kRubbings[state.range(0)];
  std::unique_ptr<RubbingStep> step;
  int moves = 0;
  for (auto _ : state) {
    if (moves % kLaterMovesPerScene == 0) {
      step.reset();  // the old scene's random source goes before the new one comes
      step = std::make_unique<RubbingStep>(rubbing);
      step->move(rubbing.firstMove);
      step->move({kSwipe, 0});
      step->move({-kSwipe, 0});
    }
    const double game = step->move({moves % 2 ? -kSwipe : kSwipe, 0});
    state.SetIterationTime(kPlain ? step->plainReplay() : game);
    ++moves;
  }
  state.SetLabel(rubbing.name);
}

void BM_FirstMove(benchmark::State& state) { firstMove<false>(state); }
void BM_FirstMovePlain(benchmark::State& state) { firstMove<true>(state); }
void BM_LaterMove(benchmark::State& state) { laterMoves<false>(state); }
void BM_LaterMovePlain(benchmark::State& state) { laterMoves<true>(state); }

// Every step, `moves` timed moves a repetition, the median of the repetitions reported.
void everyStep(benchmark::internal::Benchmark* b, int moves) {
  b->DenseRange(0, int(std::size(kRubbings)) - 1)
      ->UseManualTime()
      ->Iterations(bench::runs(moves))
      ->Repetitions(bench::runs(3))
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}
void fewMoves(benchmark::internal::Benchmark* b) { everyStep(b, 5); }
void manyMoves(benchmark::internal::Benchmark* b) { everyStep(b, 40); }
BENCHMARK(BM_FirstMove)->Apply(fewMoves);
BENCHMARK(BM_FirstMovePlain)->Apply(fewMoves);
BENCHMARK(BM_LaterMove)->Apply(manyMoves);
BENCHMARK(BM_LaterMovePlain)->Apply(manyMoves);

}  // namespace

BENCHMARK_MAIN();
