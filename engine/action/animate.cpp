/*
 * Turns elapsed progress into a picture index and gives the sprite a texture only when that index
 * changes.
 */
#include "engine/action/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/sprite.h"

namespace stage {

// The base is initialized before frames_, so size() is read before the vector is moved from.
Animate::Animate(std::vector<std::string> frames, double delayPerFrame)
    : Clonable(delayPerFrame * static_cast<double>(frames.size())),
      frames_(std::move(frames)),
      delay_(delayPerFrame) {}

void Animate::start(Node* target) {
  TimedAction::start(target);
  // Forgets the last index so that a restarted run sets its first picture again.
  shown_ = -1;
}

void Animate::update(double progress) {
  auto* sprite = dynamic_cast<Sprite*>(target());
  if (!sprite || frames_.empty()) return;
  const int last = static_cast<int>(frames_.size()) - 1;
  // With 3 frames of 0.1 s, progress 0.5 gives index 1; progress 1 gives 3, cut to 2.
  const int frame =
      delay_ > 0
          ? std::min(last, static_cast<int>(std::floor((progress * duration() + kTimeTolerance) / delay_)))
          : last;
  if (frame == shown_) return;
  shown_ = frame;
  sprite->setTexture(frames_[frame]);
}

RefPtr<Action> animate(std::vector<std::string> frames, double delayPerFrame) {
  return makeRef<Animate>(std::move(frames), delayPerFrame);
}

}  // namespace stage
