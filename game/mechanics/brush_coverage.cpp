/*
 * Turns finger movement into erased pixels and struck checkpoints. An activity loads a surface
 * with visitAll, marks each touch with beginStroke and then calls masking for every move, after
 * placing the brush box. Each move erases along the path and may strike one checkpoint; the strike
 * that leaves few enough runs complete(), which lets go of the tool and calls the activity's
 * hooks. The owner and the sound are held by reference and must outlive this object.
 */
#include "game/mechanics/brush_coverage.h"

#include <algorithm>
#include <cmath>

#include "engine/action/actions.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "game/app/helpers.h"
#include "game/mechanics/completion_burst.h"

namespace game {
namespace {

constexpr const char* kBrushBoxPicture = "BurnSprite.png";
constexpr double kHomeFlight = 0.3;
// Stamps turn by a whole number of degrees, 0 to 360 inclusive.
constexpr uint32_t kTurns = 361;

}  // namespace

BrushCoverage::BrushCoverage(const Instance& instance, stage::Node& owner, RubbingSound& sound)
    : instance_(instance), owner_(owner), sound_(sound) {
  const stage::Size window = stage::currentEngine().director().windowSize();
  auto texture = stage::RenderTexture::create(int(window.width), int(window.height));
  texture->setPosition(window.width / 2, window.height / 2);
  owner_.addChild(texture, 0);
  texture_ = texture.get();
  brushBox_ = createSprite(&owner_, kBrushBoxPicture, kParked, instance_.brushBoxZ);
  brushBox_->setScale(instance_.brushBoxScale);
  brushBox_->setVisible(instance_.brushBoxShown);
}

void BrushCoverage::setToolSprite(int32_t tool, stage::Node* inHand, stage::Vec2 home) {
  if (tool < 0) return;
  // Setting tool 3 first grows the list to four; entries 0 to 2 have no sprite until they are set.
  if (size_t(tool) >= tools_.size()) tools_.resize(size_t(tool) + 1);
  tools_[size_t(tool)] = {inHand, home};
}

void BrushCoverage::visitAll(std::span<const stage::Vec2> checkpoints, const std::vector<stage::Node*>& nodes,
                             stage::Node* anchor) {
  checkpoints_.assign(checkpoints.begin(), checkpoints.end());
  anchor_ = anchor;
  stage::Node* screen = screenLayer(&owner_);
  const float sx = screen->scaleX(), sy = screen->scaleY();
  screen->setScale(1);
  texture_->begin();
  for (stage::Node* node : nodes) texture_->drawNode(*node);
  texture_->end();
  screen->setScale(sx, sy);
}

void BrushCoverage::masking(stage::Vec2 point, int32_t& tool) {
  // The point advances even for a tool that stamps nothing, so the next segment still starts where
  // the finger was.
  const stage::Vec2 from = std::exchange(previous_, point);
  if (tool >= 0 && size_t(tool) < instance_.stamps.size()) stamp(instance_.stamps[size_t(tool)], from, point);
  if (!checkpoints_.empty()) strike(tool);
}

void BrushCoverage::stamp(const Stamp& stamp, stage::Vec2 from, stage::Vec2 to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // A move that goes nowhere stamps nothing, and the division by distance below never sees zero.
  if (distance <= 0) return;
  // One sprite for the whole path, moved and turned for each stamp: a stroke draws hundreds.
  auto brush = stage::Sprite::create(stamp.picture);
  brush->setScale(stamp.scale);
  brush->setBlendMode(stage::BlendMode::Erase);
  texture_->begin();
  // A path of length 3 is stamped at 0, 1/3 and 2/3 of the way; its end is left to the next
  // segment, which starts there.
  for (int k = 0; float(k) < distance; ++k) {
    const float f = float(k) / distance;
    brush->setPosition(stage::Vec2{from.x + f * dx, from.y + f * dy} + stamp.offset);
    brush->setRotation(float(stage::random32() % kTurns));
    texture_->drawNode(*brush);
  }
  texture_->end();
}

void BrushCoverage::strike(int32_t& tool) {
  const stage::Rect box = brushBox_->boundingBox();
  const auto hit = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                                [&](stage::Vec2 p) { return box.containsPoint(p); });
  if (hit == checkpoints_.end()) return;
  // The hook runs while the struck point still counts in checkpointsLeft(). It must not load new
  // checkpoints, as that would invalidate `hit`.
  if (onStrike_) onStrike_();
  checkpoints_.erase(hit);
  // With 20 checkpoints and a threshold of 3, the 17th strike completes the step.
  if (checkpoints_.size() <= instance_.threshold) complete(tool);
}

void BrushCoverage::complete(int32_t& tool) {
  sound_.stop();
  // An empty list keeps masking from striking, and so from completing again, until visitAll loads
  // a new one.
  checkpoints_.clear();
  texture_->clear(stage::Color4B{});
  completionBurst(&owner_, anchor_ ? anchor_->position() : stage::Vec2{});
  // `tool` is the caller's own variable: it is emptied before the hook runs, and `done` keeps the
  // index for the hooks and the flight home.
  const int32_t done = std::exchange(tool, kNoTool);
  if (onComplete_) onComplete_(done);
  // Copied after the hook, so a sprite or home that the hook sets for this tool is the one used.
  const ToolSprite held = done >= 0 && size_t(done) < tools_.size() ? tools_[size_t(done)] : ToolSprite{};
  auto arrived = [this, done] {
    if (onToolHome_) onToolHome_(done);
  };
  // With no sprite to fly home, the tool counts as home at once. Otherwise the callback runs after
  // the 0.3 s flight and uses this object, which must still exist then.
  if (!held.inHand) {
    arrived();
    return;
  }
  held.inHand->runAction(stage::sequence(
      {stage::moveTo(kHomeFlight, held.home), stage::place(kParked), stage::callback(arrived)}));
}

}  // namespace game
