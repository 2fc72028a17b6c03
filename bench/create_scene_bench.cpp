// What building each screen costs (createScene), with the pictures and sounds already loaded once.
#include <benchmark/benchmark.h>

#include "bench/support/smoke_run.h"
#include "game/activities/beauty/face_spa.h"
#include "game/activities/beauty/girl_dressup.h"
#include "game/activities/beauty/make_up.h"
#include "game/activities/candy/candy_decoration.h"
#include "game/activities/candy/candy_making.h"
#include "game/activities/candy/eating_view.h"
#include "game/activities/truck/truck_cleaning.h"
#include "game/activities/truck/van_decoration.h"
#include "game/app/loading.h"
#include "game/menus/level_screen.h"
#include "game/menus/main_screen.h"
#include "tools/common/headless_game_session.h"

namespace {

// The pointer type fits a static function that takes no arguments and returns a scene reference.
struct Screen {
  const char* name;
  stage::RefPtr<stage::Scene> (*create)();
};

// A row's position is its benchmark argument, and the range registered below follows the table's
// size, so a new row is measured without further edits. Reordering rows changes which argument
// means which screen.
constexpr Screen kScreens[] = {
    {"MainScreen", game::MainScreen::createScene},
    {"LevelScreen", game::LevelScreen::createScene},
    {"Loading", game::Loading::createScene},
    {"FaceSpa", game::FaceSpa::createScene},
    {"MakeUp", game::MakeUp::createScene},
    {"GirlDressup", game::GirlDressup::createScene},
    {"TruckCleaning", game::TruckCleaning::createScene},
    {"VanDecoration", game::VanDecoration::createScene},
    {"CandyMaking", game::CandyMaking::createScene},
    {"CandyDecoration", game::CandyDecoration::createScene},
    {"EatingView", game::EatingView::createScene},
};

// Runs afresh for each repetition with one timed iteration, so every sample has its own session
// and its own warm-up.
void BM_CreateScene(benchmark::State& state) {
  // The index is not checked here; the registered range keeps it within 0 to 10. Argument 3, for
  // example, picks FaceSpa.
  const Screen& screen = kScreens[state.range(0)];
  tools::HeadlessGameSession session({});
  screen.create();  // caches warm: every picture, sound and font of the screen loaded once
  // The returned reference is dropped inside the timed loop, so any teardown this triggers is
  // counted too.
  for (auto _ : state) benchmark::DoNotOptimize(screen.create().get());
  state.SetLabel(screen.name);
}
// Median of 20 single builds.
BENCHMARK(BM_CreateScene)
    ->DenseRange(0, int(std::size(kScreens)) - 1)
    ->Iterations(1)
    ->Repetitions(bench::runs(20))
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
