#pragma once

namespace stage {

// How a picture combines with what is below it.
enum class BlendMode {
  Normal,    // source over (premultiplied alpha)
  Erase,     // source factor zero, destination factor one minus source alpha: punches holes
  Additive,  // source added to destination (glowing particles)
};

}  // namespace stage
