// One fast swipe of the sponge in the truck's dust step: a touch move of 400 units (400 erasing stamps
// and the checkpoint test), as the step's very first move and as a later one, beside the plain pixman
// path drawing the same stamps (picture, scale, places, rotations) into the same baked dust.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/smoke_run.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/plain_compositor.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "tests/support/render_samples.h"
#include "tools/common/headless_game_session.h"
#include "tools/common/scene_inspector.h"

namespace {

using stage::Vec2;
using Clock = std::chrono::steady_clock;

constexpr Vec2 kSpongeHome{119, 396};
constexpr float kSwipe = 400;
// The sponge's stamps: "BurnSprite.png" at scale 2, 20 left of and 60 above the finger.
constexpr Vec2 kStampOffset{-20, 60};
constexpr float kStampScale = 2;

// Level 4 opened from the map, its panel in, the sponge taken; every random draw is kept so that the
// plain path can turn its stamps the same way.
class DustStep {
 public:
  DustStep() {
    auto& host = session_.host();
    host.advance(0.6);
    tap("MainPlay.png");
    host.advance(1);
    tap("Level4.png");
    host.advance(2.5);
    stage::SeededRandom source(3);
    stage::setRandomSource([this, source]() mutable {
      draws_.push_back(source.next());
      return draws_.back();
    });
    finger_ = kSpongeHome;
    host.touchDown(window(finger_));
  }
  ~DustStep() { stage::setRandomSource({}); }

  // Moves the finger by `delta` (layer units) in one touch event; returns the seconds it took.
  double move(Vec2 delta) {
    draws_.clear();
    from_ = finger_;
    finger_ = finger_ + delta;
    const Vec2 to = window(finger_);
    const auto start = Clock::now();
    session_.host().touchMove(to);
    const std::chrono::duration<double> took = Clock::now() - start;
    session_.host().advanceFrames(1);
    return took.count();
  }

  // The last move's stamps drawn the plain way into a copy of the dust as it stood; returns the seconds.
  double plainReplay() {
    stage::Canvas copy(1024, 768);
    copy.drawTexture(*dust()->canvas().texture(), stage::AffineTransform::identity(), {});
    const stage::RefPtr<stage::Texture> brush = stage::currentEngine().textures().get("BurnSprite.png");
    const float w = float(brush->width()), h = float(brush->height());
    const Vec2 d = finger_ - from_;
    const float r = std::sqrt(d.x * d.x + d.y * d.y);
    const auto start = Clock::now();
    if (draws_.size() < size_t(std::ceil(r))) return 0;  // the move drew no stamps: nothing to compare
    for (int k = 0; float(k) < r; ++k) {
      const float f = float(k) / r;
      const Vec2 at = from_ + d * f + kStampOffset;
      const float degrees = float(draws_[size_t(k)] % 361);
      stage::PlainCompositor::drawReference(
          *copy.texture(), *brush, {0, 0, w, h},
          stage::testing::nodeTransform(at.x, at.y, w, h, kStampScale, kStampScale, degrees),
          {.blend = stage::BlendMode::Erase});
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    benchmark::DoNotOptimize(copy.texture()->image());
    return took.count();
  }

 private:
  stage::Node* find(const char* picture) {
    for (stage::Node* n : tools::nodesInDrawingOrder(*session_.host().director().runningScene()))
      if (tools::pictureOf(*n) == picture) return n;
    return nullptr;
  }
  void tap(const char* picture) {
    stage::Node* button = find(picture);
    session_.host().tap(button->parent()->convertToWorldSpace(button->position()));
  }
  stage::Node* layer() { return session_.host().director().runningScene()->children().front().get(); }
  Vec2 window(Vec2 layerPoint) { return layer()->convertToWorldSpace(layerPoint); }
  stage::RenderTexture* dust() {
    for (stage::Node* n : tools::nodesInDrawingOrder(*session_.host().director().runningScene()))
      if (auto* texture = dynamic_cast<stage::RenderTexture*>(n)) return texture;
    return nullptr;
  }

  tools::HeadlessGameSession session_{{}};
  std::vector<uint32_t> draws_;
  Vec2 finger_, from_;
};

// The step's very first move: from the sponge's place across the truck. A fresh scene per run.
void BM_FirstMove(benchmark::State& state) {
  for (auto _ : state) {
    auto step = std::make_unique<DustStep>();
    state.SetIterationTime(step->move({kSwipe, 0}));
  }
}

void BM_FirstMovePlain(benchmark::State& state) {
  for (auto _ : state) {
    auto step = std::make_unique<DustStep>();
    step->move({kSwipe, 0});
    state.SetIterationTime(step->plainReplay());
  }
}

// Later moves: back and forth over the dust after a few swipes. A new scene now and then, before the
// strikes would complete the step.
template <bool kPlain>
void laterMoves(benchmark::State& state) {
  std::unique_ptr<DustStep> step;
  int moves = 0;
  for (auto _ : state) {
    if (moves % 30 == 0) {
      step.reset();  // the old scene's random source goes before the new one comes
      step = std::make_unique<DustStep>();
      step->move({kSwipe, 0});
      step->move({kSwipe, -100});
      step->move({-kSwipe, 0});
    }
    const Vec2 delta{moves % 2 ? -kSwipe : kSwipe, 0};
    const double game = step->move(delta);
    state.SetIterationTime(kPlain ? step->plainReplay() : game);
    ++moves;
  }
}
void BM_LaterMove(benchmark::State& state) { laterMoves<false>(state); }
void BM_LaterMovePlain(benchmark::State& state) { laterMoves<true>(state); }

BENCHMARK(BM_FirstMove)
    ->UseManualTime()
    ->Iterations(bench::runs(15))
    ->Repetitions(bench::runs(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstMovePlain)
    ->UseManualTime()
    ->Iterations(bench::runs(15))
    ->Repetitions(bench::runs(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterMove)
    ->UseManualTime()
    ->Iterations(bench::runs(60))
    ->Repetitions(bench::runs(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterMovePlain)
    ->UseManualTime()
    ->Iterations(bench::runs(60))
    ->Repetitions(bench::runs(5))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
