#pragma once

#include <cstdint>
#include <functional>

namespace stage {

// A uniformly distributed 32-bit random number: arc4random() unless a source is installed.
uint32_t random32();

// Installs a source for random32() (tests and the driver seed one); an empty function restores arc4random().
void setRandomSource(std::function<uint32_t()> source);

// A small deterministic generator (xorshift-style) for seeded sources and particles.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed);
  uint32_t next();
  // Uniform in [0, 1).
  float nextUnit();
  // Uniform in [-1, 1).
  float nextSigned() { return nextUnit() * 2 - 1; }

 private:
  uint64_t state_;
};

}  // namespace stage
