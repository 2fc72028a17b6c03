#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/vec2.h"

// The game as a child meets it, whether it runs in this process or behind the automation driver: what
// shows on the screen, one finger, and time.
namespace game::testing {

// One frame of the game's clock.
inline constexpr double kOneFrame = 1.0 / 60;

// A node as it shows in the window.
struct SeenNode {
  int64_t id = 0;
  std::string picture;
  stage::Vec2 at;   // world position
  stage::Rect box;  // world bounding box
  int opacity = 255;
  bool visible = true;  // it and every ancestor
  bool clipped = false;
  stage::Vec2 scale{1, 1};
  int z = 0;  // among its siblings
  int actions = 0;

  stage::Vec2 centre() const { return {box.midX(), box.midY()}; }
  // A child can see it: shown, not clipped, not scaled away, and inside the window.
  bool onScreen() const;
  bool contains(stage::Vec2 p) const { return box.containsPoint(p); }
};

class ChildScreen {
 public:
  virtual ~ChildScreen() = default;

  // The class of the running screen ("MainScreen", "Loading", "MakeUp", ...); "" when there is none.
  virtual std::string scene() = 0;
  // Every node of the running screen made from `picture`, in drawing order.
  virtual std::vector<SeenNode> find(std::string_view picture) = 0;
  // One finger in design units of the window.
  virtual void down(stage::Vec2 p) = 0;
  virtual void move(stage::Vec2 p) = 0;
  virtual void up(stage::Vec2 p) = 0;
  virtual void tap(stage::Vec2 p) = 0;
  // round(60 s) frames of 1/60 s.
  virtual void wait(double seconds) = 0;
  virtual double time() = 0;

  void frames(int count) { wait(count * kOneFrame); }
  void tapNode(const SeenNode& node) { tap(node.centre()); }
  // Down at `from`, `steps` evenly spaced moves ending at `to` with a frame before each, then up.
  void drag(stage::Vec2 from, stage::Vec2 to, int steps);
  // The first node made from `picture` that a child can see.
  std::optional<SeenNode> shown(std::string_view picture);
  // Lets time pass in steps until `done` holds; false when it still does not after `seconds`.
  bool waitUntil(const std::function<bool()>& done, double seconds, double step = kOneFrame);
};

// What a hint hand shows over one round: a tap at `from`, or a drag from `from` to `to`.
struct HandHint {
  stage::Vec2 from, to;
  bool drag;
};
// Watches the hand that `hand` finds on screen for one round (a little over a second, from the frame
// after it is first seen); nullopt when there is none or it goes meanwhile.
std::optional<HandHint> watchHand(ChildScreen& screen, const std::function<std::optional<SeenNode>()>& hand);

// The Next button shows (scaled in, pulsing).
std::optional<SeenNode> nextButton(ChildScreen& screen);

// A picture name formed from a format with one or two numbers.
std::string formed(const char* format, int first, int second = 0);

}  // namespace game::testing
