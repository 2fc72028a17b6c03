/*
 * Plays random input into the game: each event draws a number that picks the kind of action, and
 * touches aim at a point chosen from the nodes of the running scene or from the space around them.
 * All draws come from one seeded generator, so adding, removing or reordering a draw changes
 * everything after it for the same seed. Waits and the frames inside a gesture go through the
 * caller's callback, which can thus watch each frame. An action is noted in the trail before it is
 * carried out, so the trail already names it if it causes a failure.
 */
#include "tests/support/monkey/random_child.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>

#include "tools/common/scene_inspector.h"

namespace game::testing {
namespace {

// What a child is drawn to: everything that looks pressable on some screen (of the item pickers, a few
// category buttons, thumbnails and the page arrows; of the truck, its tools).
constexpr std::string_view kButtons[] = {
    "MainPlay.png",     "uiHome.png",       "uiMore.png",      "uiLevel.png",   "uiNext.png",
    "ExitYesBtn.png",   "ExitNoBtn.png",    "ExitMoreBtn.png", "Level1.png",    "Level2.png",
    "Level3.png",       "Level4.png",       "Level5.png",      "Level6.png",    "Level7.png",
    "Level8.png",       "BurnSprite.png",   "MVBtn2.png",      "MVBtn4.png",    "MVthumb13.png",
    "MVthumb43.png",    "DVbtn2.png",       "DVbtn5.png",      "DVthumb14.png", "DVthumb17.png",
    "DVthumb52.png",    "DVleft.png",       "DVright.png",     "CandyBtn3.png", "CandyBtn5.png",
    "CandyThumb14.png", "CandyThumb31.png", "VanBtn2.png",     "VanBtn3.png",   "VanThumb14.png",
    "VanThumb25.png",   "TCtool1.png",      "TCtool2.png",     "TCtool3.png",   "TCPtool1.png",
    "TCPtool2.png",
};
// Fingers well off the glass, on its very edges, and at the ends of the float range.
constexpr stage::Vec2 kFarPoints[] = {
    {-1e6f, -1e6f}, {1e9f, 384}, {512, -5000}, {0, 0}, {1024, 768}, {3e38f, 3e38f}, {-3e38f, 0}, {512, 1e7f},
};
// A tap, or a finger put down, moved or lifted on its own.
struct FingerEvent {
  const char* name;
  void (GameFixture::*send)(stage::Vec2);
};
// The order matters: oneEvent() takes row 0 for a tap and computes rows 1 to 3 from its roll.
constexpr FingerEvent kFingerEvents[] = {{"tap", &GameFixture::tap},
                                         {"down", &GameFixture::down},
                                         {"move", &GameFixture::move},
                                         {"up", &GameFixture::up}};
// A long press holds the finger still for this many frames (up to 3 s).
constexpr int kLongestPress = 180;
constexpr size_t kTrailLength = 16;

std::string at(stage::Vec2 p) {
  std::ostringstream out;
  out << "(" << p.x << ", " << p.y << ")";
  return out.str();
}

}  // namespace

RandomChild::RandomChild(GameFixture& game, uint64_t seed, std::function<void(int frames)> passFrames)
    : game_(game), random_(seed), passFrames_(std::move(passFrames)) {}

void RandomChild::note(const std::string& line) {
  std::ostringstream out;
  // Time and screen are read now, before the event acts, so the line shows where the event was
  // aimed.
  out << "t=" << game_.time() << " " << game_.sceneName() << ": " << line;
  trail_.push_back(out.str());
  if (trail_.size() > kTrailLength) trail_.pop_front();
}

std::string RandomChild::trail() const {
  std::ostringstream out;
  out << "\n  last events:";
  for (const std::string& line : trail_) out << "\n    " << line;
  return out.str();
}

std::vector<stage::Node*> RandomChild::nodes() {
  stage::Scene* scene = game_.director().runningScene();
  return scene ? tools::nodesInDrawingOrder(*scene) : std::vector<stage::Node*>{};
}

stage::Vec2 RandomChild::target() {
  // One roll decides everything: below 70 only the listed buttons qualify, 70 to 84 any shown
  // picture, 85 to 94 give a point on or around the screen, 95 to 99 a far one. A roll below 85
  // that finds no candidate falls through to the random point.
  const int roll = pick(0, 99);
  std::vector<stage::Node*> candidates;
  if (roll < 85) {
    for (stage::Node* node : nodes()) {
      const std::string picture = tools::pictureOf(*node);
      if (picture.empty() || !tools::isShown(*node)) continue;
      const bool button = std::find(std::begin(kButtons), std::end(kButtons), picture) != std::end(kButtons);
      if (button || roll >= 70) candidates.push_back(node);
    }
  }
  if (!candidates.empty()) {
    const stage::Rect box = tools::worldBox(*candidates[size_t(pick(0, int(candidates.size()) - 1))]);
    // Any spot in the box may be hit, not just its centre. The node is used at once, before a
    // passing frame could remove it.
    return {box.minX() + box.size.width * pickFloat(0, 1), box.minY() + box.size.height * pickFloat(0, 1)};
  }
  // This is the 1024 x 768 screen with a margin of 200 on each side.
  if (roll < 95) return {pickFloat(-200, 1224), pickFloat(-200, 968)};
  return kFarPoints[pick(0, int(std::size(kFarPoints)) - 1)];
}

void RandomChild::drag() {
  const stage::Vec2 from = target();
  // Both ends are chosen before the finger goes down, so `to` is where its node was then, even if
  // the node moves during the drag.
  const stage::Vec2 to = target();
  const int steps = pick(1, 6);
  note("drag " + at(from) + " -> " + at(to) + " in " + std::to_string(steps));
  game_.down(from);
  for (int i = 1; i <= steps; ++i) {
    passFrames_(1);
    // With 4 steps the moves land at 1/4, 1/2, 3/4 and the full way. The casts matter, as
    // whole-number division would give 0 until the last step.
    game_.move(from + (to - from) * (float(i) / float(steps)));
  }
  passFrames_(1);
  game_.up(to);
}

void RandomChild::longPress() {
  const stage::Vec2 p = target();
  // At 60 frames a second this is 0.5 to 3 s.
  const int frames = pick(30, kLongestPress);
  note("long press " + at(p) + " for " + std::to_string(frames) + " frames");
  game_.down(p);
  passFrames_(frames);
  game_.up(p);
}

void RandomChild::oneEvent() {
  const int roll = pick(0, 99);
  // In the background, rolls 0 to 39 bring the game back. Higher rolls act as usual, so rolls 40
  // to 51 still send moves and lifts, but no taps or downs.
  if (game_.host().inBackground() && roll < 40) {
    note("foreground");
    game_.foreground();
  } else if (roll < 52) {
    // Rolls 0 to 27 tap, 28 to 35 put a finger down, 36 to 43 move it and 44 to 51 lift it.
    // Nothing pairs these events, so a finger may stay down through later ones.
    const FingerEvent& event = kFingerEvents[roll < 28 ? 0 : 1 + (roll - 28) / 8];
    const stage::Vec2 p = target();
    note(event.name + (" " + at(p)));
    (game_.*event.send)(p);
  } else if (roll < 61) {
    drag();
  } else if (roll < 64) {
    longPress();
  } else if (roll < 73) {
    const int presses = pick(1, 4);
    // With gap 0 no frame passes between the presses, so they all arrive within the same frame.
    const int gap = pick(0, 1);
    note("back x" + std::to_string(presses) + " gap " + std::to_string(gap));
    for (int i = 0; i < presses; ++i) {
      game_.back();
      passFrames_(gap);
    }
  } else if (roll < 76) {
    note("other key");
    game_.otherKey();
  } else if (roll < 80) {
    note("background");
    game_.background();
  } else if (roll < 81) {
    note("look");
    game_.host().drawFrame();
  } else if (roll < 92) {
    const int frames = pick(1, 12);
    note("wait " + std::to_string(frames) + " frames");
    passFrames_(frames);
  } else {
    // At 60 frames a second this is 0.5 to 5 s, so the longer waits can outlast the loading
    // screen's 4 s.
    const int frames = pick(30, 300);
    note("wait " + std::to_string(frames) + " frames");
    passFrames_(frames);
  }
}

}  // namespace game::testing
