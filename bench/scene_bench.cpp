// The engine core's per-frame costs: stepping actions, drawing a scene, dispatching a touch.
#include <benchmark/benchmark.h>

#include "engine/action/actions.h"
#include "engine/platform/headless/headless_host.h"
#include "engine/render/canvas.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace {

using namespace stage;

// The host comes first so that it is built before the scene and layer and destroyed after them.
// The one frame run here keeps the scene's first frame out of the timed loops.
struct BenchStage {
  HeadlessHost host;
  RefPtr<Scene> scene = Scene::create();
  RefPtr<Layer> layer = Layer::create();
  BenchStage() {
    host.director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    scene->addChild(layer);
    host.director().runWithScene(scene);
    host.advanceFrames(1);
  }
};

void BM_StepActions(benchmark::State& state) {
  BenchStage s;
  for (int i = 0; i < state.range(0); ++i) {
    RefPtr<Node> node = Node::create();
    s.layer->addChild(node);
    // One round lasts 0.5 + 0.25 = 0.75 s, and repeating it forever keeps every node's action
    // running through all timed frames.
    node->runAction(repeatForever(sequence({moveBy(0.5, {10, 0}), scaleTo(0.25, 2), callback([] {})})));
  }
  for (auto _ : state) s.host.advanceFrames(1);
}
BENCHMARK(BM_StepActions)->Arg(100)->Arg(1000);

void BM_DrawSprites(benchmark::State& state) {
  BenchStage s;
  Canvas picture(64, 64);
  picture.clear({200, 100, 50, 255});
  for (int i = 0; i < state.range(0); ++i) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(picture.texture());
    // The remainders spread the sprites over x 37 to 986 and y 37 to 736: sprite 18 lands at x =
    // 37 + 954 % 950 = 41, y = 37 + 558 = 595.
    sprite->setPosition(float(37 + (i * 53) % 950), float(37 + (i * 31) % 700));
    s.layer->addChild(sprite, i % 7);
  }
  s.layer->setScale(0.8f, 1);
  // Draws without advancing time, so no action stepping is counted.
  for (auto _ : state) benchmark::DoNotOptimize(&s.host.drawFrame());
}
BENCHMARK(BM_DrawSprites)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_TouchDispatch(benchmark::State& state) {
  BenchStage s;
  for (int i = 0; i < state.range(0); ++i) {
    RefPtr<Node> node = Node::create();
    s.layer->addChild(node, i % 5);
    // With 1000 nodes this gives 50 listeners, all on nodes of z-order 0, since a multiple of 20
    // is also one of 5.
    if (i % 20 == 0) {
      RefPtr<TouchListener> listener = TouchListener::create();
      listener->onBegan = [](const Touch&) { return true; };
      s.host.director().eventDispatcher().addTouchListener(listener, node.get());
    }
  }
  // Each run is a whole gesture, so no finger stays down into the next.
  for (auto _ : state) {
    s.host.touchDown({100, 100});
    s.host.touchMove({110, 100});
    s.host.touchUp({120, 100});
  }
}
BENCHMARK(BM_TouchDispatch)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
