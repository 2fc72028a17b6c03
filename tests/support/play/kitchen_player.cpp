#include <map>
#include <optional>
#include <set>

#include "tests/support/play/activity_players.h"

namespace game::testing {
namespace {

// Longer than the kitchen leaves the child without a hand to follow or a bottle to pour, and longer
// than the whole level takes.
constexpr double kPatience = 15;
constexpr double kLongestPlay = 300;
constexpr double kGlance = 0.1;
constexpr int kCarryMoves = 12;
constexpr float kScrubRowGap = 30, kScrubStride = 15, kScrubInset = 20;
constexpr int kScrubPasses = 4;
// What a pour takes, water, sugar or a colour: the next bottle waits for it.
constexpr double kPour = 4.5;

// What a child can carry in the kitchen, as it looks in the hand.
constexpr const char* kCarried[] = {
    "CMjug.png",          "CMsuger.png",        "CMcolorBottle1.png", "CMcolorBottle2.png",
    "CMcolorBottle3.png", "CMcolorBottle4.png", "CMcolorBottle5.png", "CMspoonUse.png",
    "CMpan.png",          "CMtray.png",         "CMtowelUse.png",
};
constexpr const char* kWater = "CMjug.png";
constexpr const char* kBottle = "CMcolorBottle%d.png";
constexpr int kBottles = 5;
constexpr const char* kTowelInHand = "CMtowelUse.png";
constexpr const char* kFrostedFridge = "CMfridge.png";

bool onTheGlass(stage::Vec2 p) { return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768; }

std::optional<SeenNode> hand(ChildScreen& screen) {
  for (const SeenNode& node : screen.find("commonHint.png")) {
    if (node.visible && onTheGlass(node.at)) return node;
  }
  return std::nullopt;
}

class KitchenChild {
 public:
  explicit KitchenChild(ChildScreen& screen) : screen_(screen) {}

  bool play() {
    double giveUp = screen_.time() + kPatience;
    const double end = screen_.time() + kLongestPlay;
    while (!nextButton(screen_)) {
      if (screen_.time() > std::min(giveUp, end)) return false;
      if (step()) {
        giveUp = screen_.time() + kPatience;
      } else {
        screen_.wait(kGlance);
      }
    }
    return true;
  }

 private:
  // One thing to do: follow the hand, or pour a colour where the water went when no hand shows.
  bool step() {
    if (const auto hint = watchHand(screen_, [&] { return hand(screen_); })) {
      if (!hint->drag) {
        screen_.tap(hint->from);
      } else if (carry(hint->from, hint->to) == kWater && !pourPoint_) {
        pourPoint_ = hint->to;
      }
      return true;
    }
    const auto bottle = freshBottle();
    if (!bottle || !pourPoint_ || screen_.time() < lastCarry_ + kPour) return false;
    tried_.insert(bottle->picture);
    carry(bottle->centre(), *pourPoint_);
    return true;
  }

  // A bottle not poured yet, standing still at full opacity: the bottles come without a hand. A poured
  // one looks the same but pours no more, so a child tries each colour once.
  std::optional<SeenNode> freshBottle() {
    for (int n = 1; n <= kBottles; ++n) {
      const std::string picture = formed(kBottle, n);
      if (tried_.contains(picture)) continue;
      for (const SeenNode& node : screen_.find(picture)) {
        if (node.onScreen() && node.opacity == 255 && node.actions == 0) return node;
      }
    }
    return std::nullopt;
  }

  // Every carryable node on screen, by id.
  std::map<int64_t, stage::Vec2> carryable() {
    std::map<int64_t, stage::Vec2> places;
    for (const char* picture : kCarried) {
      for (const SeenNode& node : screen_.find(picture)) places[node.id] = node.at;
    }
    return places;
  }

  // What came up under the finger: the shown carryable node nearest it that moved or appeared.
  std::optional<SeenNode> held(const std::map<int64_t, stage::Vec2>& before, const char** picture) {
    std::optional<SeenNode> best;
    for (const char* name : kCarried) {
      for (const SeenNode& node : screen_.find(name)) {
        const auto was = before.find(node.id);
        if (!node.visible || (was != before.end() && was->second == node.at)) continue;
        if (!best || node.at.distance(finger_) < best->at.distance(finger_)) {
          best = node;
          *picture = name;
        }
      }
    }
    return best;
  }

  // Takes what lies at `from` and moves the finger until it stands at `to`, or rubs the frost with it
  // when it is the towel; returns the picture of what was in the hand.
  std::string carry(stage::Vec2 from, stage::Vec2 to) {
    const auto before = carryable();
    screen_.down(finger_ = from);
    const stage::Vec2 start = from + stage::Vec2{4, -4};
    slide(start);
    const char* picture = "";
    const auto inHand = held(before, &picture);
    const stage::Vec2 hold = inHand ? inHand->at - finger_ : stage::Vec2{};
    if (std::string(picture) == kTowelInHand) {
      scrubFrost(hold);
    } else {
      const stage::Vec2 endAt = to - hold;
      for (int i = 1; i <= kCarryMoves; ++i) slide(start + (endAt - start) * (float(i) / kCarryMoves));
    }
    screen_.frames(1);
    screen_.up(finger_);
    lastCarry_ = screen_.time();
    return picture;
  }

  // Rubs the towel back and forth over the fridge until the kitchen takes it from the hand.
  void scrubFrost(stage::Vec2 hold) {
    const auto fridge = screen_.find(kFrostedFridge);
    if (fridge.empty()) return;
    const stage::Rect box = fridge.front().box;
    for (int pass = 0; pass < kScrubPasses; ++pass) {
      bool leftToRight = true;
      for (float y = box.minY() + kScrubInset; y < box.maxY() - kScrubInset; y += kScrubRowGap) {
        for (float x = box.minX() + kScrubInset; x < box.maxX() - kScrubInset; x += kScrubStride) {
          const stage::Vec2 at{leftToRight ? x : box.maxX() + box.minX() - x, y};
          slide(at - hold);
          if (!towelAt(at)) return;
        }
        leftToRight = !leftToRight;
      }
    }
  }

  bool towelAt(stage::Vec2 at) {
    for (const SeenNode& node : screen_.find(kTowelInHand)) {
      if (node.visible && node.at.distance(at) <= 1) return true;
    }
    return false;
  }

  void slide(stage::Vec2 to) {
    screen_.frames(1);
    screen_.move(finger_ = to);
  }

  ChildScreen& screen_;
  stage::Vec2 finger_;
  // Where the water went: the colours go there too.
  std::optional<stage::Vec2> pourPoint_;
  double lastCarry_ = 0;
  std::set<std::string> tried_;
};

}  // namespace

bool playCandyMaking(ChildScreen& screen) { return KitchenChild(screen).play(); }

}  // namespace game::testing
