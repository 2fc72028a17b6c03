#include "tests/support/play/child_screen.h"

#include <cstdio>

namespace game::testing {
namespace {

constexpr stage::Rect kWindow{{0, 0}, {1024, 768}};
// The Next button pulses between 0.9 and 1; below half it is still scaled away.
constexpr float kScaledIn = 0.5f;

}  // namespace

bool SeenNode::onScreen() const {
  return visible && !clipped && opacity > 0 && scale.x != 0 && scale.y != 0 && kWindow.containsPoint(at);
}

void ChildScreen::drag(stage::Vec2 from, stage::Vec2 to, int steps) {
  down(from);
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    move(from + (to - from) * (float(i) / float(steps)));
  }
  frames(1);
  up(to);
}

std::optional<SeenNode> ChildScreen::shown(std::string_view picture) {
  for (SeenNode& node : find(picture)) {
    if (node.onScreen()) return node;
  }
  return std::nullopt;
}

bool ChildScreen::waitUntil(const std::function<bool()>& done, double seconds, double step) {
  for (double waited = 0; waited < seconds; waited += step) {
    if (done()) return true;
    wait(step);
  }
  return done();
}

std::optional<SeenNode> nextButton(ChildScreen& screen) {
  for (SeenNode& node : screen.find("uiNext.png")) {
    if (node.visible && node.scale.x > kScaledIn) return node;
  }
  return std::nullopt;
}

std::string formed(const char* format, int first, int second) {
  char name[64];
  std::snprintf(name, sizeof name, format, first, second);
  return name;
}

}  // namespace game::testing
