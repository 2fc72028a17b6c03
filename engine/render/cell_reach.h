#pragma once

#include <cstdint>
#include <vector>

namespace stage {

// The farthest a reach is counted; cells farther from the outside hold this.
constexpr uint8_t kFarReach = 255;

// Chebyshev distance from every cell of a grid `wide` x `high` (row by row) to the nearest cell outside
// `inside`, up to kFarReach; cells beyond the grid count as outside when `edgeIsOutside`. A cell of
// reach r > 0 has only inside cells within r - 1 of it, so a row of samples stepping at most s cells a
// pixel stays on inside cells for (r - 1) / s pixels after it.
std::vector<uint8_t> reachInside(const std::vector<bool>& inside, int wide, int high, bool edgeIsOutside);

}  // namespace stage
