/*
 * Finds the distances in two sweeps over one byte array: the first carries them from the left and
 * the row above, the second from the right and the row below. In a 3 by 3 grid, all inside with
 * the edge outside, the centre gets 2 and the rest 1.
 */
#include "engine/render/cell_reach.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace stage {

std::vector<uint8_t> reachInside(const std::vector<bool>& inside, int wide, int high, bool edgeIsOutside) {
  std::vector<uint8_t> d(inside.size());
  for (size_t i = 0; i < d.size(); ++i) d[i] = inside[i] ? kFarReach : 0;
  // When the edge does not count as outside, kFarReach + 1 can never lower a cell.
  const int beyond = edgeIsOutside ? 0 : kFarReach;
  auto at = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= wide || y >= high ? beyond : d[size_t(y) * wide + x];
  };
  // Sums are taken as int, so 255 + 1 is capped instead of wrapping to 0.
  auto relax = [&](int x, int y, std::initializer_list<std::pair<int, int>> neighbours) {
    uint8_t& here = d[size_t(y) * wide + x];
    for (auto [dx, dy] : neighbours)
      here = uint8_t(std::min({int(here), at(x + dx, y + dy) + 1, int(kFarReach)}));
  };
  for (int y = 0; y < high; ++y)
    for (int x = 0; x < wide; ++x) relax(x, y, {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
  for (int y = high - 1; y >= 0; --y)
    for (int x = wide - 1; x >= 0; --x) relax(x, y, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}});
  return d;
}

}  // namespace stage
