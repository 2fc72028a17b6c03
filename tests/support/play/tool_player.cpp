#include <algorithm>
#include <optional>

#include "tests/support/play/activity_players.h"

namespace game::testing {
namespace {

// Longer than any activity leaves the child without a tool to take or a hand to follow, and longer
// than a whole activity takes.
constexpr double kPatience = 20;
constexpr double kLongestPlay = 300;
constexpr double kGlance = 0.1;
// A child's strokes: frames of finger travel when scrubbing and when carrying a tool to a target.
constexpr float kScrubStride = 16;
constexpr float kCarryStride = 30;
constexpr int kScrubPasses = 6;
constexpr int kMostTargetTries = 20;

// A finger that remembers where it is, moving one frame per step.
class Finger {
 public:
  explicit Finger(ChildScreen& screen) : screen_(screen) {}
  void press(stage::Vec2 at) {
    at_ = at;
    screen_.down(at);
  }
  void slideTo(stage::Vec2 to, float stride) {
    const stage::Vec2 from = at_;
    const int steps = std::max(1, int(from.distance(to) / stride));
    for (int i = 1; i <= steps; ++i) {
      screen_.frames(1);
      at_ = from + (to - from) * (float(i) / float(steps));
      screen_.move(at_);
    }
  }
  void lift() {
    screen_.frames(1);
    screen_.up(at_);
  }
  stage::Vec2 at() const { return at_; }

 private:
  ChildScreen& screen_;
  stage::Vec2 at_;
};

// The panel copy of a tool (drawn before the one in the hand), when it is the one to take: shown at full
// opacity and standing still.
std::optional<SeenNode> toolToTake(ChildScreen& screen, const char* picture) {
  auto take = [&]() -> std::optional<SeenNode> {
    const auto found = screen.find(picture);
    if (found.empty() || !found.front().onScreen() || found.front().opacity != 255) return std::nullopt;
    return found.front();
  };
  const auto first = take();
  if (!first) return std::nullopt;
  screen.wait(kGlance);
  const auto second = take();
  return second && second->at == first->at ? second : std::nullopt;
}

bool used(ChildScreen& screen, const char* picture) {
  const auto found = screen.find(picture);
  return found.empty() || found.front().opacity != 255;
}

// Takes the tool and learns where its working part (its brush box) rides from the finger.
stage::Vec2 take(ChildScreen& screen, Finger& finger, const ToolUse& use, const SeenNode& tool) {
  finger.press(tool.centre());
  finger.slideTo(tool.centre(), kScrubStride);
  std::optional<SeenNode> nearest;
  for (const SeenNode& box : screen.find(use.brushBox)) {
    if (!nearest || box.at.distance(finger.at()) < nearest->at.distance(finger.at())) nearest = box;
  }
  return nearest ? nearest->at - finger.at() : stage::Vec2{};
}

// Rubs the area's box row by row with the tool's working part until the tool is used up.
void scrub(ChildScreen& screen, const ToolUse& use, const SeenNode& tool) {
  Finger finger(screen);
  const stage::Vec2 aim = take(screen, finger, use, tool);
  for (int pass = 0; pass < kScrubPasses && !used(screen, use.tool); ++pass) {
    const auto area = screen.shown(use.area);
    if (!area) break;
    const stage::Rect box = area->box;
    bool rightwards = true;
    for (float y = box.minY(); y <= box.maxY() && !used(screen, use.tool); y += use.rowGap) {
      const float startX = rightwards ? box.minX() : box.maxX(), endX = rightwards ? box.maxX() : box.minX();
      finger.slideTo(stage::Vec2{startX, y} - aim, kScrubStride);
      finger.slideTo(stage::Vec2{endX, y} - aim, kScrubStride);
      rightwards = !rightwards;
    }
  }
  finger.lift();
}

// Carries the tool onto each target still to do, one stroke each.
void bringOnto(ChildScreen& screen, const ToolUse& use) {
  for (int tries = 0; tries < kMostTargetTries; ++tries) {
    std::optional<SeenNode> target;
    for (const char* picture : use.targets) {
      const auto candidate = screen.shown(picture);
      if (candidate && candidate->opacity == 255) {
        target = candidate;
        break;
      }
    }
    const auto tool = toolToTake(screen, use.tool);
    if (!target || !tool) return;
    Finger finger(screen);
    const stage::Vec2 aim = take(screen, finger, use, *tool);
    finger.slideTo(target->at - aim, kCarryStride);
    finger.lift();
    screen.wait(use.stroke);
  }
}

// The hand, where one shows.
std::optional<SeenNode> hand(ChildScreen& screen) {
  for (const SeenNode& node : screen.find("commonHint.png")) {
    if (node.visible && node.at.x < 1024 && node.at.y < 768) return node;
  }
  return std::nullopt;
}

}  // namespace

bool playTools(ChildScreen& screen, std::span<const ToolUse> uses, bool followTapHints) {
  double giveUp = screen.time() + kPatience;
  const double end = screen.time() + kLongestPlay;
  while (!nextButton(screen)) {
    if (screen.time() > std::min(giveUp, end)) return false;
    bool acted = false;
    for (const ToolUse& use : uses) {
      const auto tool = toolToTake(screen, use.tool);
      if (!tool) continue;
      if (use.targets.empty()) {
        scrub(screen, use, *tool);
      } else {
        bringOnto(screen, use);
      }
      acted = true;
      break;
    }
    if (!acted && followTapHints) {
      // A hand that taps in place (not one showing a drag) shows where to tap next.
      const auto hint = watchHand(screen, [&] { return hand(screen); });
      if (hint && !hint->drag) {
        screen.tap(hint->from);
        acted = true;
      }
    }
    if (acted) {
      giveUp = screen.time() + kPatience;
    } else {
      screen.wait(kGlance);
    }
  }
  return true;
}

}  // namespace game::testing
