/*
 * Leads the child through washing and mending a truck with sponge, hammer and cloth in turn, and
 * then to a spot that opens a repair popup. turn_ is the tool on offer and tool_ the one in the
 * finger. touchBegan() takes a tool, and touchMoved() moves it and passes control to rub(),
 * aimHammer() or aimCloth(). When the hammer or cloth meets a target, tool_ is cleared and a timed
 * sequence takes over, whose last callback offers the tool again or retires it and brings what
 * follows.
 */
#include "game/activities/truck/truck_cleaning.h"

#include "engine/action/actions.h"
#include "engine/scene/particle_emitter.h"
#include "game/activities/truck/truck_popup.h"
#include "game/activities/truck/truck_tools.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/touch_routing.h"
#include "game/mechanics/completion_burst.h"
#include "game/mechanics/finale.h"
#include "game/mechanics/touch_stop.h"

namespace game {
namespace {

using namespace truck;
using stage::Vec2;

constexpr const char* kBackground = "TCbg.png";
constexpr Placement kTruck{"TCtruck.png", {623, 346}};

// A spot the cloth wipes: its dirty and clean pictures and the two ends of the wiping path.
struct WipeSpot {
  Placement dirty;
  Placement clean;
  Vec2 from;
  Vec2 to;
};
constexpr WipeSpot kWipeSpots[TruckCleaning::kWipeSpotCount] = {
    {{"TCFix0.png", {210, 61}}, {"TCFix11.png", {194, 79}}, {206, 106}, {307, 124}},
    {{"TCFix2.png", {342, 294}}, {"TCFix21.png", {335, 301}}, {382, 406}, {362, 301}},
};

constexpr Placement kMendedPart3{"TCFix31.png", {627, 299}};
constexpr Placement kMendedPart4{"TCFix41.png", {667, 420}};
// Not a hammer target itself: hammerBlow() replaces it together with part 4.
constexpr Placement kDamagedPart3{"TCFix3.png", {641, 300}};
// In the order the hammer tries them: damaged part 4 (which mends part 3 too), then the seven spots.
constexpr int kDamagedPart4 = 0;
constexpr Placement kHammerTargets[TruckCleaning::kHammerTargetCount] = {
    {"TCFix4.png", {666, 419}},       {"TChammerFix1.png", {915, 409}}, {"TChammerFix2.png", {896, 232}},
    {"TChammerFix3.png", {709, 143}}, {"TChammerFix4.png", {810, 150}}, {"TChammerFix5.png", {524, 143}},
    {"TChammerFix6.png", {606, 146}}, {"TChammerFix7.png", {365, 190}},
};
constexpr Placement kDust{"TCdust.png", {662, 307}};

constexpr Vec2 kDustCheckpoints[] = {
    {328, 447}, {329, 395}, {325, 331}, {315, 248}, {319, 163}, {389, 117}, {523, 110}, {669, 112},
    {808, 112}, {916, 120}, {919, 192}, {920, 254}, {929, 337}, {927, 414}, {910, 461}, {873, 516},
    {765, 512}, {680, 527}, {586, 513}, {506, 504}, {436, 496}, {401, 423}, {498, 436}, {639, 438},
    {743, 426}, {900, 402}, {383, 334}, {472, 356}, {561, 356}, {687, 356}, {811, 361}, {891, 338},
    {403, 250}, {524, 254}, {610, 258}, {692, 259}, {803, 264}, {887, 257}, {392, 176}, {525, 181},
    {608, 181}, {698, 176}, {784, 176}, {875, 178},
};
constexpr BrushCoverage::Stamp kSpongeStamps[] = {{"BurnSprite.png", 2, {-20, 60}}};
const BrushCoverage::Instance kDustRubbing{
    .stamps = kSpongeStamps, .brushBoxZ = 100, .brushBoxScale = 2, .threshold = 4};

// A tool of the side panel: where it waits off screen, its look there and in the hand, and where the
// hand and the brush box stand from the finger while it is held.
struct PanelTool {
  const char* picture;
  Vec2 place;
  float panelScale;
  float handRotation;
  Vec2 hand;
  Vec2 brushBox;
};
// Indexed by tool number, like panelTools_, inHand_ and homes_. With the finger at {600, 300} the
// second row puts the tool at {625, 320} and the brush box at {640, 380}.
constexpr PanelTool kTools[TruckCleaning::kToolCount] = {
    {"TCtool1.png", {-1381, 396}, 1, 0, {40, 60}, {0, 60}},
    {"TCtool2.png", {-1388, 418}, 0.7f, 90, {25, 20}, {40, 80}},
    {"TCtool3.png", {-1391, 417}, 0.7f, -45, {-20, 0}, {-55, -55}},
};
constexpr Placement kPanel{"TCtoolButton.png", {-1408, 403}};
// A tool taken from the panel shows this far above the finger.
constexpr Vec2 kPickLift{0, 60};

constexpr Vec2 kSpongeHintFrom{354, 276};
constexpr Vec2 kSpongeHintTo{972, 287};
constexpr int32_t kTapHint = 0;
constexpr int32_t kThereAndBackHint = 2;
constexpr const char* kSoapSound = "soap.mp3";
constexpr double kSoapPace = 1.3;

// The hammer stands below and left of what it strikes, swings down, bounces once and swings back.
constexpr Vec2 kHammerAtPart4{-90, -120};
// Added to the target's position: for the spot at {915, 409} the hammer stands at {825, 424}.
constexpr Vec2 kHammerAtSpot{-90, 15};
constexpr double kHammerSwing = 0.5;
constexpr float kHammerSwingAngle = 90;
constexpr double kHammerBounce = 0.12;
constexpr float kHammerBounceAngle = 30;
constexpr float kSpotFirstBlowScale = 0.5f;

constexpr double kWipeStroke = 1;
constexpr const char* kClothSound = "cotton.mp3";
constexpr double kClothPace = 0.8;

constexpr stage::Rect kPopupSpot{485, 110, 100, 100};
// Has to stay inside kPopupSpot, or the hint would point at a place that does not answer.
constexpr Vec2 kPopupHint{522, 146};
constexpr int kRepairZ = 10;

constexpr int kBubblesZ = -1;
constexpr double kCompletionDelay = 2;

}  // namespace

stage::RefPtr<stage::Scene> TruckCleaning::createScene() { return sceneWith<TruckCleaning>(); }

TruckCleaning::TruckCleaning() {
  overlay_ = CommonClass::addTo(*this, kTaggedOverlay);
  addTruck();
  // Must come before addPanel(), which hands the brush its sponge and callbacks, and before
  // visitAll(), which also needs the sprites made by addTruck().
  brush_.emplace(kDustRubbing, *this, rubbing_);
  addPanel();
  visitAll();
  setScale(iSx, iSy);
  touches_ = listenToFinger(this, &TruckCleaning::touchBegan, &TruckCleaning::touchMoved,
                            &TruckCleaning::touchEnded);
}

void TruckCleaning::addTruck() {
  createBackdrop(this, kBackground);
  truck_ = createSprite(this, kTruck);
  // Runs backwards, so spot 1 is added before spot 0; visitAll() lists them in the same order.
  for (int i = kWipeSpotCount - 1; i >= 0; --i) wipeSpots_[i] = createSprite(this, kWipeSpots[i].dirty);
  for (int i = kWipeSpotCount - 1; i >= 0; --i) {
    wipedSpots_[i] = createSprite(this, kWipeSpots[i].clean);
    wipedSpots_[i]->setVisible(false);
  }
  mendedPart3_ = createSprite(this, kMendedPart3);
  mendedPart4_ = createSprite(this, kMendedPart4);
  mendedPart3_->setVisible(false);
  mendedPart4_->setVisible(false);
  damagedPart3_ = createSprite(this, kDamagedPart3);
  for (int i = 0; i < kHammerTargetCount; ++i) hammerTargets_[i] = createSprite(this, kHammerTargets[i]);
  dust_ = createSprite(this, kDust);
}

void TruckCleaning::addPanel() {
  panel_ = createSprite(this, kPanel);
  for (int i = 0; i < kToolCount; ++i) {
    panelTools_[i] = createSprite(this, kTools[i].picture, kTools[i].place);
    panelTools_[i]->setScale(kTools[i].panelScale);
    // The place is off screen, so the home is where the tool rests after sliding in. Flights back
    // from the hand end there.
    homes_[i] = kTools[i].place + kSlide;
  }
  for (int i = 0; i < kToolCount; ++i) {
    inHand_[i] = createSprite(this, kTools[i].picture, kParked);
    inHand_[i]->setRotation(kTools[i].handRotation);
  }
  stage::Sprite* sponge = inHand_[kSponge];
  auto bubbles = stage::ParticleEmitter::create("soapBubbles.plist");
  sponge->addChild(bubbles, kBubblesZ);
  bubbles->setPosition({sponge->contentSize().width / 2, sponge->contentSize().height / 2});

  // Of the tools, just the sponge comes in with the panel; the others wait at their off-screen
  // places until bringTool().
  for (stage::Node* sliding :
       {static_cast<stage::Node*>(panel_), static_cast<stage::Node*>(panelTools_[kSponge])})
    sliding->runAction(stage::sequence({stage::wait(kFirstSlideDelay), stage::moveBy(kSlideTime, kSlide)}));

  brush_->setToolSprite(kSponge, inHand_[kSponge], homes_[kSponge]);
  brush_->onStrike([this] { overlay_->hideHint(); });
  // The sponge stage ends when the brush reports the tool home, whereas the hammer and cloth
  // stages end by comparing doneCount_ with a total.
  brush_->onToolHome([this](int32_t) { spongeHome(); });
}

void TruckCleaning::visitAll() {
  // Follows the order in which addTruck() adds these sprites, leaving out the clean and mended
  // pictures, which are still hidden.
  std::vector<stage::Node*> dirty = {truck_, wipeSpots_[1], wipeSpots_[0], damagedPart3_};
  dirty.insert(dirty.end(), hammerTargets_.begin(), hammerTargets_.end());
  dirty.push_back(dust_);
  brush_->visitAll(kDustCheckpoints, dirty, truck_);
  // Hidden only now, after the brush has been given it in the list.
  dust_->setVisible(false);
}

bool TruckCleaning::touchBegan(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  brush_->beginStroke(point);
  if (modalOpen()) return true;
  // Set once the cloth has been retired. From then on touches elsewhere are swallowed here and no
  // tool is looked for.
  if (popupSpotEnabled_) {
    if (kPopupSpot.containsPoint(point)) openRepair();
    return true;
  }
  const int tool = toolAt(panelTools_, point, kActive);
  if (tool >= 0 && tool == turn_) takeTool(tool, point);
  return true;
}

void TruckCleaning::openRepair() {
  overlay_->hideHint();
  tapSound();
  // Cleared before the popup is made, so the spot opens it once.
  popupSpotEnabled_ = false;
  auto repair = TruckPopup::create();
  addChild(repair, kRepairZ, kModalTag);
  repair->visitAll();
}

void TruckCleaning::takeTool(int32_t tool, Vec2 point) {
  tapSound();
  tool_ = tool;
  panelTools_[tool]->setVisible(false);
  // This lift lasts until the first move, when touchMoved() switches to the tool's own hand
  // offset.
  inHand_[tool]->setPosition(point + kPickLift);
  showToolHint(tool);
}

void TruckCleaning::showToolHint(int32_t tool) {
  if (tool == kSponge) {
    overlay_->showHint(kSpongeHintFrom, kSpongeHintTo, kThereAndBackHint);
    return;
  }
  // The hammer and cloth hints point at the first target still to do; a negative index means none
  // is left, and no hint shows.
  const int target = tool == kHammer ? firstToDo(hammerTargets_) : firstToDo(wipeSpots_);
  if (target < 0) return;
  const stage::Sprite* sprite = tool == kHammer ? hammerTargets_[target] : wipeSpots_[target];
  overlay_->showHint(sprite->position(), {}, kTapHint);
}

void TruckCleaning::touchMoved(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  if (modalOpen() || tool_ == kNoTool) return;
  inHand_[tool_]->setPosition(point + kTools[tool_].hand);
  // Moved before the switch because aimHammer() and aimCloth() test the box's bounds, which must
  // match the current finger position.
  brush_->brushBox()->setPosition(point + kTools[tool_].brushBox);
  switch (tool_) {
    case kSponge:
      rub(point);
      break;
    case kHammer:
      aimHammer();
      break;
    case kCloth:
      aimCloth();
      break;
    default:
      break;
  }
}

void TruckCleaning::rub(Vec2 point) {
  brush_->masking(point, tool_);
  rubbing_.playSound(kSoapSound, kSoapPace);
}

void TruckCleaning::spongeHome() {
  doneCount_ = 0;
  panelTools_[kSponge]->setVisible(true);
  // The hammer is brought from the callback, after the panel has slid out, because both tools
  // share the one panel.
  retireTool(kSponge, [this] { bringTool(kHammer); });
}

void TruckCleaning::aimHammer() {
  const int target = targetMeeting(hammerTargets_, brush_->brushBox()->boundingBox());
  if (target >= 0) hammerTap(target);
}

// Plays one strike. The hammer's rotation starts at 90, goes to 180, back to 150, to 180 again and
// ends at 90, so the turns cancel out and the next strike starts from the same angle. A new turn
// added here must keep that sum at zero.
void TruckCleaning::hammerTap(int target) {
  overlay_->hideHint();
  ++doneCount_;
  // Takes the hammer away from the finger: touchMoved() and touchEnded() now return early and
  // cannot disturb the sequence or count a second strike.
  tool_ = kNoTool;
  stage::Sprite* struck = hammerTargets_[target];
  // Marks the target as struck right away, though its picture stays until hammerBlow().
  // hammerHome() relies on each target being counted once.
  struck->setOpacity(kDone);
  stage::Sprite* hammer = inHand_[kHammer];
  hammer->setPosition(struck->position() + (target == kDamagedPart4 ? kHammerAtPart4 : kHammerAtSpot));
  hammer->runAction(stage::sequence({
      stage::rotateBy(kHammerSwing, kHammerSwingAngle),
      stage::callback([this, target] {
        playSoundOnce("hammer.mp3");
        // A spot shrinks to half at the first blow and vanishes at the second, 0.24 seconds later;
        // part 4 keeps its size until it is replaced.
        if (target != kDamagedPart4) hammerTargets_[target]->setScale(kSpotFirstBlowScale);
      }),
      stage::rotateBy(kHammerBounce, -kHammerBounceAngle),
      stage::rotateBy(kHammerBounce, kHammerBounceAngle),
      stage::callback([this, target] { hammerBlow(target); }),
      stage::rotateBy(kHammerSwing, -kHammerSwingAngle),
      stage::moveTo(kReturnTime, homes_[kHammer]),
      stage::place(kParked),
      stage::callback([this] { hammerHome(); }),
  }));
}

void TruckCleaning::hammerBlow(int target) {
  if (target == kDamagedPart4) {
    damagedPart3_->setScale(0);
    hammerTargets_[kDamagedPart4]->setScale(0);
    mendedPart3_->setVisible(true);
    mendedPart4_->setVisible(true);
    sparkleBurst(this, mendedPart3_->position());
    completionBurst(this, mendedPart4_->position());
    return;
  }
  hammerTargets_[target]->setScale(0);
  completionBurst(this, hammerTargets_[target]->position());
}

void TruckCleaning::hammerHome() {
  panelTools_[kHammer]->setVisible(true);
  // With targets left, the hammer simply shows on the panel again and has to be picked up for the
  // next strike.
  if (doneCount_ != kHammerTargetCount) return;
  // The cloth counts its spots in the same field, so it must start from zero.
  doneCount_ = 0;
  retireTool(kHammer, [this] { bringTool(kCloth); });
}

void TruckCleaning::aimCloth() {
  const int spot = targetMeeting(wipeSpots_, brush_->brushBox()->boundingBox());
  if (spot >= 0) wipe(spot);
}

void TruckCleaning::wipe(int spot) {
  overlay_->hideHint();
  rubbing_.playSound(kClothSound, kClothPace);
  // Besides freeing the cloth from the finger, this makes touchEnded() return before it stops the
  // sound, so the rubbing is heard until wiped() even if the finger lifts.
  tool_ = kNoTool;
  ++doneCount_;
  wipeSpots_[spot]->setOpacity(kDone);
  const WipeSpot& path = kWipeSpots[spot];
  // Four strokes of one second each, starting and ending at `from`; the clean picture appears
  // after 4 seconds, before the cloth flies home.
  inHand_[kCloth]->runAction(stage::sequence({
      stage::place(path.from),
      stage::moveTo(kWipeStroke, path.to),
      stage::moveTo(kWipeStroke, path.from),
      stage::moveTo(kWipeStroke, path.to),
      stage::moveTo(kWipeStroke, path.from),
      stage::callback([this, spot] { wiped(spot); }),
      stage::moveTo(kReturnTime, homes_[kCloth]),
      stage::place(kParked),
      stage::callback([this] { clothHome(); }),
  }));
}

void TruckCleaning::wiped(int spot) {
  rubbing_.stop();
  wipeSpots_[spot]->setScale(0);
  wipedSpots_[spot]->setVisible(true);
  completionBurst(this, kWipeSpots[spot].to);
}

void TruckCleaning::clothHome() {
  panelTools_[kCloth]->setVisible(true);
  if (doneCount_ != kWipeSpotCount) return;
  // The spot is enabled after the panel has left, so the last stage cannot begin while the cloth
  // is still sliding away.
  retireTool(kCloth, [this] {
    popupSpotEnabled_ = true;
    overlay_->showHint(kPopupHint, {}, kTapHint);
  });
}

// Slides the tool and the panel out together. `then` hangs on the panel alone, so it runs once,
// and it may bring the panel back because the panel's own move has finished.
void TruckCleaning::retireTool(int32_t tool, std::function<void()> then) {
  panelTools_[tool]->setOpacity(kDone);
  panelTools_[tool]->runAction(stage::moveBy(kSlideTime, -kSlide));
  panel_->runAction(stage::sequence({stage::moveBy(kSlideTime, -kSlide), stage::callback(std::move(then))}));
}

// Slides in by the same distance that retireTool() slides out, so the panel returns to the same
// place for each tool.
void TruckCleaning::bringTool(int32_t tool) {
  turn_ = tool;
  panelTools_[tool]->runAction(stage::moveBy(kSlideTime, kSlide));
  panel_->runAction(stage::moveBy(kSlideTime, kSlide));
}

void TruckCleaning::touchEnded(const stage::Touch&) {
  if (modalOpen() || tool_ == kNoTool) return;
  overlay_->hideHint();
  rubbing_.stop();
  touchStop(*this, *touches_, kTouchRest);
  // Clears tool_ but keeps its number, which is still needed to find the hand sprite, home and
  // panel sprite.
  const int32_t tool = std::exchange(tool_, kNoTool);
  sendHome(inHand_[tool], homes_[tool], panelTools_[tool]);
}

// The delay runs as an action on this layer, so the layer has to stay alive and running for the
// celebration to come.
void TruckCleaning::viewComplete() {
  runAction(stage::sequence(
      {stage::wait(kCompletionDelay), stage::callback([this] { celebrate(this, overlay_); })}));
}

}  // namespace game
