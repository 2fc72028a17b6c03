// What one frame of each game screen costs on the placeholder pack: the step and the drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/common/headless_game_session.h"

namespace {

// Taps in window units that lead from the main screen to each screen, with the time after each.
struct Step {
  stage::Vec2 tap;
  double wait;
};
struct ScreenWay {
  const char* name;
  std::vector<Step> steps;
};

constexpr stage::Vec2 kNowhere{-1000, -1000};
constexpr stage::Vec2 kPlay{617, 177};
constexpr stage::Vec2 kLevel4{523, 307};
constexpr stage::Vec2 kDoneSpot{512, 430};
constexpr stage::Vec2 kNext{986, 613};

const std::vector<ScreenWay> kScreens = {
    {"MainScreen", {{kNowhere, 1}}},
    {"LevelScreen", {{kNowhere, 1}, {kPlay, 1}}},
    {"Activity", {{kNowhere, 1}, {kPlay, 1}, {kLevel4, 2}}},
    {"Loading", {{kNowhere, 1}, {kPlay, 1}, {kLevel4, 2}, {kDoneSpot, 1}, {kNext, 1}}},
};

void BM_ScreenFrame(benchmark::State& state) {
  const ScreenWay& way = kScreens[state.range(0)];
  tools::HeadlessGameSession session({});
  auto& host = session.host();
  for (const Step& step : way.steps) {
    host.tap(step.tap);
    host.advance(step.wait);
  }
  for (auto _ : state) {
    host.advanceFrames(1);
    benchmark::DoNotOptimize(host.drawFrame());
    session.audio().takeCalls();
  }
  state.SetLabel(way.name);
}
BENCHMARK(BM_ScreenFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
