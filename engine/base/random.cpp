/*
 * Supplies random numbers from a replaceable process-wide source and from generators that repeat
 * their sequence for a given seed.
 */
#include "engine/base/random.h"

#include <cstdlib>
#include <utility>

namespace stage {
namespace {
// A function-local static is built on first use, so a source can be installed even during static
// initialization.
std::function<uint32_t()>& installedSource() {
  static std::function<uint32_t()> source;
  return source;
}
}  // namespace

uint32_t random32() {
  auto& source = installedSource();
  return source ? source() : arc4random();
}

void setRandomSource(std::function<uint32_t()> source) { installedSource() = std::move(source); }

SeededRandom::SeededRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

uint32_t SeededRandom::next() {
  // splitmix64: good spread even for small consecutive seeds.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 32);
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, never 1.
float SeededRandom::nextUnit() { return float(next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace stage
