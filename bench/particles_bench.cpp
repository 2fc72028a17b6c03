// Cost of particles in a frame: three emitters of 200 live particles each, as the busiest scenes have
// (a shower, soap bubbles and a sparkle burst at once). The same particles are also drawn the plain way
// (one pixman composite per particle: its colour through the dot, bilinear) and with cairo.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/cairo_reference.h"
#include "engine/platform/headless/headless_host.h"
#include "engine/render/canvas.h"
#include "engine/render/pixman_helpers.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/scene.h"
#include "tests/support/render_samples.h"

namespace {

using namespace stage;

constexpr int kEmitters = 3;
constexpr int kLiveParticles = 200;
constexpr double kFrame = 1.0 / 60;

// A soft round dot, as particle pictures usually are.
RefPtr<Texture> dotTexture() {
  constexpr int kSize = 32;
  Canvas canvas(kSize, kSize);
  canvas.clear(Color4B(0, 0, 0, 0));
  for (int r = kSize / 2; r > 0; r -= 2) {
    const auto alpha = uint8_t(255 - r * 12);
    const float inset = float(kSize / 2 - r);
    canvas.fillRect(Rect(inset, inset, float(2 * r), float(2 * r)), Color4B(255, 255, 255, alpha));
  }
  return canvas.texture();
}

ParticleDescription description(BlendMode blend, bool spinning) {
  ParticleDescription d;
  d.valid = true;
  d.maxParticles = kLiveParticles;
  d.lifespan = 2;
  d.angle = 90;
  d.angleVariance = 60;
  d.speed = 80;
  d.speedVariance = 30;
  d.gravity = {0, -40};
  d.startSize = 30;
  d.startSizeVariance = 8;
  d.finishSize = 12;
  d.startColor = {1, 0.8f, 0.4f, 1};
  d.startColorVariance = {0, 0.2f, 0.3f, 0};
  d.finishColor = {1, 1, 1, 0.2f};
  d.sourcePositionVariance = {20, 10};
  d.blend = blend;
  if (spinning) d.rotationEnd = 360;
  return d;
}

// A running scene with the emitters warmed up to their full particle count.
struct ParticleScene {
  ParticleScene(BlendMode blend, bool spinning) {
    host.director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kEmitters; ++i) {
      auto emitter =
          ParticleEmitter::createWithDescription(description(blend, spinning), dot, uint64_t(i + 1));
      emitter->setPosition(256.0f * float(i + 1), 300);
      layer->addChild(emitter);
      emitters.push_back(emitter);
    }
    host.director().runWithScene(scene);
    host.advance(3, kFrame);
  }
  // The particles' draws as the next frame makes them (the scene and its layer are not transformed).
  std::vector<PlacedDraw> draws() const {
    std::vector<PlacedDraw> all;
    for (const auto& e : emitters) e->appendDraws(e->nodeToWorldTransform(), all);
    return all;
  }

  HeadlessHost host;
  RefPtr<Texture> dot = dotTexture();
  std::vector<RefPtr<ParticleEmitter>> emitters;
};

// One pixman composite per particle: its tint and opacity as a solid colour through the placed dot.
void drawPlain(Texture& target, const Texture& dot, const PlacedDraw& d) {
  DrawPlacement placement =
      DrawPlacement::compute(dot.width(), dot.height(), Rect(0, 0, float(dot.width()), float(dot.height())),
                             d.toCanvas, target.height());
  if (!placement.drawable) return;
  const PixelBox box = placement.destBox.intersect({0, 0, target.width(), target.height()});
  if (box.empty()) return;
  PixmanImage colour = solidColor(Color4B(d.style.tint, d.style.opacity));
  PixmanImage shape = viewOf(dot, placement.source);
  setInverseTransform(shape.get(), placement.toDest);
  pixman_image_composite32(pixmanOperator(d.style.blend), colour.get(), shape.get(), target.image(), 0, 0,
                           box.x0, box.y0, box.x0, box.y0, box.width(), box.height());
}

void runFrames(benchmark::State& state, BlendMode blend, bool spinning, bool draw) {
  ParticleScene scene(blend, spinning);
  for (auto _ : state) {
    scene.host.advanceFrames(1, kFrame);
    if (draw) benchmark::DoNotOptimize(scene.host.drawFrame().texture().get());
  }
  state.counters["particles"] = double(kEmitters * kLiveParticles);
}

// Draws each frame's particles with `drawAll(target, draws)` on a cleared canvas.
template <class DrawAll>
void runReference(benchmark::State& state, BlendMode blend, bool spinning, DrawAll drawAll) {
  ParticleScene scene(blend, spinning);
  Canvas canvas(1024, 768);
  for (auto _ : state) {
    scene.host.advanceFrames(1, kFrame);
    canvas.clear({0, 0, 0, 255});
    drawAll(*canvas.texture(), *scene.dot, scene.draws());
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
  // How far the canvas strays from the plain way on the last frame.
  Canvas fast(1024, 768), plain(1024, 768);
  fast.clear({0, 0, 0, 255});
  plain.clear({0, 0, 0, 255});
  for (const PlacedDraw& d : scene.draws()) {
    fast.drawTexture(*scene.dot, d.toCanvas, d.style);
    drawPlain(*plain.texture(), *scene.dot, d);
  }
  state.counters["canvas_max_channel_diff"] =
      testing::maxChannelDifference(*fast.texture(), *plain.texture());
}

void plainFrame(Texture& target, const Texture& dot, const std::vector<PlacedDraw>& draws) {
  for (const PlacedDraw& d : draws) drawPlain(target, dot, d);
}

void cairoFrame(Texture& target, const Texture& dot, const std::vector<PlacedDraw>& draws) {
  bench::CairoReference cairo(target);
  for (const PlacedDraw& d : draws) cairo.draw(dot, d.toCanvas, d.style);
  cairo.flush();
}

void BM_ParticlesPlainNormal(benchmark::State& state) {
  runReference(state, BlendMode::Normal, false, plainFrame);
}
void BM_ParticlesPlainAdditiveSpinning(benchmark::State& state) {
  runReference(state, BlendMode::Additive, true, plainFrame);
}
void BM_ParticlesCairoNormal(benchmark::State& state) {
  runReference(state, BlendMode::Normal, false, cairoFrame);
}
void BM_ParticlesCairoAdditiveSpinning(benchmark::State& state) {
  runReference(state, BlendMode::Additive, true, cairoFrame);
}

void BM_ParticlesUpdate(benchmark::State& state) { runFrames(state, BlendMode::Normal, true, false); }
void BM_ParticlesFrameNormal(benchmark::State& state) { runFrames(state, BlendMode::Normal, false, true); }
void BM_ParticlesFrameAdditive(benchmark::State& state) {
  runFrames(state, BlendMode::Additive, false, true);
}
void BM_ParticlesFrameAdditiveSpinning(benchmark::State& state) {
  runFrames(state, BlendMode::Additive, true, true);
}

// The most a description may draw: one emitter at the particle and coverage ceilings for particles of
// a given size, all alive, spinning and additive (the slowest drawing). A hostile file costs at worst
// this per frame.
void BM_ParticlesAtTheCeiling(benchmark::State& state) {
  HeadlessHost host;
  host.director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
  auto scene = Scene::create();
  ParticleDescription d = description(BlendMode::Additive, true);
  const double size = double(state.range(0));
  d.maxParticles =
      std::min(ParticleDescription::kMaxParticles, int(ParticleDescription::kMaxCoverage / (size * size)));
  d.startSize = d.finishSize = float(size);
  d.startSizeVariance = 0;
  auto emitter = ParticleEmitter::createWithDescription(d, dotTexture(), 1);
  emitter->setPosition(512, 300);
  scene->addChild(emitter);
  host.director().runWithScene(scene);
  host.advance(3, kFrame);
  for (auto _ : state) {
    host.advanceFrames(1, kFrame);
    benchmark::DoNotOptimize(host.drawFrame().texture().get());
  }
  state.counters["particles"] = double(emitter->particleCount());
}

BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesAtTheCeiling)
    ->Arg(8)
    ->Arg(31)
    ->Arg(100)
    ->Arg(int(ParticleDescription::kMaxParticleSize))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesFrameNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesFrameAdditive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesFrameAdditiveSpinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesPlainNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesPlainAdditiveSpinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesCairoNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesCairoAdditiveSpinning)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
