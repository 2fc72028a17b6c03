#pragma once

namespace stage {

// A width and height in design units (or pixels, for textures).
struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

}  // namespace stage
