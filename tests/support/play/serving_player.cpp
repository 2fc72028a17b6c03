#include <optional>

#include "tests/support/play/activity_players.h"

namespace game::testing {
namespace {

constexpr int kCandies = 4;
// Longer than any step of the shop takes to come round (a customer walking out and the next one in).
constexpr double kPatience = 30;
constexpr double kGlance = 0.1;
constexpr int kFeedMoves = 10;
// The candy in the finger is drawn above the tray and the menu.
constexpr int kHeldZ = 5;

// The hands on screen: the one on the menu points at the tick to tap, the overlay's shows the drags.
struct Hands {
  std::optional<SeenNode> menu, drag;
};

Hands hands(ChildScreen& screen) {
  Hands found;
  const auto menus = screen.find("CSmenu.png");
  for (const SeenNode& hand : screen.find("commonHint.png")) {
    // A hand waiting off screen, or faded out between its taps, still counts where it stands.
    if (!hand.visible || hand.at.x >= 1024) continue;
    const bool onMenu = !menus.empty() && menus.front().contains(hand.at);
    (onMenu ? found.menu : found.drag) = hand;
  }
  return found;
}

// She is thinking of a candy: her bubble is up and the menu hand points at its tick.
std::optional<SeenNode> thoughtTick(ChildScreen& screen) {
  const auto bubbles = screen.find("CSthinking.png");
  if (bubbles.empty() || bubbles.front().scale.x != 1) return std::nullopt;
  return hands(screen).menu;
}

std::optional<SeenNode> heldCandy(ChildScreen& screen) {
  for (int candy = 1; candy <= kCandies; ++candy) {
    for (const SeenNode& node : screen.find(formed("CScandy%d.png", candy))) {
      if (node.z == kHeldZ && node.at.x < 1024) return node;
    }
  }
  return std::nullopt;
}

// Picks the candy up where the hand starts and carries it so that it lands where the hand ends.
void feed(ChildScreen& screen, const HandHint& stroke) {
  screen.down(stroke.from);
  screen.frames(1);
  const auto held = heldCandy(screen);
  const stage::Vec2 finger = held ? stroke.to - (held->at - stroke.from) : stroke.to;
  for (int step = 1; step <= kFeedMoves; ++step) {
    screen.frames(1);
    screen.move(stroke.from + (finger - stroke.from) * (float(step) / kFeedMoves));
  }
  screen.frames(1);
  screen.up(finger);
}

enum class Served { Nothing, Ticked, Fed };

// One thing a child does in the shop, reading what it shows.
Served serveStep(ChildScreen& screen) {
  if (auto tick = thoughtTick(screen)) {
    screen.tap(tick->at);
    return Served::Ticked;
  }
  const auto stroke = watchHand(screen, [&] { return hands(screen).drag; });
  if (!stroke || !stroke->drag) return Served::Nothing;
  feed(screen, *stroke);
  return Served::Fed;
}

// Serves until `done` holds; false when nothing was left to do for longer than a child waits.
bool serveUntil(ChildScreen& screen, const std::function<bool(Served)>& done) {
  double giveUp = screen.time() + kPatience;
  for (Served served = Served::Nothing; !done(served);) {
    if (screen.time() > giveUp) return false;
    served = serveStep(screen);
    if (served == Served::Nothing) {
      screen.wait(kGlance);
    } else {
      giveUp = screen.time() + kPatience;
    }
  }
  return true;
}

}  // namespace

bool serveCustomer(ChildScreen& screen) {
  int fed = 0;
  return serveUntil(screen, [&](Served served) { return (fed += served == Served::Fed) == kCandies; });
}

bool playServing(ChildScreen& screen) {
  return serveUntil(screen, [&](Served) { return nextButton(screen).has_value(); });
}

}  // namespace game::testing
