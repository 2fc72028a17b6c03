// Real programs run through the pool: arguments reach them literally, a chain stops at its first
// failure, and a step that never ends is stopped at its limit instead of holding up the pack.
#include "tools/sprinkle-assets/process_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/test_paths.h"

namespace assets {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One marker per test process: CTest runs the cases side by side.
fs::path markerFile() {
  return fs::path(stage::testing::binaryDir()) / ("process-pool-test-marker-" + std::to_string(getpid()));
}

struct PoolCase {
  const char* what;
  std::vector<Command> steps;
  bool fails;
  bool reachesTheLastStep;  // the last step creates the marker file
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.what; }

class ProcessPoolRuns : public ::testing::TestWithParam<PoolCase> {};

TEST_P(ProcessPoolRuns, ReportsTheJobAndStopsTheChainAtAFailure) {
  const PoolCase& c = GetParam();
  std::error_code ec;
  fs::remove(markerFile(), ec);
  std::vector<Command> steps = c.steps;
  steps.push_back({"touch", markerFile().string()});
  std::vector<std::string> failed =
      ProcessPool(2, 300ms).run({Job{"the job", steps}, Job{"another", {{"true"}}}});
  EXPECT_EQ(failed, c.fails ? std::vector<std::string>{"the job"} : std::vector<std::string>{});
  EXPECT_EQ(fs::exists(markerFile()), c.reachesTheLastStep);
  fs::remove(markerFile(), ec);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProcessPoolRuns,
    ::testing::Values(
        PoolCase{"succeeds", {{"true"}}, false, true},
        PoolCase{"shell characters stay literal", {{"test", "a;b $(c) *", "=", "a;b $(c) *"}}, false, true},
        PoolCase{"a failing step", {{"true"}, {"false"}}, true, false},
        PoolCase{"a program that does not exist", {{"sprinkle-no-such-program"}}, true, false},
        PoolCase{"a step that runs past its limit", {{"sleep", "60"}}, true, false}));

}  // namespace
}  // namespace assets
