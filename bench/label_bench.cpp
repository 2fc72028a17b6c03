// A label whose text changes every frame, as a score or a cycling caption does: each iteration sets a
// new string (so the text is rasterized again) and draws a full 1024 x 768 frame holding it. The same
// frame with an unchanged label shows what the re-rendering costs on top of drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/headless/headless_host.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace {

// A headless engine showing one label with the loading caption's look (size 100, outline 5, hard shadow).
struct CaptionFrame {
  CaptionFrame() {
    host.engine().files().setRoots({"/usr/share/fonts/truetype/dejavu"});
    host.engine().files().addSearchFolders({""});
    host.director().setDesignResolution(1024, 768, stage::ResolutionPolicy::ExactFit);
    host.createSurface("bench");
    auto scene = stage::Scene::create();
    auto layer = stage::Layer::create();
    scene->addChild(layer);
    host.director().runWithScene(scene);

    label = stage::Label::create("Loading.", "DejaVuSans.ttf", 100);
    label->setPosition(300, 200);
    label->setAnchorPoint({0, 0.5f});
    label->setHorizontalAlignment(stage::TextAlignment::Center);
    label->setTextColor({255, 251, 59, 255});
    label->enableOutline({255, 19, 29, 255}, 5);
    label->enableShadow({0, 0, 0, 255}, {2, -2});
    label->setScaleY(0.9f);
    layer->addChild(label);
  }

  stage::HeadlessHost host;
  stage::RefPtr<stage::Label> label;
};

void BM_LabelChangedEveryFrame(benchmark::State& state) {
  CaptionFrame f;
  int frame = 0;
  for (auto _ : state) {
    f.label->setString("Loading " + std::to_string(frame++ % 1000));
    benchmark::DoNotOptimize(f.host.drawFrame().pixelAt(400, 200));
  }
  if (f.label->contentSize().width <= 0) state.SkipWithError("the font was not found");
}
BENCHMARK(BM_LabelChangedEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_LabelUnchanged(benchmark::State& state) {
  CaptionFrame f;
  f.label->setString("Loading 500");
  for (auto _ : state) benchmark::DoNotOptimize(f.host.drawFrame().pixelAt(400, 200));
  if (f.label->contentSize().width <= 0) state.SkipWithError("the font was not found");
}
BENCHMARK(BM_LabelUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
