#include "game/activities/candy/candy_kitchen.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/action/animate.h"
#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

using stage::Vec2;

// Which node a sprite of the layout hangs from; its position is in that node's local space.
enum class Holder { Layer, Stove, Fridge, ProgressFrame, Pan, Tray, ServingPan };

constexpr uint8_t kClear = 0;
constexpr uint8_t kLocked = 254;
constexpr Vec2 kNoScale{1, 1};
constexpr Vec2 kShrunk{0, 0};
constexpr Vec2 kCentred{0.5f, 0.5f};

// A tool: its picture, where it waits before it slides in and the picture its drag copy shows.
struct ToolRow {
  const char* picture;
  Vec2 start;
  const char* copy;
};
constexpr ToolRow kTools[CandyKitchen::kToolCount] = {
    {"CMtowel.png", {-1236, 192}, "CMtowelUse.png"},
    {"CMjug.png", {-1296, 260}, "CMjug.png"},
    {"CMsuger.png", {-1314, 310}, "CMsuger.png"},
    {"CMcolorBottle1.png", {-1376, 304}, "CMcolorBottle1.png"},
    {"CMcolorBottle2.png", {-1276, 303}, "CMcolorBottle2.png"},
    {"CMcolorBottle3.png", {-1187, 304}, "CMcolorBottle3.png"},
    {"CMcolorBottle4.png", {-1327, 211}, "CMcolorBottle4.png"},
    {"CMcolorBottle5.png", {-1226, 211}, "CMcolorBottle5.png"},
    {"CMspoon.png", {-1300, 211}, "CMspoonUse.png"},
    {"CMpan.png", {624, 309}, "CMpan.png"},
    {"CMtray.png", {-1300, 211}, "CMtray.png"},
};
// A tool slides in by this much to reach its home; the pan starts at home.
constexpr Vec2 kToolSlide{1500, 0};

constexpr const char* kPanCandyPicture = "CMpanAni3.png";
constexpr const char* kPanFrontPicture = "CMpanFront.png";
constexpr const char* kTrayCandyPicture = "CMtrayCandy.png";
constexpr Vec2 kPanCandyPlace{157, 91};
constexpr Vec2 kTrayCupPlaces[CandyKitchen::kTrayCups] = {{115, 115}, {229, 113}, {339, 114}};

constexpr const char* kBoilingFrames[] = {"CMpanAni1.png", "CMpanAni2.png", "CMpanAni3.png"};
constexpr double kBoilingFrame = 0.25;
constexpr Vec2 kStirringPath[] = {{227, 118}, {128, 155}, {198, 174}, {272, 163}};
constexpr double kStirringLeg = 0.3;

}  // namespace

struct CandyKitchen::Placement {
  Part part;
  const char* picture;
  Holder holder;
  Vec2 position = {};
  int z = 0;
  uint8_t opacity = 255;
  Vec2 scale = kNoScale;
  bool visible = true;
  float rotation = 0;
  Vec2 anchor = kCentred;
  bool atHolderCentre = false;  // placed at half the holder's content size instead of `position`
};

namespace {

using Placement = CandyKitchen::Placement;
using K = CandyKitchen;

// In creation order: later siblings of the same z-order draw above earlier ones.
const Placement kRoom[] = {
    {.part = K::kBackground, .picture = "CMbg.png", .holder = Holder::Layer, .atHolderCentre = true},
    {.part = K::kFinalCandy, .picture = "CMfinalCandy.png", .holder = Holder::Layer, .position = {1967, 308}, .z = 10},
    {.part = K::kStove, .picture = "CMstove.png", .holder = Holder::Layer, .position = {528, 203}},
    {.part = K::kFire, .picture = "CMstoveFire.png", .holder = Holder::Stove, .position = {153, 138}, .opacity = kClear},
    {.part = K::kKnob, .picture = "CMoff.png", .holder = Holder::Stove, .position = {172, 34}},
    {.part = K::kFridge, .picture = "CMfridge.png", .holder = Holder::Layer, .position = {2283, 319}},
    {.part = K::kFridgeTray,
     .picture = "CMfridgeTray.png",
     .holder = Holder::Fridge,
     .position = {196, 153},
     .opacity = kClear,
     .scale = {0.55f, 0.55f}},
    {.part = K::kOpenDoor,
     .picture = "CMfridgeDoor.png",
     .holder = Holder::Fridge,
     .position = {343, 169},
     .opacity = kClear,
     .scale = {0.25f, 1}},
    {.part = K::kClosedDoor, .picture = "CMfridgeDoor.png", .holder = Holder::Fridge, .position = {213, 171}},
    {.part = K::kFrost, .picture = "CMfridgeIce.png", .holder = Holder::Layer, .position = {781, 318}, .opacity = kClear},
};

const Placement kProgress[] = {
    {.part = K::kProgressFrame,
     .picture = "FSPBFrame0.png",
     .holder = Holder::Layer,
     .position = {490, 384},
     .visible = false},
    {.part = K::kProgressBack, .picture = "FSPBFrame2.png", .holder = Holder::ProgressFrame, .position = {45, 230}},
};
constexpr const char* kProgressBarPicture = "FSPBFrame3.png";
constexpr Vec2 kProgressBarPlace{45, 230};
// The bar fills from the bottom up.
constexpr Vec2 kProgressBarMidpoint{0, 0};
constexpr Vec2 kProgressBarRate{0, 1};
// Drawn above the bar.
const Placement kGlass{
    .part = K::kProgressGlass, .picture = "FSPBFrame1.png", .holder = Holder::ProgressFrame, .position = {45, 230}};

const Placement kPanParts[] = {
    {.part = K::kBoilingCandy, .picture = "CMpanAni1.png", .holder = Holder::Pan, .position = {157, 91}, .opacity = kClear},
    {.part = K::kWater, .picture = "CMpanWater.png", .holder = Holder::Pan, .opacity = kClear, .atHolderCentre = true},
    {.part = K::kStirringSpoon, .picture = "CMspoonUse1.png", .holder = Holder::Pan, .position = {272, 163}, .opacity = kClear},
    {.part = K::kSugarHeap, .picture = "CMsugerPan.png", .holder = Holder::Pan, .position = {167, 112}, .scale = kShrunk},
    {.part = K::kColourSpot1, .picture = "CMcolo1.png", .holder = Holder::Pan, .position = {116, 116}, .scale = kShrunk},
    {.part = K::kColourSpot2, .picture = "CMcolo1.png", .holder = Holder::Pan, .position = {196, 91}, .scale = kShrunk},
    {.part = K::kColourSpot3, .picture = "CMcolo1.png", .holder = Holder::Pan, .position = {156, 81}, .scale = kShrunk},
    {.part = K::kPourBottle,
     .picture = "CMcolorBottle1.png",
     .holder = Holder::Pan,
     .position = {250, 262},
     .opacity = kClear,
     .rotation = -100},
    {.part = K::kPourStream, .picture = "CMpour.png", .holder = Holder::Pan, .position = {139, 178}, .opacity = kClear},
    {.part = K::kPouringJug, .picture = "CMwaterJugAni1.png", .holder = Holder::Pan, .position = {261, 242}, .opacity = kClear},
    {.part = K::kSugarBag, .picture = "CMsugerUse.png", .holder = Holder::Pan, .position = {43, 266}, .opacity = kClear},
    {.part = K::kSugarDrop,
     .picture = "CMsugerDrop.png",
     .holder = Holder::Pan,
     .position = {162, 248},
     .scale = kShrunk,
     .anchor = {0.5f, 1}},
    {.part = K::kPanFront, .picture = kPanFrontPicture, .holder = Holder::Pan, .atHolderCentre = true},
};

const Placement kTrayCandies[] = {
    {.part = K::kTrayCandy1, .picture = kTrayCandyPicture, .holder = Holder::Tray, .position = kTrayCupPlaces[0], .opacity = kClear},
    {.part = K::kTrayCandy2, .picture = kTrayCandyPicture, .holder = Holder::Tray, .position = kTrayCupPlaces[1], .opacity = kClear},
    {.part = K::kTrayCandy3, .picture = kTrayCandyPicture, .holder = Holder::Tray, .position = kTrayCupPlaces[2], .opacity = kClear},
};

const Placement kServing[] = {
    {.part = K::kServingPan,
     .picture = "CMpan.png",
     .holder = Holder::Layer,
     .position = {780, 238},
     .scale = {0.85f, 0.85f},
     .visible = false},
    // Anchored at its bottom edge, so that it sinks into the pan while it is poured out; its height is
    // set once the picture is known.
    {.part = K::kPanCandy, .picture = kPanCandyPicture, .holder = Holder::ServingPan, .anchor = {0.5f, 0}},
    {.part = K::kServingPanFront, .picture = kPanFrontPicture, .holder = Holder::ServingPan, .atHolderCentre = true},
};

Vec2 centreOf(const stage::Node& node) {
  const stage::Size size = node.contentSize();
  return {size.width / 2, size.height / 2};
}

}  // namespace

void CandyKitchen::add(stage::Node& layer, const Placement& placement) {
  stage::Node* holder = &layer;
  switch (placement.holder) {
    case Holder::Layer:
      break;
    case Holder::Stove:
      holder = parts_[kStove];
      break;
    case Holder::Fridge:
      holder = parts_[kFridge];
      break;
    case Holder::ProgressFrame:
      holder = parts_[kProgressFrame];
      break;
    case Holder::Pan:
      holder = tools_[kPan];
      break;
    case Holder::Tray:
      holder = tools_[kTray];
      break;
    case Holder::ServingPan:
      holder = parts_[kServingPan];
      break;
  }
  stage::Sprite* sprite = createSprite(holder, placement.picture, placement.position, placement.z);
  if (placement.atHolderCentre) sprite->setPosition(centreOf(*holder));
  sprite->setAnchorPoint(placement.anchor);
  sprite->setOpacity(placement.opacity);
  sprite->setScale(placement.scale.x, placement.scale.y);
  sprite->setRotation(placement.rotation);
  sprite->setVisible(placement.visible);
  parts_[placement.part] = sprite;
}

void CandyKitchen::addRoom(stage::Node& layer) {
  for (const Placement& placement : kRoom) add(layer, placement);
  // The layer spans the window: its centre is the window's.
  parts_[kBackground]->setScale(bgS, 1);
}

void CandyKitchen::addTools(stage::Node& layer) {
  for (const Placement& placement : kProgress) add(layer, placement);
  auto bar = stage::ProgressBar::create(stage::Sprite::create(kProgressBarPicture));
  bar->setMidpoint(kProgressBarMidpoint);
  bar->setBarChangeRate(kProgressBarRate);
  bar->setPosition(kProgressBarPlace);
  parts_[kProgressFrame]->addChild(bar);
  progressBar_ = bar.get();
  add(layer, kGlass);

  for (int32_t number = 0; number < kTray; ++number) addTool(layer, number);
  tools_[kPan]->setOpacity(kLocked);
  for (const Placement& placement : kPanParts) add(layer, placement);
  const std::vector<std::string> frames(std::begin(kBoilingFrames), std::end(kBoilingFrames));
  parts_[kBoilingCandy]->runAction(stage::repeatForever(stage::animate(frames, kBoilingFrame)));
  std::vector<stage::RefPtr<stage::Action>> stirring;
  for (Vec2 point : kStirringPath) stirring.push_back(stage::moveTo(kStirringLeg, point));
  parts_[kStirringSpoon]->runAction(stage::repeatForever(stage::sequence(stirring)));

  addTool(layer, kTray);
  for (const Placement& placement : kTrayCandies) add(layer, placement);
  for (const Placement& placement : kServing) add(layer, placement);
  stage::Sprite* panCandy = parts_[kPanCandy];
  panCandy->setPosition(kPanCandyPlace.x, kPanCandyPlace.y - panCandy->contentSize().height / 2);

  for (int32_t number = 0; number < kToolCount; ++number) addCopy(layer, number);
}

void CandyKitchen::addTool(stage::Node& layer, int32_t number) {
  const ToolRow& row = kTools[number];
  tools_[size_t(number)] = createSprite(&layer, row.picture, row.start);
  homes_[size_t(number)] = number == kPan ? row.start : row.start + kToolSlide;
}

void CandyKitchen::addCopy(stage::Node& layer, int32_t number) {
  stage::Sprite* copy = createSprite(&layer, kTools[number].copy, kParked);
  copies_[size_t(number)] = copy;
  if (number == kPan) {
    createSprite(copy, kPanCandyPicture, kPanCandyPlace);
    createSprite(copy, kPanFrontPicture, centreOf(*copy));
  } else if (number == kTray) {
    // The carried tray shows its candies, although the tray's own are still clear.
    for (Vec2 cup : kTrayCupPlaces) createSprite(copy, kTrayCandyPicture, cup);
  }
}

}  // namespace game
