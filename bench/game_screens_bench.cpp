// Each screen's busiest moment, reached by touches and time, and the frames that follow it. A frame is one
// Director step of 1/60 s (actions, particles) and the frame drawn from what changed; beside it, in the
// same run, cairo draws the same display list in full, and the same scene is stepped again with dt 0 and
// no input (a frame in which nothing changed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/cairo_reference.h"
#include "bench/support/scripted_moment.h"
#include "bench/support/smoke_run.h"
#include "engine/scene/display_list.h"
#include "tools/common/headless_game_session.h"
#include "tools/common/script_player.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Moment {
  const char* screen;
  const char* what;
  bench::ScriptedWay way;
};

#define LEVEL BENCH_LEVEL
// A picker's second category opened, its panel back at rest, and its first item worn with sparkles.
#define PICK(level, button, item) LEVEL level "; wait 3; tap " button "; wait 1.5; tap " item
// Level 8's customer thinks of four candies, each ticked where the menu's hand points.
#define ORDERED                                                                          \
  LEVEL(778, 128)                                                                        \
  "; wait 8; tap 851.2 501; wait 2.2; tap 851.2 364; wait 2.2; tap 851.2 435; wait 2.2;" \
  "tap 851.2 577; wait 3"
// The entrances slide or fade everything in: each screen's moment is taken once it has settled.
constexpr Moment kMoments[] = {
    {"MainScreen", "the settled title breathing, its sparkle spinning", "", "wait 2"},
    {"LevelScreen", "the settled map's clouds and buttons", "", "wait 1; tap 617 177; wait 2"},
    {"Loading", "the bar filling with its stars", "shot @SHOTS@/10-loading.png", ""},
    {"FaceSpa", "the mask carried across the face in a 400-unit stroke", "",
     LEVEL(272, 484) "; wait 3; down 832.8 600; wait 0.3; move 640 330; wait 0.1; move 240 330"},
    {"MakeUp", "a category change and an item worn with its sparkles", "",
     PICK((272, 305), "60.8 503", "172 552")},
    {"GirlDressup", "a category change and an item worn with its sparkles", "",
     PICK((272, 128), "144 428", "795.2 239")},
    {"TruckCleaning", "a 400-unit swipe of the sponge", "",
     LEVEL(523, 307) "; wait 2.5; down 197.6 396; move 597.6 396"},
    {"TruckCleaning", "the final falling stars with a sparkle", "shot @SHOTS@/09-truck-complete.png", ""},
    {"VanDecoration", "a category change and an item worn with its sparkles", "",
     PICK((523, 131), "64.8 328", "959.2 387")},
    {"CandyMaking", "the first colour poured: its spot grown, a burst over the pan", "",
     BENCH_KITCHEN_COLOURS "; drag 201.6 304 533.8 364 10; wait 3.95"},
    {"CandyDecoration", "a category change and an item worn with its sparkles", "",
     PICK((778, 305), "974.4 180", "120 579")},
    {"EatingView", "a candy fed and being eaten", "", ORDERED "; drag 456.9 222.3 534.4 430.3 10"},
};
#undef ORDERED
#undef PICK
#undef LEVEL
// Frames measured after each moment, in each of the runs.
constexpr int kFrames = 30;

// Cairo drawing what a display list holds.
class CairoPlayer : public stage::DrawRecorder {
 public:
  explicit CairoPlayer(stage::Canvas& canvas) : canvas_(canvas), cairo_(*canvas.texture()) {}
  // Clears to black and draws every item of `list` in full.
  void drawFrame(const stage::DisplayList& list) {
    canvas_.clear({0, 0, 0, 255});
    cairo_.flush();
    list.replay(*this);
    cairo_.flush();
  }
  void recordDraw(const stage::Texture& texture, const stage::Rect& region,
                  const stage::AffineTransform& toCanvas, const stage::DrawStyle& style) override {
    cairo_.drawRegion(texture, region, toCanvas, style);
  }
  void recordFill(const stage::Rect& box, stage::Color4B color) override { cairo_.fill(box, color); }
  void recordPushClip(const stage::Rect& box) override { cairo_.pushClip(box); }
  void recordPopClip() override { cairo_.popClip(); }

 private:
  stage::Canvas& canvas_;
  stage::bench::CairoReference cairo_;
};

double millisecondsOf(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
// Each frame's median over the runs: runs[run][frame].
std::vector<double> medianPerFrame(const std::vector<std::vector<double>>& runs) {
  std::vector<double> out;
  for (size_t f = 0; f < runs.front().size(); ++f) {
    std::vector<double> samples;
    for (const auto& run : runs) samples.push_back(run[f]);
    out.push_back(median(samples));
  }
  return out;
}

void BM_BusiestMoment(benchmark::State& state) {
  const Moment& moment = kMoments[state.range(0)];
  std::vector<std::vector<double>> frames, cairos, stills;
  for (auto _ : state) {
    std::vector<double>& frame = frames.emplace_back();
    std::vector<double>& cairo = cairos.emplace_back();
    std::vector<double>& still = stills.emplace_back();
    tools::HeadlessGameSession session({});
    auto& host = session.host();
    // Every frame drawn on the way, as a host shows them: the canvas is as warm as in play.
    tools::ScriptPlayer player(host, [&host] { host.drawFrame(); });
    for (const std::string& line : bench::linesOf(moment.way)) player.play(line);
    stage::Canvas scratch(1024, 768), cairoCanvas(1024, 768);
    CairoPlayer reference(cairoCanvas);
    // Cairo warmed too: its wrappers of the screen's pictures made once.
    reference.drawFrame(stage::DisplayList::record(
        scratch, [&](stage::Canvas& canvas) { host.director().drawScene(canvas); }));
    for (int i = 0; i < kFrames; ++i) {
      const auto start = Clock::now();
      host.advanceFrames(1);
      benchmark::DoNotOptimize(host.drawFrame().texture().get());
      const auto stepped = Clock::now();
      host.advanceFrames(1, 0);
      benchmark::DoNotOptimize(host.drawFrame().texture().get());
      const auto again = Clock::now();
      const stage::DisplayList list = stage::DisplayList::record(
          scratch, [&](stage::Canvas& canvas) { host.director().drawScene(canvas); });
      const auto cairoStart = Clock::now();
      reference.drawFrame(list);
      const auto cairoEnd = Clock::now();
      frame.push_back(millisecondsOf(stepped - start));
      still.push_back(millisecondsOf(again - stepped));
      cairo.push_back(millisecondsOf(cairoEnd - cairoStart));
      session.audio().takeCalls();
    }
    state.SetIterationTime(0);
  }
  // The game is repeatable, so each run plays the same frames: each frame's time is its median over the
  // runs. The busiest frame is the slowest one; cairo's time is for the same frame's list.
  const std::vector<double> frame = medianPerFrame(frames), cairo = medianPerFrame(cairos),
                            still = medianPerFrame(stills);
  const size_t busiest = size_t(std::max_element(frame.begin(), frame.end()) - frame.begin());
  state.counters["busiest_ms"] = frame[busiest];
  state.counters["busiest_cairo_ms"] = cairo[busiest];
  state.counters["busiest_x_cairo"] = cairo[busiest] / frame[busiest];
  state.counters["median_ms"] = median(frame);
  state.counters["cairo_ms"] = median(cairo);
  state.counters["still_ms"] = median(still);
  state.counters["still_x_cairo"] = median(cairo) / median(still);
  state.SetLabel(std::string(moment.screen) + ": " + moment.what);
}
BENCHMARK(BM_BusiestMoment)
    ->DenseRange(0, int(std::size(kMoments)) - 1)
    ->Iterations(bench::runs(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
