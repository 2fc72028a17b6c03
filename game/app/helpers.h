#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "engine/base/size.h"
#include "engine/base/vec2.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace game {

// The spoken praise, indexed by the random number modulo 11.
inline constexpr std::array<const char*, 11> kPraiseSounds = {
    "Excelent.mp3", "Good Job.mp3", "GOOD_JOB.mp3", "Great Work.mp3", "Great.mp3",     "nice.mp3",
    "owsome.mp3",   "Perfect.mp3",  "wow.mp3",      "pretty.mp3",     "well-done.mp3",
};
// The sparkle sounds, indexed by the random number's two lowest bits.
inline constexpr std::array<const char*, 4> kSparkleSounds = {"Sparkle 1.mp3", "Sparkle 2.mp3",
                                                              "Sparkle 3.mp3", "Sparkle 4.mp3"};

// The centre of the design area, where a full-window picture stands.
inline constexpr stage::Vec2 kWindowCentre{512, 384};
// Where a sprite that exists but is not in use waits, far off screen (tools out of the hand, brush
// boxes, the hint hand).
inline constexpr stage::Vec2 kParked{999999, 999999};
// The tool index that means no tool is in the finger.
inline constexpr int32_t kNoTool = 100;

// A new scene holding one new `Screen` layer built from `args`: each screen's createScene().
template <typename Screen, typename... Args>
stage::RefPtr<stage::Scene> sceneWith(Args&&... args) {
  auto scene = stage::Scene::create();
  scene->addChild(stage::makeRef<Screen>(std::forward<Args>(args)...));
  return scene;
}

// The screen's own layer that holds `node`: its ancestor (or itself) right below the scene, or its
// topmost ancestor while it is in no scene yet (a layer still building itself).
stage::Node* screenLayer(stage::Node* node);

// The picture named by a format with one number per %d, e.g. numbered("DV%d%d.png", 2, 3).
template <typename... Numbers>
std::string numbered(const char* format, Numbers... numbers) {
  char name[64];
  std::snprintf(name, sizeof name, format, int(numbers)...);
  return name;
}

// Whether `point`, in the parent's space, lies in the node's box.
inline bool holds(const stage::Node* node, stage::Vec2 point) {
  return node->boundingBox().containsPoint(point);
}

// A picture and where it stands: one row of a screen's layout table.
struct Placement {
  const char* picture;
  stage::Vec2 position;
};

// Adds a picture that fills the window, at z-order 0: at the window's centre, stretched across to the
// window's width; the parent owns it.
stage::Sprite* createBackdrop(stage::Node* parent, const std::string& picture);

// The first of `tools` that is shown, stands at `opacity` (the one that marks it ready to take) and
// whose box holds `point`, or -1.
int toolAt(std::span<stage::Sprite* const> tools, stage::Vec2 point, uint8_t opacity);

// Adds a sprite of the named picture to `parent` at z-order 0 and places it; the parent owns it.
stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position);
// The same for one row of a layout table.
stage::Sprite* createSprite(stage::Node* parent, const Placement& placement);
// The same at a given z-order.
stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position, int32_t z);

// The sound of a pick from an item panel or a tool.
void tapSound();
// The sound of a menu or overlay button.
void buttonSound();
// One of the four sparkle sounds, at random; accompanies particle bursts.
void particleSound();
// Plays the named sound once.
void playSoundOnce(const char* file);
// Spoken praise, one of eleven at random, for a finished step or activity.
void appriciation();

// The top corner of the screen a corner button stands in.
enum class Corner { Left, Right };
// Where a corner button stands: 0.55 of its width in from the screen's edge (which lies `iDiffBtnX`
// beyond the design area) and `drop` of its height below the room kept for the top banner. Worked in
// double from the picture's size, kept in float.
stage::Vec2 cornerPlace(stage::Size picture, Corner corner, double drop);

// A More button pressed: its sound and press effect, then the more-apps page. The button stays busy
// (an action runs on it) for a few seconds, so that its screen ignores it meanwhile.
void pressMore(stage::Node* button);

// The press effect: the node dips by 0.1 on both axes and returns to its scale of now, 0.2 s each way.
void SimpleEffect(stage::Node* node);

}  // namespace game
