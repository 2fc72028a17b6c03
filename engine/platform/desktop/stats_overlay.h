#pragma once

#include <cstdint>
#include <string>

namespace stage {

// The frame-statistics display: frames per second and milliseconds per frame, averaged over half a
// second, painted in a small built-in pixel font into the bottom-left corner of a frame.
class StatsOverlay {
 public:
  // Counts one frame that took `dt` seconds.
  void addFrame(double dt);
  // The line shown, e.g. "60.0 FPS 16.7 MS"; empty until the first half second is over.
  const std::string& text() const { return text_; }
  // Paints the line into 32-bit ARGB pixels, rows from the top; `pitch` is in pixels.
  void paint(uint32_t* pixels, int pitch, int width, int height) const;

 private:
  double elapsed_ = 0;
  int frames_ = 0;
  std::string text_;
};

}  // namespace stage
