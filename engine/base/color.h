#pragma once

#include <cstdint>

namespace stage {

// An opaque colour tint, 0..255 per channel; white leaves a picture unchanged.
struct Color3B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;

  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B&) const = default;

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

// A colour with straight (not premultiplied) alpha, 0..255 per channel.
struct Color4B {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
};

// A colour with float channels 0..1, as particle descriptions give them.
struct Color4F {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace stage
