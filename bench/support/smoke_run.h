#pragma once

#include <cstdlib>

namespace bench {

// A fixed count of a benchmark's runs, or 1 when CI only checks that the program still runs
// (SPRINKLE_BENCH_SMOKE set): the figures come from full runs by hand.
inline int runs(int count) { return std::getenv("SPRINKLE_BENCH_SMOKE") ? 1 : count; }

}  // namespace bench
