#include "tests/support/play/child_screen.h"

#include <cstdio>

#include "tests/support/finger_drag.h"

namespace game::testing {
namespace {

constexpr stage::Rect kWindow{{0, 0}, {1024, 768}};
// The Next button pulses between 0.9 and 1; below half it is still scaled away.
constexpr float kScaledIn = 0.5f;
// A hand's drag takes 1 s and starts again: watching a little longer sees one whole stroke.
constexpr int kWatchFrames = 70;
// Below this a step of the hand between frames is its fading in place, not the jump back of a drag.
constexpr float kJump = 5;

}  // namespace

bool SeenNode::onScreen() const {
  return visible && !clipped && opacity > 0 && scale.x != 0 && scale.y != 0 && kWindow.containsPoint(at);
}

void ChildScreen::drag(stage::Vec2 from, stage::Vec2 to, int steps) { dragFinger(*this, from, to, steps); }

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

std::optional<HandHint> watchHand(ChildScreen& screen, const std::function<std::optional<SeenNode>()>& hand) {
  if (!hand()) return std::nullopt;
  screen.frames(1);  // a hand just shown takes its place in the next frame
  std::vector<stage::Vec2> seen;
  for (int i = 0; i < kWatchFrames; ++i) {
    const auto now = hand();
    if (!now) return std::nullopt;
    seen.push_back(now->at);
    screen.frames(1);
  }
  // A drag runs from `from` to `to` and jumps back: the biggest step between two frames is that jump.
  size_t jump = 1;
  for (size_t i = 2; i < seen.size(); ++i) {
    if (seen[i].distance(seen[i - 1]) > seen[jump].distance(seen[jump - 1])) jump = i;
  }
  if (seen[jump].distance(seen[jump - 1]) < kJump) return HandHint{seen.front(), seen.front(), false};
  // Its last frame before the jump is one frame's run short of the target.
  const stage::Vec2 last = seen[jump - 1], before = seen[jump >= 2 ? jump - 2 : 0];
  return HandHint{seen[jump], last + (last - before), true};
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
