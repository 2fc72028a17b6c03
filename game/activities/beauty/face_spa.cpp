/*
 * Runs a five-step touch game on one scaled layer, in which a finger drags tools from a column
 * over a face. A touch takes the tool whose turn it is, moves place its in-hand sprite and the
 * brush box and do the work, and letting go sends it home. The first two tools rub through the
 * shared brush, which reports back by callbacks; the other three search the brush box for drops or
 * brow hairs. Opacity doubles as state: exactly 255 marks a tool in its turn, or a drop or hair
 * still to take.
 */
#include "game/activities/beauty/face_spa.h"

#include <utility>
#include <vector>

#include "engine/action/actions.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/touch_routing.h"
#include "game/mechanics/completion_burst.h"
#include "game/mechanics/finale.h"
#include "game/mechanics/touch_stop.h"

namespace game {
namespace {

using stage::Vec2;

constexpr const char* kBackground = "FSBg.png";
constexpr Placement kEyeWhite{"FSeyeWhite.png", {511, 262}};
constexpr Placement kEyeBall{"FSeyeBall.png", {505, 261}};
constexpr Placement kFace{"FSbody.png", {518, 333}};
constexpr Placement kMask{"FSmask.png", {512, 237}};
constexpr Placement kBrows[FaceSpa::kBrowCount] = {
    {"FSeyeBro11.png", {427, 320}}, {"FSeyeBro12.png", {451, 312}}, {"FSeyeBro13.png", {401, 324}},
    {"FSeyeBro14.png", {470, 304}}, {"FSeyeBro15.png", {375, 318}}, {"FSeyeBro16.png", {385, 322}},
    {"FSeyeBro21.png", {606, 323}}, {"FSeyeBro22.png", {561, 311}}, {"FSeyeBro23.png", {582, 320}},
    {"FSeyeBro24.png", {633, 322}}, {"FSeyeBro25.png", {566, 313}}, {"FSeyeBro26.png", {621, 322}},
};

constexpr const char* kDropPicture = "spa_waterdrops.png";
// Two places hold two drops each.
constexpr Vec2 kDropPoints[FaceSpa::kDropCount] = {
    {406, 360}, {448, 389}, {448, 389}, {468, 350}, {514, 390}, {537, 344}, {576, 374}, {601, 351},
    {496, 304}, {532, 330}, {532, 330}, {508, 260}, {512, 211}, {391, 215}, {449, 192}, {413, 169},
    {448, 128}, {485, 96},  {532, 95},  {559, 126}, {603, 147}, {563, 184}, {582, 214}, {622, 212},
};
// A drop waits, swells, runs down the cheek, vanishes and is back at its place for the next one.
constexpr double kDripRest = 1.5;
constexpr double kDripRestSpread = 2;
constexpr double kDripSwell = 0.3;
constexpr float kDripSmallest = 0.7f;
constexpr float kDripSizeSpread = 0.3f;
constexpr double kDripFall = 1;
constexpr Vec2 kDripRun{0, -15};

// Where the mask and the shower must pass; the step is done when few are left.
constexpr Vec2 kCheckpoints[] = {
    {396, 356}, {444, 392}, {522, 405}, {594, 378}, {634, 210}, {613, 160}, {577, 118}, {533, 87},
    {481, 85},  {432, 121}, {411, 157}, {386, 210}, {486, 359}, {556, 353}, {510, 300}, {508, 232},
    {515, 184}, {446, 203}, {443, 130}, {503, 93},  {571, 138}, {585, 176}, {554, 209},
};
constexpr BrushCoverage::Stamp kStamps[] = {{"BurnSprite.png", 1.5f, {0, 80}},
                                            {"BurnSprite.png", 1.5f, {-70, 20}}};
// The brush box stays behind the background, so it need not be hidden.
const BrushCoverage::Instance kFaceBrush{
    .stamps = kStamps, .brushBoxZ = -100, .brushBoxScale = 1.5f, .threshold = 4, .brushBoxShown = true};

// A tool of the column: where it stands and how its in-hand sprite and the brush box follow the finger.
struct ToolRow {
  const char* picture;
  Vec2 home;
  // Only the starting opacity. From then on the state lives in the column sprite's own opacity,
  // which the end of each step changes.
  uint8_t opacity;
  const char* inHand;
  Vec2 takenAt;  // the in-hand sprite from the finger when the tool is taken
  Vec2 heldAt;   // the in-hand sprite from the finger while it moves
  Vec2 boxAt;    // the brush box from the finger
};
// touchBegan passes this to toolAt, and firstInBox compares with it exactly. Drops and brow hairs
// carry it too while they are still to be taken.
constexpr uint8_t kTurn = 255;
constexpr uint8_t kFinished = 254;  // looks like its turn, but the tool is done
constexpr uint8_t kDimmed = 150;
constexpr ToolRow kTools[FaceSpa::kToolCount] = {
    {"FStool1.png", {913, 600}, kTurn, "FSuseHand.png", {0, 70}, {-25, 50}, {-35, 80}},
    {"FStool2.png", {907, 471}, kDimmed, "FSuse2.png", {20, 120}, {-10, -130}, {-70, 20}},
    {"FStool3.png", {908, 340}, kDimmed, "FSuse3.png", {0, 70}, {0, 70}, {0, 70}},
    {"FStool4.png", {915, 210}, kDimmed, "FSuse4.png", {-5, 30}, {-20, 10}, {-95, 52}},
    {"FStool5.png", {916, 80}, kDimmed, "FSuseHand.png", {-5, 30}, {-25, 50}, {-35, 80}},
};

constexpr const char* kShowerSpray = "showerParticle.plist";
constexpr Vec2 kShowerNozzle{0.18f, 0.9f};  // of the shower's size
constexpr float kShowerSprayTurn = 40;
constexpr const char* kSparkles = "toolCompletemakeup.plist";
constexpr float kSparklesScale = 0.4f;

constexpr Placement kProgressFrame{"FSPBFrame0.png", {123, 424}};
constexpr Vec2 kBarPlace{45, 230};  // in the frame
// All 23 checkpoints struck once give 92 percent; fillBar supplies the rest when the brush reports
// the step complete.
constexpr float kCheckpointShare = 4;
// A drying step ends with 2 of the 24 drops left, so 22 drops bring the bar to 66 before fillBar
// takes it to 100.
constexpr float kDropShare = 3;
constexpr float kBrowShare = 8;
constexpr double kBarLinger = 0.6;

constexpr const char* kShowerSound = "Shower.mp3";
constexpr const char* kMaskSound = "Mask Spread.mp3";
constexpr double kMaskSoundPace = 1.1;
constexpr const char* kTowelSound = "towel rub.mp3";
constexpr double kTowelSoundPace = 0.75;
constexpr const char* kTrimSound = "NailCutter.mp3";

// A cut hair hops aside and falls off the screen.
constexpr double kBrowHop = 0.2;
constexpr Vec2 kBrowHopBy{-20, 0};
constexpr float kBrowHopHeight = 10;
constexpr double kBrowFall = 1;
constexpr Vec2 kBrowFallBy{0, -1000};

// The towel and the sparkling hand are done with this many drops left.
constexpr int32_t kDropsLeftWhenDry = 2;
constexpr double kTouchRest = 0.25;
constexpr double kLetGoFlight = 0.25;
constexpr double kDoneFlight = 0.3;
constexpr double kTrimmerFlight = 0.25;
// Longer than kBarLinger, so by the time the towel hands over its turn the bar is hidden and the
// trimmer starts it from 0.
constexpr double kTurnPause = 1;
constexpr double kToolsLeave = 0.3;
constexpr Vec2 kToolsLeaveBy{1000, 0};

// A random number from 0 to 1.
float unitRandom() { return float(double(stage::random32()) / 4294967295.0); }

stage::RefPtr<stage::Action> dripAnimation() {
  // Drawn once per drop, so a drop repeats its own rhythm and the drops stay out of step with one
  // another. With all three at 0.5 a drop rests 2.5 s, swells to 0.85 and runs for 1.5 s.
  const float r1 = unitRandom(), r2 = unitRandom(), r3 = unitRandom();
  // The last two steps take no time, and the drop shrinks to nothing before it moves back up by
  // 15, so the return is not seen and the rounds do not drift.
  return stage::repeatForever(stage::sequence({
      stage::wait(kDripRest + kDripRestSpread * r3),
      stage::scaleTo(kDripSwell, kDripSmallest + kDripSizeSpread * r2),
      stage::moveBy(kDripFall + r1, kDripRun),
      stage::scaleTo(0, 0),
      stage::moveBy(0, -kDripRun),
  }));
}

// Takes the first sprite in array order that has exactly this opacity and whose position, not its
// whole picture, is in the box; null when none fits. A cut hair has 254 and a dried drop 0, so a
// search for 255 passes over both.
template <size_t N>
stage::Sprite* firstInBox(const std::array<stage::Sprite*, N>& sprites, const stage::Rect& box,
                          uint8_t opacity) {
  for (stage::Sprite* sprite : sprites) {
    if (sprite->opacity() == opacity && box.containsPoint(sprite->position())) return sprite;
  }
  return nullptr;
}

}  // namespace

stage::RefPtr<stage::Scene> FaceSpa::createScene() { return sceneWith<FaceSpa>(); }

// The order matters: createBody makes brush_, which createTools then uses, and listen comes last,
// when all the sprites the touch handlers need exist.
FaceSpa::FaceSpa() {
  overlay_ = CommonClass::addTo(*this, kTaggedOverlay);
  background_ = createBackdrop(this, kBackground);
  createBody();
  createTools();
  createProgressBar();
  setScale(iSx, iSy);
  listen();
}

void FaceSpa::createBody() {
  // Added from back to front: the eyes, the face over them, then the brows and the mask.
  eyeWhite_ = createSprite(this, kEyeWhite);
  eyeBall_ = createSprite(this, kEyeBall);
  face_ = createSprite(this, kFace);
  for (int i = 0; i < kBrowCount; ++i) brows_[i] = createSprite(this, kBrows[i]);
  mask_ = createSprite(this, kMask);
  mask_->setVisible(false);
  // brush_ is empty until this point. It is handed rubbing_, which is declared before it and so is
  // destroyed after it.
  brush_.emplace(kFaceBrush, *this, rubbing_);
  brush_->onStrike([this] { addToBar(kCheckpointShare); });
  brush_->onComplete([this](int32_t tool) { rubbed(tool); });
  brush_->onToolHome([this](int32_t tool) { rubbedToolHome(tool); });
  createDrops();
}

void FaceSpa::createDrops() {
  for (int i = 0; i < kDropCount; ++i) {
    stage::Sprite* drop = createSprite(this, kDropPicture, kDropPoints[i]);
    // Opacity 0 is what revealDrop looks for, and scale 0 keeps the drop unseen through the first
    // rest of its drip.
    drop->setOpacity(0);
    drop->setScale(0);
    // Hung by its top edge, so the drop grows downwards. Raising it by half its height puts the
    // centre of the full-size picture on the table point: for a picture 20 high, (406, 360)
    // becomes (406, 370). That top edge is the position firstInBox tests.
    drop->setAnchorPoint({0.5f, 1});
    drop->setPosition(kDropPoints[i] + Vec2{0, drop->contentSize().height / 2});
    drop->runAction(dripAnimation());
    drops_[i] = drop;
  }
}

void FaceSpa::createTools() {
  for (int i = 0; i < kToolCount; ++i) {
    tools_[i] = createSprite(this, kTools[i].picture, kTools[i].home);
    tools_[i]->setOpacity(kTools[i].opacity);
  }
  // A second loop, so that the in-hand sprites are added after the whole column and lie over it.
  for (int i = 0; i < kToolCount; ++i) inHand_[i] = createSprite(this, kTools[i].inHand, kParked);
  // Only the two rubbing tools go to the brush, which reports a finished one's return through
  // onToolHome. The other three finish through flyHome and its callback.
  brush_->setToolSprite(kMaskHand, inHand_[kMaskHand], kTools[kMaskHand].home);
  brush_->setToolSprite(kShower, inHand_[kShower], kTools[kShower].home);

  stage::Sprite* shower = inHand_[kShower];
  auto spray = stage::ParticleEmitter::create(kShowerSpray);
  shower->addChild(spray);
  const stage::Size showerSize = shower->contentSize();
  // Measured in the shower's own picture, so the spray follows the sprite. In a picture 100 by 200
  // the nozzle would be at (18, 180).
  spray->setPosition(kShowerNozzle.x * showerSize.width, kShowerNozzle.y * showerSize.height);
  spray->setRotation(kShowerSprayTurn);
  spray->setVisible(false);
  showerSpray_ = spray.get();

  stage::Sprite* hand = inHand_[kSparklingHand];
  auto sparkles = stage::ParticleEmitter::create(kSparkles);
  hand->addChild(sparkles, -1);
  sparkles->setPosition(hand->contentSize().width / 2, hand->contentSize().height / 2);
  sparkles->setScale(kSparklesScale);
  sparkles->setDuration(-1);
}

void FaceSpa::createProgressBar() {
  progressFrame_ = createSprite(this, kProgressFrame);
  progressFrame_->setVisible(false);
  // This picture, the bar and the last picture are added in that order, so the bar lies between
  // the two.
  createSprite(progressFrame_, "FSPBFrame2.png", kBarPlace);
  auto bar = stage::ProgressBar::create(stage::Sprite::create("FSPBFrame3.png"));
  bar->setPosition(kBarPlace);
  // With the midpoint at the bottom and a change rate of 0 across and 1 up, the bar grows upwards
  // at full width.
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({0, 1});
  bar->setPercentage(0);
  progressFrame_->addChild(bar);
  bar_ = bar.get();
  createSprite(progressFrame_, "FSPBFrame1.png", kBarPlace);
}

void FaceSpa::listen() {
  touches_ = listenToFinger(this, &FaceSpa::touchBegan, &FaceSpa::touchMoved, &FaceSpa::touchEnded);
}

// Chooses what to bake by tool_, so touchBegan has to set that before takeTool gets here.
void FaceSpa::visitAll() {
  // The face comes first for either tool, as the bare face under everything else. Washing bakes the
  // brows over it too, or the baked face would hide them until the mask is off.
  std::vector<stage::Node*> nodes{face_};
  if (tool_ == kMaskHand) {
    nodes.insert(nodes.end(), {background_, eyeWhite_, eyeBall_, face_});
    nodes.insert(nodes.end(), brows_.begin(), brows_.end());
  } else if (tool_ == kShower) {
    nodes.insert(nodes.end(), brows_.begin(), brows_.end());
    nodes.push_back(mask_);
  }
  brush_->visitAll(kCheckpoints, nodes, mask_);
  // The mask's own sprite changes only after the bake. Under the hand it now lies ready to be
  // uncovered; under the shower its baked copy stands in for it, and rubbing that away shows the
  // face.
  if (tool_ == kMaskHand) mask_->setVisible(true);
  if (tool_ == kShower) mask_->setVisible(false);
}

bool FaceSpa::touchBegan(const stage::Touch& touch) {
  // The layer is scaled, so the finger is brought into the layer's own space, in which the tables
  // of places are written.
  const Vec2 point = convertToNodeSpace(touch.location);
  brush_->beginStroke(point);
  if (popupOpen()) return true;
  const int32_t tool = toolAt(tools_, point, kTurn);
  if (tool < 0) return true;
  tapSound();
  tool_ = tool;
  // A visible bar belongs to a step under way and keeps its level when the tool is let go and
  // taken again; a hidden one starts from 0.
  if (!progressFrame_->isVisible()) {
    bar_->setPercentage(0);
    progressFrame_->setVisible(true);
  }
  takeTool(tool, point);
  return true;
}

void FaceSpa::takeTool(int32_t tool, Vec2 point) {
  if (tool == kShower) showerSpray_->setVisible(true);
  // The flag is cleared by a step's first pick-up, so taking the same tool again does not bake
  // over what has been rubbed so far. For the other tools the test stops before the exchange and
  // leaves the flag alone.
  if ((tool == kMaskHand || tool == kShower) && std::exchange(rebake_, false)) visitAll();
  inHand_[tool]->setPosition(point + kTools[tool].takenAt);
  if (tool == kShower) startShower();
}

void FaceSpa::startShower() {
  // A shower still running from a touch whose end went unheard must not play on beside the new one.
  rubbing_.stop();
  rubbing_.keep(stage::currentEngine().audio().playEffect(kShowerSound, true, 1.0f, 0.0f, 1.0f));
}

void FaceSpa::touchMoved(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  if (popupOpen() || tool_ == kNoTool) return;
  const ToolRow& row = kTools[tool_];
  inHand_[tool_]->setPosition(point + row.heldAt);
  // The box must move before the switch, because the searches for drops and hairs read its present
  // bounds.
  brush_->brushBox()->setPosition(point + row.boxAt);
  switch (tool_) {
    case kMaskHand:
      brush_->masking(point, tool_);
      rubbing_.playSound(kMaskSound, kMaskSoundPace);
      break;
    case kShower:
      brush_->masking(point, tool_);
      revealDrop();
      break;
    case kTowel:
      towel();
      break;
    case kTrimmer:
      trim();
      break;
    case kSparklingHand:
      sparkle();
      break;
  }
}

void FaceSpa::touchEnded(const stage::Touch&) {
  // A towel, trimmer or sparkling hand that finished in mid-drag has already cleared tool_ and set
  // off home, so the end of that touch starts no second flight.
  if (popupOpen() || tool_ == kNoTool) return;
  rubbing_.stop();
  touchStop(*this, *touches_, kTouchRest);
  const int32_t tool = std::exchange(tool_, kNoTool);
  // Both get the same time, so the tool is back in the column just as its in-hand sprite lands.
  showToolLater(tool, kLetGoFlight);
  flyHome(tool, kLetGoFlight);
  if (tool == kShower) showerSpray_->setVisible(false);
}

void FaceSpa::revealDrop() {
  // One move reveals one drop at most; those the shower missed are shown by rubbed when the step
  // completes.
  if (stage::Sprite* drop = firstInBox(drops_, brush_->brushBox()->boundingBox(), 0)) drop->setOpacity(kTurn);
}

bool FaceSpa::dryDrop() {
  stage::Sprite* drop = firstInBox(drops_, brush_->brushBox()->boundingBox(), kTurn);
  if (!drop) return false;
  // The drop no longer matches the search, so its twin at the same point, such as the second one
  // at (448, 389), is left for the next move.
  drop->setOpacity(0);
  --dropCount_;
  addToBar(kDropShare);
  return true;
}

void FaceSpa::towel() {
  if (dryDrop() && dropCount_ <= kDropsLeftWhenDry) towelDone();
  rubbing_.playSound(kTowelSound, kTowelSoundPace);
}

void FaceSpa::sparkle() {
  if (!dryDrop()) return;
  // The towel sounds on every move, the hand only when it takes a drop. The sound comes before
  // sparklingDone, so that finishStep can stop it.
  rubbing_.playSound(kTowelSound, kTowelSoundPace);
  if (dropCount_ <= kDropsLeftWhenDry) sparklingDone();
}

void FaceSpa::trim() {
  stage::Sprite* brow = firstInBox(brows_, brush_->brushBox()->boundingBox(), kTurn);
  if (!brow) return;
  playSoundOnce(kTrimSound);
  // Counts up from the 0 that dried left behind after the towel.
  ++dropCount_;
  // Looks solid while the hair falls, yet differs from 255, so the same hair cannot be cut twice.
  brow->setOpacity(kFinished);
  brow->runAction(stage::sequence(
      {stage::jumpBy(kBrowHop, kBrowHopBy, kBrowHopHeight, 1), stage::moveBy(kBrowFall, kBrowFallBy)}));
  addToBar(kBrowShare);
  if (dropCount_ >= kBrowCount) trimmerDone();
}

void FaceSpa::addToBar(float percent) { bar_->setPercentage(bar_->percentage() + percent); }

// The turn is not passed here but in rubbedToolHome, so the next tool cannot be taken while this
// one is still on its way.
void FaceSpa::rubbed(int32_t tool) {
  fillBar();
  rebake_ = true;
  // Done from now on, though it looks the same until it is home: a grab on its way there takes nothing.
  tools_[tool]->setOpacity(kFinished);
  if (tool != kShower) return;
  showerSpray_->setVisible(false);
  // The count and the opacities are set together for all 24 drops, whatever the shower revealed,
  // so that they agree when the towel starts.
  dropCount_ = kDropCount;
  for (stage::Sprite* drop : drops_) drop->setOpacity(kTurn);
}

void FaceSpa::rubbedToolHome(int32_t tool) {
  tools_[tool]->setOpacity(kDimmed);
  tools_[tool]->setVisible(true);
  passTurn(tool);
}

void FaceSpa::towelDone() {
  rebake_ = true;
  dried(kTowel, [this] { passTurn(kTowel); });
}

void FaceSpa::trimmerDone() {
  finishStep();
  dropCount_ = 0;
  touchStop(*this, *touches_, kTouchRest);
  tool_ = kNoTool;
  tools_[kTrimmer]->setOpacity(kDimmed);
  // The count is refilled before the turn passes. Left at 0, the first drop the sparkling hand
  // found would make it -1 and end the step at once.
  flyHome(kTrimmer, kTrimmerFlight, 0, [this] {
    // The sparkling hand looks for drops that are there but not seen.
    dropCount_ = kDropCount;
    for (stage::Sprite* drop : drops_) {
      drop->setOpacity(kTurn);
      // firstInBox does not ask about visibility, so a hidden drop at full opacity is still found.
      drop->setVisible(false);
    }
    passTurn(kTrimmer);
  });
}

void FaceSpa::sparklingDone() {
  dried(kSparklingHand, [this] { finale(); });
}

void FaceSpa::dried(int32_t tool, std::function<void()> then) {
  finishStep();
  tools_[tool]->setOpacity(kDimmed);
  dropCount_ = 0;
  for (stage::Sprite* drop : drops_) drop->setOpacity(0);
  // Cleared while the finger may still be down: further moves of that touch do nothing, and its
  // end does not send the tool home again.
  tool_ = kNoTool;
  showToolLater(tool, kDoneFlight);
  flyHome(tool, kDoneFlight, kTurnPause, std::move(then));
}

void FaceSpa::finale() {
  celebrate(this, overlay_);
  for (stage::Sprite* tool : tools_) tool->runAction(stage::moveBy(kToolsLeave, kToolsLeaveBy));
}

void FaceSpa::finishStep() {
  fillBar();
  rubbing_.stop();
  completionBurst(this, mask_->position());
}

void FaceSpa::fillBar() {
  bar_->setPercentage(100);
  // Hiding the frame is also the signal by which touchBegan starts the next step's bar from 0.
  progressFrame_->runAction(stage::sequence({stage::wait(kBarLinger), stage::hide()}));
}

void FaceSpa::flyHome(int32_t tool, double seconds, double pause, std::function<void()> then) {
  // The callback comes after the sprite is parked: a flight of 0.3 s with a pause of 1 runs it at
  // 1.3 s. A zero pause or an empty function adds no step.
  std::vector<stage::RefPtr<stage::Action>> steps{stage::moveTo(seconds, kTools[tool].home),
                                                  stage::place(kParked)};
  if (pause > 0) steps.push_back(stage::wait(pause));
  if (then) steps.push_back(stage::callback(std::move(then)));
  inHand_[tool]->runAction(stage::sequence(std::move(steps)));
}

void FaceSpa::showToolLater(int32_t tool, double seconds) {
  stage::Sprite* panelTool = tools_[tool];
  runAction(
      stage::sequence({stage::wait(seconds), stage::callback([panelTool] { panelTool->setVisible(true); })}));
}

// Holds up to the trimmer. The sparkling hand has no successor in tools_, so its step ends in
// finale instead.
void FaceSpa::passTurn(int32_t tool) { tools_[tool + 1]->setOpacity(kTurn); }

}  // namespace game
