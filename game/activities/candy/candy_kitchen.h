#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/vec2.h"
#include "engine/scene/node.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

namespace game {

// The candy kitchen as it stands when the activity starts: every sprite by its role, the tools with
// their drag copies and homes. It is built into the activity's layer in two halves, so that the layer can
// lay the frost's texture between them.
class CandyKitchen {
 public:
  // The tools, by the number that picks them everywhere.
  enum Tool : int32_t {
    kTowel = 0,
    kJug = 1,
    kSugar = 2,
    kFirstBottle = 3,
    kLastBottle = 7,
    kSpoon = 8,
    kPan = 9,
    kTray = 10,
  };
  static constexpr int kToolCount = 11;
  static constexpr int kTrayCups = 3;

  // The sprites that play a part, by role.
  enum Part {
    kBackground,
    kFinalCandy,
    kStove,
    kFire,
    kKnob,
    kFridge,
    kFridgeTray,
    kOpenDoor,
    kClosedDoor,
    kFrost,
    kProgressFrame,
    kProgressBack,
    kProgressGlass,
    // Inside the pan tool, so they move and hide with it.
    kBoilingCandy,
    kWater,
    kStirringSpoon,
    kSugarHeap,
    kColourSpot1,
    kColourSpot2,
    kColourSpot3,
    kPourBottle,
    kPourStream,
    kPouringJug,
    kSugarBag,
    kSugarDrop,
    kPanFront,
    // Inside the tray tool.
    kTrayCandy1,
    kTrayCandy2,
    kTrayCandy3,
    kServingPan,
    kPanCandy,
    kServingPanFront,
    kPartCount,
  };

  // One sprite of the layout and its look at the start (the layout tables are beside the builder).
  struct Placement;

  // The background, the stove and the fridge with their parts, and the frost (still clear).
  void addRoom(stage::Node& layer);
  // The progress bar, the tools off screen to the left (the pan at home, locked) with the pan's and the
  // tray's parts, the serving pan and the parked drag copies.
  void addTools(stage::Node& layer);

  stage::Sprite* operator[](Part part) const { return parts_[part]; }
  stage::Sprite* tool(int32_t number) const { return tools_[size_t(number)]; }
  std::span<stage::Sprite* const> tools() const { return tools_; }
  stage::Sprite* copy(int32_t number) const { return copies_[size_t(number)]; }
  stage::Vec2 home(int32_t number) const { return homes_[size_t(number)]; }
  stage::ProgressBar* progressBar() const { return progressBar_; }

 private:
  void add(stage::Node& layer, const Placement& placement);
  void addTool(stage::Node& layer, int32_t number);
  void addCopy(stage::Node& layer, int32_t number);

  std::array<stage::Sprite*, kPartCount> parts_{};
  std::array<stage::Sprite*, kToolCount> tools_{};
  std::array<stage::Sprite*, kToolCount> copies_{};
  std::array<stage::Vec2, kToolCount> homes_{};
  stage::ProgressBar* progressBar_ = nullptr;
};

}  // namespace game
