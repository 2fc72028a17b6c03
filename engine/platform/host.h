#pragma once

#include <string_view>

#include "engine/base/size.h"

namespace stage {

class Application;

// A platform that runs the engine: it owns the engine context, feeds it time and input and shows
// its frames.
class Host {
 public:
  virtual ~Host() = default;

  // The device's drawing surface in points.
  virtual Size screenSize() const = 0;
  // True once a drawing surface (a window) exists.
  virtual bool hasSurface() const = 0;
  // Creates the drawing surface with a title; does nothing when one exists.
  virtual void createSurface(std::string_view title) = 0;
  // Launches the app and runs it until it ends; returns the process exit status.
  virtual int run(Application& app) = 0;
};

}  // namespace stage
