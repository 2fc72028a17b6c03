/*
 * Runs a two-phase rubbing game on a close-up picture. The constructor builds the sprites, the
 * brush and the touch listener, but phase 1 is loaded when the opener calls visitAll(). Touches
 * carry one tool sprite and pass their points to the brush. When the brush reports a tool home,
 * toolHome() either moves phase_ on and calls visitAll() again, or starts close(). finish()
 * reports to the truck layer first and removes the popup last.
 */
#include "game/activities/truck/truck_popup.h"

#include <span>
#include <utility>

#include "engine/action/actions.h"
#include "game/activities/truck/truck_cleaning.h"
#include "game/activities/truck/truck_tools.h"
#include "game/app/helpers.h"
#include "game/app/touch_routing.h"
#include "game/mechanics/completion_burst.h"
#include "game/mechanics/touch_stop.h"

namespace game {
namespace {

using namespace truck;
using stage::Vec2;

constexpr uint8_t kDimmerOpacity = 100;
constexpr Vec2 kCloseUpAt{526, 350};
constexpr Vec2 kScratchesAt{626, 239};
constexpr Vec2 kCoverAt{584, 258};

constexpr Vec2 kDeepScratchCheckpoints[] = {
    {453, 161}, {480, 173}, {498, 189}, {518, 207}, {539, 222}, {556, 240}, {576, 257},
    {598, 276}, {614, 291}, {635, 311}, {630, 291}, {622, 278}, {606, 249}, {622, 256},
    {643, 265}, {667, 274}, {698, 285}, {736, 292}, {766, 291}, {788, 289}, {809, 280},
};
constexpr Vec2 kLightScratchCheckpoints[] = {
    {496, 399}, {573, 401}, {648, 404}, {800, 406}, {473, 354}, {551, 347}, {630, 348},
    {727, 358}, {825, 352}, {428, 288}, {504, 278}, {631, 270}, {758, 266}, {837, 265},
    {385, 201}, {450, 192}, {534, 187}, {636, 185}, {733, 192}, {809, 184}, {343, 124},
    {431, 127}, {545, 130}, {653, 136}, {779, 141},
};

// Tool 0 scrapes the deep scratches in phase 1, tool 1 polishes the light ones in phase 2.
constexpr BrushCoverage::Stamp kStamps[TruckPopup::kToolCount] = {
    {"TCPburn1.png", 1, {-20, 60}},
    {"TCPburn2.png", 1, {0, 60}},
};
const BrushCoverage::Instance kScratchRubbing{
    .stamps = kStamps, .brushBoxZ = 100, .brushBoxScale = 1.5f, .threshold = 4};

// One row per tool, indexed by the tool number, which is also the index into kStamps. touchBegan()
// compares that number with phase_ - 1, so the row order is the order of the phases.
struct PopupTool {
  const char* panelPicture;
  const char* handPicture;
  Vec2 place;  // off screen; home is one slide to the right
  const char* sound;
  double pace;
};
// Tool 0 waits at x -1199, and one kSlide of 1500 brings it to x 301; tool 1 goes from -1171 to
// 329.
constexpr PopupTool kTools[TruckPopup::kToolCount] = {
    {"TCPtool1.png", "TCPtool1.png", {-1199, 295}, "NailCutter.mp3", 1.0},
    {"TCPtool2.png", "TCPtool21.png", {-1171, 344}, "Mask Spread.mp3", 1.1},
};
// The tool in the hand and the brush box stand this far above the finger.
constexpr Vec2 kLift{0, 60};

// After the last scratch the cover waits, fades, sparkles and waits again before the popup goes.
constexpr double kCoverRest = 1;
// With the rests on either side, finish() is first called 1 + 1 + 1 = 3 s after close().
constexpr double kCoverFade = 1;
constexpr double kCloseRest = 1;
// How often a close held up by an open exit popup looks again.
constexpr double kExitPopupRecheck = 0.1;

}  // namespace

stage::RefPtr<TruckPopup> TruckPopup::create() { return stage::makeRef<TruckPopup>(); }

TruckPopup::TruckPopup() {
  overlay_ = CommonClass::addTo(*this, kTaggedOverlay);
  createBackdrop(this, "DarkBlack.png")->setOpacity(kDimmerOpacity);
  closeUp_ = createSprite(this, "TCPpopup.png", kCloseUpAt);
  lightScratches_ = createSprite(this, "TCPscrech5.png", kScratchesAt);
  lightScratches_->setVisible(false);
  deepScratches_ = createSprite(this, "TCPscrech1.png", kScratchesAt);
  cover_ = createSprite(this, "TCPmask.png", kCoverAt);
  cover_->setVisible(false);
  // The brush has to exist before addTools(), which registers the hand sprites and the home
  // callback on it.
  brush_.emplace(kScratchRubbing, *this, rubbing_);
  addTools();
  touches_ = listenToFinger(this, &TruckPopup::touchBegan, &TruckPopup::touchMoved, &TruckPopup::touchEnded);
}

void TruckPopup::addTools() {
  for (int i = 0; i < kToolCount; ++i)
    panelTools_[i] = createSprite(this, kTools[i].panelPicture, kTools[i].place);
  // Tool 1 stays at its off-screen place until toolHome() slides it in at the end of phase 1.
  panelTools_[0]->runAction(
      stage::sequence({stage::wait(kFirstSlideDelay), stage::moveBy(kSlideTime, kSlide)}));
  for (int i = 0; i < kToolCount; ++i) {
    inHand_[i] = createSprite(this, kTools[i].handPicture, kParked);
    // Home is where the panel copy rests after its slide, so the in-hand sprite flies back to
    // exactly that spot.
    homes_[i] = kTools[i].place + kSlide;
    brush_->setToolSprite(i, inHand_[i], homes_[i]);
  }
  brush_->onToolHome([this](int32_t tool) { toolHome(tool); });
}

// Works from phase_, so that must be set before the call. Each scratch sprite is still visible
// when the brush receives it and is hidden right afterwards; the light scratches used in phase 2
// were switched on at the end of the phase 1 branch.
void TruckPopup::visitAll() {
  if (phase_ == 1) {
    brush_->visitAll(kDeepScratchCheckpoints, {closeUp_, deepScratches_}, closeUp_);
    lightScratches_->setVisible(true);
    deepScratches_->setVisible(false);
  } else {
    brush_->visitAll(kLightScratchCheckpoints, {closeUp_, lightScratches_}, lightScratches_);
    lightScratches_->setVisible(false);
    // Shown now so that close() has something visible to fade.
    cover_->setVisible(true);
  }
}

bool TruckPopup::touchBegan(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  brush_->beginStroke(point);
  if (overlay_->exitPopupOpen()) return true;
  // Phase 1 takes the first tool, phase 2 the second: the other waits off screen, not to be taken.
  const int tool = toolAt(panelTools_, point, kActive);
  // In phase 1 this lets through tool 0, in phase 2 tool 1. A touch that stops here leaves tool_
  // at kNoTool, so touchMoved() and touchEnded() ignore the rest of it.
  if (tool < 0 || tool != phase_ - 1) return true;
  tapSound();
  tool_ = tool;
  panelTools_[tool]->setVisible(false);
  inHand_[tool]->setPosition(point + kLift);
  return true;
}

void TruckPopup::touchMoved(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  if (overlay_->exitPopupOpen() || tool_ == kNoTool) return;
  // The sound below indexes kTools with this copy, so the index doesn't depend on what tool_ holds
  // after masking().
  const int32_t tool = tool_;
  inHand_[tool]->setPosition(point + kLift);
  // The box is brought to the lifted position before masking() runs, while masking() itself gets
  // the unlifted finger point.
  brush_->brushBox()->setPosition(point + kLift);
  brush_->masking(point, tool_);
  rubbing_.playSound(kTools[tool].sound, kTools[tool].pace);
}

void TruckPopup::touchEnded(const stage::Touch&) {
  if (overlay_->exitPopupOpen() || tool_ == kNoTool) return;
  rubbing_.stop();
  touchStop(*this, *touches_, kTouchRest);
  // Clears tool_ at once, and the delayed callback keeps the old number by value.
  const int32_t tool = std::exchange(tool_, kNoTool);
  // This wait lasts as long as the flight below, so the panel copy reappears as the in-hand sprite
  // arrives and is parked.
  runAction(stage::sequence(
      {stage::wait(kReturnTime), stage::callback([this, tool] { panelTools_[tool]->setVisible(true); })}));
  inHand_[tool]->runAction(
      stage::sequence({stage::moveTo(kReturnTime, homes_[tool]), stage::place(kParked)}));
}

void TruckPopup::toolHome(int32_t tool) {
  stage::Sprite* done = panelTools_[tool];
  // One step below kActive looks the same but no longer counts as a tool still to use.
  done->setOpacity(kDone);
  done->setVisible(true);
  done->runAction(stage::moveBy(kSlideTime, -kSlide));
  if (phase_ == 1) {
    phase_ = 2;
    visitAll();
    // Phase 1 can only take tool 0, so tool + 1 is 1 and stays inside the two-element array.
    panelTools_[tool + 1]->runAction(stage::moveBy(kSlideTime, kSlide));
    return;
  }
  close();
}

void TruckPopup::close() {
  cover_->runAction(stage::sequence({
      stage::wait(kCoverRest),
      stage::fadeOut(kCoverFade),
      stage::callback([this] { completionBurst(this, cover_->position()); }),
      stage::wait(kCloseRest),
      stage::callback([this] { finish(); }),
  }));
}

void TruckPopup::finish() {
  // The exit popup lives in the truck layer and is closed with its banner calls; the repair waits for it.
  if (overlay_->exitPopupOpen()) {
    runAction(stage::sequence({stage::wait(kExitPopupRecheck), stage::callback([this] { finish(); })}));
    return;
  }
  // Leaving the parent can drop the last other reference, so this one keeps the popup alive until
  // the function returns.
  stage::RefPtr<TruckPopup> keep(this);
  // Must come before removeFromParent(), while parent() still leads to the truck layer. With a
  // parent of another type the cast gives null and the popup is just removed.
  if (auto* truck = dynamic_cast<TruckCleaning*>(parent())) truck->viewComplete();
  removeFromParent();
}

}  // namespace game
