// Drawing speed of the canvas against the plain way (one bilinear pixman composite per draw over its
// destination box) and against cairo, on the loads that matter: a full frame of a typical screen, still
// or with everything moving, and a fast swipe of erasing stamps. Each canvas benchmark reports how far
// its pixels stray from the plain result.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/support/cairo_reference.h"
#include "engine/base/random.h"
#include "engine/render/canvas.h"
#include "engine/render/plain_compositor.h"
#include "tests/support/render_samples.h"

namespace stage {
namespace {

using bench::CairoReference;
using testing::makeBlob;
using testing::makePicture;
using testing::maxChannelDifference;
using testing::nodeTransform;

constexpr int kWidth = 1024, kHeight = 768;
// Sprites and the brush fade out over the outer sixth of their radius.
constexpr float kSoftEdge = 1.0f / 6;

struct Draw {
  RefPtr<Texture> texture;
  AffineTransform toCanvas;
};

// A screen as the game builds it: everything inside a layer scaled (0.8, 1) about the window centre.
std::vector<Draw> frameScene() {
  SeededRandom random(7);
  const AffineTransform layer = nodeTransform(512, 384, kWidth, kHeight, 0.8f, 1, 0);
  std::vector<Draw> draws;
  const RefPtr<Texture> background = makePicture(kWidth, kHeight, [&](int x, int y) {
    return Color4B(uint8_t(x / 4), uint8_t(y / 3), uint8_t(random.next() & 63), 255);
  });
  draws.push_back({background, layer * nodeTransform(512, 384, kWidth, kHeight, 1.25390625f, 1, 0)});
  const Color3B kColours[] = {{255, 120, 40}, {60, 200, 90}, {240, 240, 80}, {200, 60, 220}, {80, 160, 255}};
  for (int i = 0; i < 30; ++i) {
    const RefPtr<Texture> sprite = makeBlob(128, kColours[i % 5], kSoftEdge);
    const float x = 80 + (i % 10) * 96.5f, y = 120 + (i / 10) * 230.25f;
    const float degrees = i % 2 ? float(13 + 17 * i) : 0;
    draws.push_back({sprite, layer * nodeTransform(x, y, 128, 128, 1, 1, degrees)});
  }
  // A render texture holding baked dirt with a rubbed patch, drawn as a sprite at the window centre.
  Canvas baked(kWidth, kHeight);
  const RefPtr<Texture> dirt = makePicture(
      600, 360, [&](int, int) { return Color4B(120, 90, 60, uint8_t(160 + (random.next() & 63))); });
  baked.drawTexture(*dirt, AffineTransform::translation(200, 200), {});
  const RefPtr<Texture> brush = makeBlob(64, Color3B::white(), kSoftEdge);
  for (int i = 0; i < 100; ++i)
    baked.drawTexture(*brush, nodeTransform(300 + 3.3f * i, 350, 64, 64, 2, 2, float(i * 7 % 361)),
                      {.blend = BlendMode::Erase});
  draws.push_back({baked.texture(), layer * nodeTransform(512, 384, kWidth, kHeight, 1, 1, 0)});
  return draws;
}

struct Stamp {
  float x, y, degrees;
};

// Swipes as rubbing makes them: 400 stamps one unit apart along a straight stroke of 400 units, each
// at a random whole-degree rotation, at a random place and direction on the canvas. Each timed pass takes
// the next swipe, so no pass repeats the sub-pixel positions of the one before.
constexpr int kSwipes = 16;

std::vector<std::vector<Stamp>> swipes() {
  SeededRandom random(11);
  std::vector<std::vector<Stamp>> all(kSwipes);
  for (auto& stamps : all) {
    const float angle = random.nextUnit() * 6.2831853f;
    const float dx = std::cos(angle), dy = std::sin(angle);
    // A start from which the whole stroke stays on the canvas.
    const float x0 = 200 + random.nextUnit() * (kWidth - 400) - dx * 200;
    const float y0 = 200 + random.nextUnit() * (kHeight - 400) - dy * 200;
    for (int k = 0; k < 400; ++k) stamps.push_back({x0 + dx * k, y0 + dy * k, float(random.next() % 361)});
  }
  return all;
}

void drawFrame(Canvas& canvas, const std::vector<Draw>& draws) {
  for (const Draw& d : draws) canvas.drawTexture(*d.texture, d.toCanvas, {});
}

void drawFramePlain(Texture& target, const std::vector<Draw>& draws) {
  for (const Draw& d : draws) {
    PlainCompositor::drawReference(
        target, *d.texture, {0, 0, float(d.texture->width()), float(d.texture->height())}, d.toCanvas, {});
  }
}

template <class Stamper>
void stampAll(const std::vector<Stamp>& stamps, const Texture& brush, Stamper stamper) {
  for (const Stamp& s : stamps) stamper(brush, nodeTransform(s.x, s.y, 64, 64, 2, 2, s.degrees));
}

double meanAlphaDifference(const Texture& a, const Texture& b) {
  double total = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) total += std::abs(int(a.pixel(x, y).a) - int(b.pixel(x, y).a));
  return total / (double(a.width()) * a.height());
}

void BM_FrameCanvas(benchmark::State& state) {
  const std::vector<Draw> draws = frameScene();
  Canvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    canvas.clear({0, 0, 0, 255});
    drawFrame(canvas, draws);
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
  Canvas plain(kWidth, kHeight);
  plain.clear({0, 0, 0, 255});
  drawFramePlain(*plain.texture(), draws);
  state.counters["max_channel_diff"] = maxChannelDifference(*canvas.texture(), *plain.texture());
}

// The frame with every sprite and the render texture moved right by `drift` units.
template <class DrawOne>
void drawMovedFrame(const std::vector<Draw>& draws, double drift, DrawOne drawOne) {
  drawOne(*draws[0].texture, draws[0].toCanvas);
  for (size_t i = 1; i < draws.size(); ++i)
    drawOne(*draws[i].texture, AffineTransform::translation(float(drift), 0) * draws[i].toCanvas);
}

// A golden-ratio step per frame: no sub-pixel phase comes back.
double nextDrift(double drift) { return std::fmod(drift + 0.3819660113, 64.0); }

// The same frame with every sprite and the render texture moving by a fraction of a pixel each frame:
// nothing repeats, so this is the canvas without the help of its caches.
void BM_FrameCanvasMoving(benchmark::State& state) {
  std::vector<Draw> draws = frameScene();
  Canvas canvas(kWidth, kHeight);
  double drift = 0;
  for (auto _ : state) {
    drift = nextDrift(drift);
    canvas.clear({0, 0, 0, 255});
    drawMovedFrame(draws, drift, [&](const Texture& t, const AffineTransform& toCanvas) {
      canvas.drawTexture(t, toCanvas, {});
    });
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
  Canvas plain(kWidth, kHeight);
  plain.clear({0, 0, 0, 255});
  drawMovedFrame(draws, drift, [&](const Texture& t, const AffineTransform& toCanvas) {
    PlainCompositor::drawReference(*plain.texture(), t, {0, 0, float(t.width()), float(t.height())}, toCanvas,
                                   {});
  });
  state.counters["max_channel_diff"] = maxChannelDifference(*canvas.texture(), *plain.texture());
}

void BM_FrameCairo(benchmark::State& state) {
  const std::vector<Draw> draws = frameScene();
  Canvas canvas(kWidth, kHeight);
  CairoReference cairo(*canvas.texture());
  for (auto _ : state) {
    canvas.clear({0, 0, 0, 255});
    for (const Draw& d : draws) cairo.draw(*d.texture, d.toCanvas, {});
    cairo.flush();
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
}

void BM_FrameCairoMoving(benchmark::State& state) {
  const std::vector<Draw> draws = frameScene();
  Canvas canvas(kWidth, kHeight);
  CairoReference cairo(*canvas.texture());
  double drift = 0;
  for (auto _ : state) {
    drift = nextDrift(drift);
    canvas.clear({0, 0, 0, 255});
    drawMovedFrame(draws, drift,
                   [&](const Texture& t, const AffineTransform& toCanvas) { cairo.draw(t, toCanvas, {}); });
    cairo.flush();
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
}

void BM_FramePlain(benchmark::State& state) {
  const std::vector<Draw> draws = frameScene();
  Canvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    canvas.clear({0, 0, 0, 255});
    drawFramePlain(*canvas.texture(), draws);
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
}

// The colour of the dirt a swipe rubs away.
constexpr Color4B kDirt{90, 70, 50, 255};

// Covers the canvas with dirt again, untimed: each swipe rubs fresh dirt, as a child does.
void refill(benchmark::State& state, Canvas& canvas) {
  state.PauseTiming();
  canvas.clear(kDirt);
  state.ResumeTiming();
}

void BM_StampsCanvas(benchmark::State& state) {
  const auto all = swipes();
  const RefPtr<Texture> brush = makeBlob(64, Color3B::white(), kSoftEdge);
  Canvas canvas(kWidth, kHeight);
  auto stamp = [&](const Texture& b, const AffineTransform& t) {
    canvas.drawTexture(b, t, {.blend = BlendMode::Erase});
  };
  // The first swipe meets every stamp for the first time (first_swipe_ms, on a fresh canvas: nothing
  // prepared). Stamps seen again make the brush's masks (one per rotation and half-pixel phase); the
  // timed swipes reuse them, as the rest of a rubbing does.
  canvas.clear(kDirt);
  const auto coldStart = std::chrono::steady_clock::now();
  stampAll(all[0], *brush, stamp);
  const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
  for (int round = 0; round < 2; ++round)
    for (const auto& stamps : all) stampAll(stamps, *brush, stamp);
  size_t pass = 0;
  for (auto _ : state) {
    refill(state, canvas);
    stampAll(all[pass++ % kSwipes], *brush, stamp);
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
  // One swipe on fresh canvases, each way, for the accuracy figure.
  Canvas fast(kWidth, kHeight), plain(kWidth, kHeight);
  fast.clear(kDirt);
  plain.clear(kDirt);
  stampAll(all[1], *brush, [&](const Texture& b, const AffineTransform& t) {
    fast.drawTexture(b, t, {.blend = BlendMode::Erase});
  });
  stampAll(all[1], *brush, [&](const Texture& b, const AffineTransform& t) {
    PlainCompositor::drawReference(*plain.texture(), b, {0, 0, 64, 64}, t, {.blend = BlendMode::Erase});
  });
  state.counters["alpha_mean_diff"] = meanAlphaDifference(*fast.texture(), *plain.texture());
  state.counters["first_swipe_ms"] = cold.count();
}

void BM_StampsPlain(benchmark::State& state) {
  const auto all = swipes();
  const RefPtr<Texture> brush = makeBlob(64, Color3B::white(), kSoftEdge);
  Canvas canvas(kWidth, kHeight);
  size_t pass = 0;
  for (auto _ : state) {
    refill(state, canvas);
    stampAll(all[pass++ % kSwipes], *brush, [&](const Texture& b, const AffineTransform& t) {
      PlainCompositor::drawReference(*canvas.texture(), b, {0, 0, 64, 64}, t, {.blend = BlendMode::Erase});
    });
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
}

void BM_StampsCairo(benchmark::State& state) {
  const auto all = swipes();
  const RefPtr<Texture> brush = makeBlob(64, Color3B::white(), kSoftEdge);
  Canvas canvas(kWidth, kHeight);
  CairoReference cairo(*canvas.texture());
  size_t pass = 0;
  for (auto _ : state) {
    refill(state, canvas);
    cairo.flush();
    stampAll(all[pass++ % kSwipes], *brush, [&](const Texture& b, const AffineTransform& t) {
      cairo.draw(b, t, {.blend = BlendMode::Erase});
    });
    cairo.flush();
    benchmark::DoNotOptimize(canvas.texture()->image());
  }
}

BENCHMARK(BM_FramePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCairoMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCanvasMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampsCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampsCairo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage

BENCHMARK_MAIN();
