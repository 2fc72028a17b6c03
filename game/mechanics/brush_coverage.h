#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/base/vec2.h"
#include "engine/scene/node.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "game/app/helpers.h"
#include "game/mechanics/rubbing_sound.h"

namespace game {

// Rubbing a surface clean. What the surface looked like before is baked into a window-sized texture
// over what rubbing reveals; the finger's path stamps an erasing brush into it. A list of checkpoints
// stands for the work left: one is struck per move when it lies in the brush box, an unseen sprite the
// activity keeps near the finger, and when few are left the step completes (texture cleared, burst,
// tool home). Erasing never looks at the checkpoints, nor the checkpoints at the pixels.
class BrushCoverage {
 public:
  // What one tool stamps: a picture at a scale, `offset` from the finger's path.
  struct Stamp {
    const char* picture;
    float scale;
    stage::Vec2 offset;
  };
  // An activity's instance, as data.
  struct Instance {
    std::span<const Stamp> stamps;  // by tool index; a tool beyond the list stamps nothing
    int32_t brushBoxZ;
    float brushBoxScale;
    size_t threshold;            // the step completes once a strike leaves this many checkpoints or fewer
    bool brushBoxShown = false;  // a shown box must be hidden some other way (behind the background)
  };

  // Adds the texture (at the window centre, z-order 0, so it draws above the sprites `owner` holds
  // already) and the parked brush box to `owner`. `sound` is stopped when the step completes.
  BrushCoverage(const Instance& instance, stage::Node& owner, RubbingSound& sound);

  // Runs at each struck checkpoint, before it leaves the list.
  void onStrike(std::function<void()> hook) { onStrike_ = std::move(hook); }
  // Runs when the step completes, after the burst and with the tool already let go.
  void onComplete(std::function<void(int32_t tool)> hook) { onComplete_ = std::move(hook); }
  // Runs once the completing tool's in-hand sprite is home and parked.
  void onToolHome(std::function<void(int32_t tool)> hook) { onToolHome_ = std::move(hook); }
  // The sprite that follows the finger while `tool` is held, and where it flies at completion.
  void setToolSprite(int32_t tool, stage::Node* inHand, stage::Vec2 home);

  // Loads `checkpoints` (in striking order) and draws `nodes`, in order, into the texture as the frame
  // would draw them, with the screen's layer briefly at scale 1 so they land where the texture shows
  // them. The texture keeps what it held; hiding what it now stands for is the activity's part. The
  // completion burst will stand at `anchor`'s position.
  void visitAll(std::span<const stage::Vec2> checkpoints, const std::vector<stage::Node*>& nodes,
                stage::Node* anchor);
  // A touch began at `point` (the owner's coordinates): the next stroke starts there.
  void beginStroke(stage::Vec2 point) { previous_ = point; }
  // The finger moved to `point` with `tool` in it, and the activity has moved the brush box: stamps
  // from the previous point (one unit apart, at random whole-degree rotations, none at `point`
  // itself), then strikes the first checkpoint in the box. When that completes the step, `tool`
  // becomes kNoTool.
  void masking(stage::Vec2 point, int32_t& tool);

  stage::Sprite* brushBox() const { return brushBox_; }
  stage::RenderTexture* texture() const { return texture_; }
  // Checkpoints still to strike.
  size_t checkpointsLeft() const { return checkpoints_.size(); }

 private:
  struct ToolSprite {
    stage::Node* inHand = nullptr;
    stage::Vec2 home;
  };

  void stamp(const Stamp& stamp, stage::Vec2 from, stage::Vec2 to);
  void strike(int32_t& tool);
  void complete(int32_t& tool);

  const Instance instance_;
  stage::Node& owner_;
  RubbingSound& sound_;
  stage::RenderTexture* texture_ = nullptr;
  stage::Sprite* brushBox_ = nullptr;
  stage::Node* anchor_ = nullptr;
  std::vector<stage::Vec2> checkpoints_;
  std::vector<ToolSprite> tools_;
  stage::Vec2 previous_;
  std::function<void()> onStrike_;
  std::function<void(int32_t)> onComplete_;
  std::function<void(int32_t)> onToolHome_;
};

}  // namespace game
