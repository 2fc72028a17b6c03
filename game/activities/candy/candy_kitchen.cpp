/*
 * Lays out the kitchen from constant tables in which each row gives a sprite's role, picture,
 * holder, place and starting look. One routine turns a row into a sprite and stores its pointer by
 * role, so a holder has to be built before the rows that hang from it, and row order is also
 * drawing order among siblings of equal z. The room comes first, then the progress bar, the tools
 * with their contents, the serving pan and last the drag copies, which therefore lie above the
 * rest of their z-order. Much of what later steps need exists from the start, merely clear,
 * shrunk, hidden or out of sight.
 */
#include "game/activities/candy/candy_kitchen.h"

#include <iterator>
#include <optional>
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

// One step below full opacity: the pan looks solid, but a search for tools at exactly 255 passes
// it over until the stove has been switched off.
constexpr uint8_t kLocked = 254;

// How a sprite of the layout looks at the start.
struct Look {
  uint8_t opacity = 255;
  Vec2 scale{1, 1};
  bool visible = true;
  float rotation = 0;
  Vec2 anchor{0.5f, 0.5f};
};
constexpr Look kPlain{};
constexpr Look kClear{.opacity = 0};
// The sugar heap and the colour spots grow from this zero scale by steps of 0.5, so two steps
// bring them to full size.
constexpr Look kShrunk{.scale = {0, 0}};
constexpr Look kHidden{.visible = false};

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

// Also the last boiling frame, which stays in the pan when stirring ends, so the carried pan and
// the serving pan show the same candy.
constexpr const char* kPanCandyPicture = "CMpanAni3.png";
constexpr const char* kPanFrontPicture = "CMpanFront.png";
constexpr const char* kTrayCandyPicture = "CMtrayCandy.png";
constexpr Vec2 kPanCandyPlace{157, 91};
// Shared by the tray's own candies and those on its drag copy, so that both trays match cup for
// cup.
constexpr Vec2 kTrayCupPlaces[CandyKitchen::kTrayCups] = {{115, 115}, {229, 113}, {339, 114}};

constexpr const char* kBoilingFrames[] = {"CMpanAni1.png", "CMpanAni2.png", "CMpanAni3.png"};
constexpr double kBoilingFrame = 0.25;
// A closed round: the spoon's row in kPanParts starts it at the last point, {272, 163}, so
// repeating the path causes no jump. Four legs of 0.3 s make a round of 1.2 s.
constexpr Vec2 kStirringPath[] = {{227, 118}, {128, 155}, {198, 174}, {272, 163}};
constexpr double kStirringLeg = 0.3;

}  // namespace

// One row of the layout. The position is local to the holder, and z only orders the sprite among
// that holder's children.
struct CandyKitchen::Placement {
  Part part;
  const char* picture;
  Holder holder;
  std::optional<Vec2> position;  // none: at the holder's centre
  Look look = kPlain;
  int z = 0;
};

namespace {

using Placement = CandyKitchen::Placement;
using K = CandyKitchen;
constexpr std::optional<Vec2> kHolderCentre;

// In creation order: later siblings of the same z-order draw above earlier ones.
constexpr Placement kRoom[] = {
    {K::kBackground, "CMbg.png", Holder::Layer, kHolderCentre},
    {K::kFinalCandy, "CMfinalCandy.png", Holder::Layer, Vec2{1967, 308}, kPlain, 10},
    {K::kStove, "CMstove.png", Holder::Layer, Vec2{528, 203}},
    {K::kFire, "CMstoveFire.png", Holder::Stove, Vec2{153, 138}, kClear},
    {K::kKnob, "CMoff.png", Holder::Stove, Vec2{172, 34}},
    {K::kFridge, "CMfridge.png", Holder::Layer, Vec2{2283, 319}},
    {K::kFridgeTray,
     "CMfridgeTray.png",
     Holder::Fridge,
     Vec2{196, 153},
     {.opacity = 0, .scale = {0.55f, 0.55f}}},
    {K::kOpenDoor, "CMfridgeDoor.png", Holder::Fridge, Vec2{343, 169}, {.opacity = 0, .scale = {0.25f, 1}}},
    {K::kClosedDoor, "CMfridgeDoor.png", Holder::Fridge, Vec2{213, 171}},
    {K::kFrost, "CMfridgeIce.png", Holder::Layer, Vec2{781, 318}, kClear},
};

// The glass is drawn above the bar, which comes between it and the back.
constexpr Placement kBarFrame{K::kProgressFrame, "FSPBFrame0.png", Holder::Layer, Vec2{490, 384}, kHidden};
constexpr Placement kBarBack{K::kProgressBack, "FSPBFrame2.png", Holder::ProgressFrame, Vec2{45, 230}};
constexpr Placement kBarGlass{K::kProgressGlass, "FSPBFrame1.png", Holder::ProgressFrame, Vec2{45, 230}};
constexpr const char* kProgressBarPicture = "FSPBFrame3.png";
constexpr Vec2 kProgressBarPlace{45, 230};
// The bar fills from the bottom up.
constexpr Vec2 kProgressBarMidpoint{0, 0};
// Only the height follows the percentage; the width stays full throughout.
constexpr Vec2 kProgressBarRate{0, 1};

// All of these are children of the pan tool. The front comes last so that it covers whatever lies
// in the pan, and everything else starts clear or at zero scale, so a step shows it by raising its
// opacity or scale.
constexpr Placement kPanParts[] = {
    {K::kBoilingCandy, "CMpanAni1.png", Holder::Pan, Vec2{157, 91}, kClear},
    {K::kWater, "CMpanWater.png", Holder::Pan, kHolderCentre, kClear},
    {K::kStirringSpoon, "CMspoonUse1.png", Holder::Pan, Vec2{272, 163}, kClear},
    {K::kSugarHeap, "CMsugerPan.png", Holder::Pan, Vec2{167, 112}, kShrunk},
    {K::kColourSpot1, "CMcolo1.png", Holder::Pan, Vec2{116, 116}, kShrunk},
    {K::kColourSpot2, "CMcolo1.png", Holder::Pan, Vec2{196, 91}, kShrunk},
    {K::kColourSpot3, "CMcolo1.png", Holder::Pan, Vec2{156, 81}, kShrunk},
    {K::kPourBottle, "CMcolorBottle1.png", Holder::Pan, Vec2{250, 262}, {.opacity = 0, .rotation = -100}},
    {K::kPourStream, "CMpour.png", Holder::Pan, Vec2{139, 178}, kClear},
    {K::kPouringJug, "CMwaterJugAni1.png", Holder::Pan, Vec2{261, 242}, kClear},
    {K::kSugarBag, "CMsugerUse.png", Holder::Pan, Vec2{43, 266}, kClear},
    {K::kSugarDrop, "CMsugerDrop.png", Holder::Pan, Vec2{162, 248}, {.scale = {0, 0}, .anchor = {0.5f, 1}}},
    {K::kPanFront, kPanFrontPicture, Holder::Pan, kHolderCentre},
};

constexpr Placement kTrayCandies[] = {
    {K::kTrayCandy1, kTrayCandyPicture, Holder::Tray, kTrayCupPlaces[0], kClear},
    {K::kTrayCandy2, kTrayCandyPicture, Holder::Tray, kTrayCupPlaces[1], kClear},
    {K::kTrayCandy3, kTrayCandyPicture, Holder::Tray, kTrayCupPlaces[2], kClear},
};

constexpr Placement kServing[] = {
    {K::kServingPan, "CMpan.png", Holder::Layer, Vec2{780, 238}, {.scale = {0.85f, 0.85f}, .visible = false}},
    // Anchored at its bottom edge, so that it sinks into the pan while it is poured out; its height is
    // set once the picture is known.
    {K::kPanCandy, kPanCandyPicture, Holder::ServingPan, kPanCandyPlace, {.anchor = {0.5f, 0}}},
    {K::kServingPanFront, kPanFrontPicture, Holder::ServingPan, kHolderCentre},
};

// Gives a point in the node's own space, so it suits a child of the node and not a sibling.
Vec2 centreOf(const stage::Node& node) {
  const stage::Size size = node.contentSize();
  return {size.width / 2, size.height / 2};
}

}  // namespace

// Finds the holder among the sprites already stored, creates the sprite there and applies its
// look. The holder must exist even when the row gives a position, because the fallback centre is
// worked out from it either way.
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
  const Look& look = placement.look;
  stage::Sprite* sprite =
      createSprite(holder, placement.picture, placement.position.value_or(centreOf(*holder)), placement.z);
  sprite->setAnchorPoint(look.anchor);
  sprite->setOpacity(look.opacity);
  sprite->setScale(look.scale.x, look.scale.y);
  sprite->setRotation(look.rotation);
  sprite->setVisible(look.visible);
  // Storing the pointer is what lets later rows name this sprite as their holder and lets the
  // activity reach it by role.
  parts_[placement.part] = sprite;
}

// The fridge and the final candy are placed out to the right, one slide of 1500 from their stage
// places: 2283 becomes 783 and 1967 becomes 467. The clear frost already lies where the fridge
// will stop.
void CandyKitchen::addRoom(stage::Node& layer) {
  for (const Placement& placement : kRoom) add(layer, placement);
  // The layer spans the window: its centre is the window's.
  parts_[kBackground]->setScale(bgS, 1);
}

// The order carries the layering: the bar goes between its back and glass, the pan's parts follow
// the pan, the tray's candies follow the tray, and the drag copies come after everything.
void CandyKitchen::addTools(stage::Node& layer) {
  add(layer, kBarFrame);
  add(layer, kBarBack);
  auto bar = stage::ProgressBar::create(stage::Sprite::create(kProgressBarPicture));
  bar->setMidpoint(kProgressBarMidpoint);
  bar->setBarChangeRate(kProgressBarRate);
  bar->setPosition(kProgressBarPlace);
  parts_[kProgressFrame]->addChild(bar);
  progressBar_ = bar.get();
  add(layer, kBarGlass);

  // Stops before the tray, so this covers the towel to the pan; the tray is added once the pan has
  // its parts.
  for (int32_t number = 0; number < kTray; ++number) addTool(layer, number);
  tools_[kPan]->setOpacity(kLocked);
  for (const Placement& placement : kPanParts) add(layer, placement);
  const std::vector<std::string> frames(std::begin(kBoilingFrames), std::end(kBoilingFrames));
  // The boiling and stirring loops run from the start although both sprites are clear, so the
  // stirring step only has to raise their opacity.
  parts_[kBoilingCandy]->runAction(stage::repeatForever(stage::animate(frames, kBoilingFrame)));
  std::vector<stage::RefPtr<stage::Action>> stirring;
  for (Vec2 point : kStirringPath) stirring.push_back(stage::moveTo(kStirringLeg, point));
  parts_[kStirringSpoon]->runAction(stage::repeatForever(stage::sequence(stirring)));

  addTool(layer, kTray);
  for (const Placement& placement : kTrayCandies) add(layer, placement);
  for (const Placement& placement : kServing) add(layer, placement);
  stage::Sprite* panCandy = parts_[kPanCandy];
  // kPanCandyPlace is meant for a centred picture, but this one is anchored at its bottom edge, so
  // it is lowered by half its height. A picture 60 high would go to y 91 - 30 = 61 and cover the
  // same area.
  panCandy->setPosition(kPanCandyPlace.x, kPanCandyPlace.y - panCandy->contentSize().height / 2);

  for (int32_t number = 0; number < kToolCount; ++number) addCopy(layer, number);
}

// Stores the home along with the sprite, since a released copy flies there. The towel starts at x
// -1236, so its home is 264; the pan's home is its starting place.
void CandyKitchen::addTool(stage::Node& layer, int32_t number) {
  const ToolRow& row = kTools[number];
  tools_[size_t(number)] = createSprite(&layer, row.picture, row.start);
  homes_[size_t(number)] = number == kPan ? row.start : row.start + kToolSlide;
}

// The copy is a child of the layer, so it can be placed straight from a finger's position in layer
// space. It waits at kParked until its tool is picked.
void CandyKitchen::addCopy(stage::Node& layer, int32_t number) {
  stage::Sprite* copy = createSprite(&layer, kTools[number].copy, kParked);
  copies_[size_t(number)] = copy;
  if (number == kPan) {
    // This candy keeps the default centre anchor, so it takes the place as it is, without the
    // half-height correction of the serving pan's candy.
    createSprite(copy, kPanCandyPicture, kPanCandyPlace);
    createSprite(copy, kPanFrontPicture, centreOf(*copy));
  } else if (number == kTray) {
    // The carried tray shows its candies, although the tray's own are still clear.
    for (Vec2 cup : kTrayCupPlaces) createSprite(copy, kTrayCandyPicture, cup);
  }
}

}  // namespace game
