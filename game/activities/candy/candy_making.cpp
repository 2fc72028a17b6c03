/*
 * Runs the candy-making level as a chain of steps, each starting the next from a callback at the
 * end of its actions. The order is stove on, water, sugar, three colours, stirring, stove off, pan
 * to the tray, fridge, cooling, wiping off the frost and the finale. Touches enter the chain in
 * two ways: taps on the knob or fridge, let through by two flags, and tools whose drag copy
 * follows the finger until it covers its target. Sprite opacity doubles as state, 255 against 254,
 * and decides what can be picked, poured or opened.
 */
#include "game/activities/candy/candy_making.h"

#include <string>
#include <utility>

#include "engine/action/actions.h"
#include "engine/action/animate.h"
#include "engine/action/progress_to.h"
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
using K = CandyKitchen;

// The tests compare for exactly this value, so a fade or a new opacity on a tool, a copy, the knob
// or the fridge also changes its state.
constexpr uint8_t kFresh =
    255;  // a tool that can be picked, a copy not yet used, the stove off, the door shut
constexpr uint8_t kUsed = 254;  // looks the same: locked, used, the stove on, the fridge open
constexpr uint8_t kClear = 0;
constexpr int32_t kTapHint = 0;
constexpr int32_t kDragHint = 1;

// Nothing in the kitchen answers before this.
constexpr double kStartDelay = 1;
constexpr Vec2 kKnobHint{536, 152};

// How a carried copy follows the finger, and what its drop looks for.
enum class Drop { Wipe, Pour, ServingPan, Fridge };
struct Carry {
  Vec2 hold;  // the copy's place from the finger
  Drop drop;
};
// Indexed by tool number: towel, jug, sugar, the five bottles, spoon, pan, tray. A new tool needs
// its row at the matching place.
constexpr Carry kCarries[K::kToolCount] = {
    {{0, 60}, Drop::Wipe},           {{0, 20}, Drop::Pour},       {{0, 20}, Drop::Pour},
    {{0, 20}, Drop::Pour},           {{0, 20}, Drop::Pour},       {{0, 20}, Drop::Pour},
    {{0, 20}, Drop::Pour},           {{0, 20}, Drop::Pour},       {{0, 20}, Drop::Pour},
    {{-100, 100}, Drop::ServingPan}, {{-100, 100}, Drop::Fridge},
};
// A picked tool's copy shows this far above the finger until the first move.
constexpr Vec2 kPickLift{0, 60};
// The point above the pan that a jug, sugar, bottle or spoon must cover to pour.
constexpr Vec2 kPourPoint{535, 384};
// A released tool's flight home, and the rest of the touches meanwhile.
constexpr double kReturnFlight = 0.25;
constexpr double kTouchRest = 0.25;

// Tools slide in and out by this much, after a short wait when they come in.
constexpr Vec2 kSlide{1500, 0};
constexpr double kSlideTime = 1;
constexpr double kSlideDelay = 0.3;

// Five frames of 0.25 s take 1.25 s, while the water waits 1 s and then fades in for 2.5 s, so the
// step's end at 3.5 s is set by the water and not by the jug.
constexpr const char* kPouringJugFrames[] = {"CMwaterJugAni2.png", "CMwaterJugAni3.png", "CMwaterJugAni4.png",
                                             "CMwaterJugAni5.png", "CMwaterJugAni6.png"};
constexpr double kPouringJugFrame = 0.25;
constexpr double kWaterDelay = 1;
constexpr double kWaterFill = 2.5;
constexpr double kStepPause = 1;  // between a step's end and the next tool
constexpr Vec2 kBurstOverWater{526, 322};

constexpr Vec2 kSugarDropStart{162, 248};
constexpr double kSugarDropGrow = 0.2;
constexpr double kSugarDropFall = 1;
constexpr Vec2 kSugarDropLands{0, 40};  // above the heap's middle
constexpr uint32_t kSugarDrops = 2;
// Two drops at 0.5 each bring the heap from scale 0 to 1; change this together with kSugarDrops.
constexpr float kHeapGrowth = 0.5f;
constexpr Vec2 kBurstOverPan{512, 318};

// The stream's colour for each bottle; the tools that are not bottles have none.
constexpr stage::Color3B kBottleColours[K::kToolCount] = {
    {}, {}, {}, {0, 85, 238}, {255, 19, 193}, {255, 18, 32}, {180, 52, 50}, {135, 245, 55}, {}, {}, {},
};
// Must not exceed the number of colour spots: pourColour() counts on from kColourSpot1, and a
// fourth colour would reach kPourBottle, the next part in the enum.
constexpr int kColoursToPour = 3;
constexpr double kSpotGrowthPause = 2;
constexpr uint32_t kSpotGrowths = 2;
constexpr float kSpotGrowth = 0.5f;
constexpr double kBottleHome = 0.3;

constexpr double kStirring = 3;
constexpr Vec2 kSpoonLeaves{535, 550};

constexpr Vec2 kStoveLeaves{-1800, 0};
constexpr double kStoveLeaving = 0.5;
constexpr double kTrayArrival = 0.5;

// One pour of the serving pan into a tray cup: where it stops, how long it takes to get there and how
// much candy is left in the pan afterwards (horizontal, vertical scale).
struct TrayPour {
  Vec2 stop;
  double approach;
  Vec2 candyLeft;
};
// The scales are absolute and shrink from cup to cup, so the candy sinks step by step: its height
// goes to 0.85, then 0.65, then 0.5.
constexpr TrayPour kTrayPours[K::kTrayCups] = {
    {{232, 415}, 1, {1, 0.85f}},
    {{332, 415}, 0.5, {0.85f, 0.65f}},
    {{447, 415}, 0.5, {0.7f, 0.5f}},
};
constexpr double kTilt = 0.3;
constexpr float kTiltAngle = -60;
constexpr double kPouring = 1;
// Short enough to look like a jump, yet still an action that fits into the sequence.
constexpr double kUpright = 0.001;
constexpr double kPanCandyGone = 0.001;
constexpr Vec2 kServingPanLeaves{2000, 0};
constexpr double kServingPanLeaving = 1;
constexpr double kFridgeArrival = 1;
constexpr Vec2 kFridgeHint{619, 313};
constexpr Vec2 kDoorHint{871, 305};
constexpr double kDoorToProgress = 0.5;

constexpr double kCooling = 5;
constexpr float kFull = 100;
constexpr double kCooledPause = 0.5;
constexpr double kBurstToWipe = 1;

constexpr Vec2 kFrostCheckpoints[] = {
    {618, 409}, {662, 387}, {732, 355}, {792, 324}, {835, 300}, {869, 267}, {920, 227},
    {638, 224}, {690, 253}, {736, 290}, {800, 323}, {863, 352}, {918, 401}, {685, 417},
    {791, 415}, {852, 413}, {935, 339}, {898, 319}, {932, 269}, {707, 224}, {780, 254},
    {859, 223}, {624, 351}, {692, 323}, {692, 323}, {640, 281},
};
// The towel is the only tool that wipes.
constexpr BrushCoverage::Stamp kTowelStamps[] = {{"BurnSprite.png", 2, {0, 60}}};
const BrushCoverage::Instance kFrostWipe{
    .stamps = kTowelStamps, .brushBoxZ = 100, .brushBoxScale = 2, .threshold = 2};
// Equal to the towel's hold in kCarries, so the brush box stays with the drawn towel; change the
// two together.
constexpr Vec2 kBrushBoxHold{0, 60};
constexpr const char* kRubSound = "towel rub.mp3";
constexpr double kRubPace = 0.75;

constexpr double kFridgeLeaving = 1;
constexpr double kCandyPause = 1;
constexpr double kCandyArrival = 1;

bool isBottle(int32_t tool) { return tool >= K::kFirstBottle && tool <= K::kLastBottle; }

// Starts a sound that plays until it is stopped by its id.
stage::EffectId loop(const char* name) {
  return stage::currentEngine().audio().playEffect(name, true, 1.0f, 0.0f, 1.0f);
}

}  // namespace

stage::RefPtr<stage::Scene> CandyMaking::createScene() { return sceneWith<CandyMaking>(); }

// The order matters: the frost sprite must exist before frost_ is set up, and frost_ comes before
// the tools so that they are drawn over it. The towel's copy can be handed over only once
// addTools() has made it.
CandyMaking::CandyMaking() {
  overlay_ = CommonClass::addTo(*this, kTaggedOverlay);
  kitchen_.addRoom(*this);
  frost_.emplace(kFrostWipe, *this, effect_);
  kitchen_.addTools(*this);
  frost_->setToolSprite(K::kTowel, kitchen_.copy(K::kTowel), kitchen_.home(K::kTowel));
  frost_->onToolHome([this](int32_t) { towelHome(); });
  runAction(stage::sequence({stage::wait(kStartDelay), stage::callback([this] { enableKnob(); })}));
  setScale(iSx, iSy);
  listen();
}

void CandyMaking::listen() {
  // The handle is kept because flyHome() needs it to rest the touches for a moment.
  touches_ =
      listenToFinger(this, &CandyMaking::touchBegan, &CandyMaking::touchMoved, &CandyMaking::touchEnded);
}

// Handles a tap on the knob or the fridge and then looks for a tool. The stroke starts before the
// check for an open modal, which stops everything else. The flag is cleared before the action
// starts, so a second tap cannot start the step again.
bool CandyMaking::touchBegan(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  frost_->beginStroke(point);
  if (modalOpen()) return true;
  if (stoveEnabled_) {
    if (knobTapped(touch.location)) {
      tapSound();
      stoveEnabled_ = false;
      overlay_->hideHint();
      // The knob's opacity tells which of its two turns this is: 255 means the stove is still off,
      // 254 that it is on.
      if (kitchen_[K::kKnob]->opacity() == kFresh) {
        switchStoveOn();
      } else {
        switchStoveOff();
      }
    }
  } else if (fridgeEnabled_ && kitchen_[K::kFridge]->boundingBox().containsPoint(point)) {
    tapSound();
    fridgeEnabled_ = false;
    overlay_->hideHint();
    tapFridge();
  }
  pickTool(point);
  return true;
}

// The knob is a child of the stove, so its box is in the stove's space and the world point is
// converted there; the layer point used for the fridge would not fit.
bool CandyMaking::knobTapped(Vec2 world) const {
  return kitchen_[K::kKnob]->boundingBox().containsPoint(kitchen_[K::kStove]->convertToNodeSpace(world));
}

// Hides the tool and puts its copy under the finger. The tool itself keeps its position, and only
// tools at full opacity are found, so locked ones are passed over.
void CandyMaking::pickTool(Vec2 point) {
  // A finger that came back to a tool still carried (the exit popup took its release) carries it on.
  if (selectedTool_ != kNoTool) return;
  const int32_t number = toolAt(kitchen_.tools(), point, kFresh);
  if (number < 0) return;
  overlay_->hideHint();
  tapSound();
  selectedTool_ = number;
  kitchen_.tool(number)->setVisible(false);
  kitchen_.copy(number)->setPosition(point + kPickLift);
}

// Targets are tested on every move, not on release, so a step starts as soon as the copy covers
// its target. That step clears selectedTool_, and the rest of the same drag then does nothing.
void CandyMaking::touchMoved(const stage::Touch& touch) {
  const Vec2 point = convertToNodeSpace(touch.location);
  if (modalOpen() || selectedTool_ == kNoTool) return;
  const int32_t tool = selectedTool_;
  stage::Sprite* copy = kitchen_.copy(tool);
  copy->setPosition(point + kCarries[tool].hold);
  switch (kCarries[tool].drop) {
    case Drop::Wipe:
      wipe(point);
      break;
    case Drop::Pour:
      // pour() marks the copy as used, so each copy pours once. A bottle that has been poured can
      // be carried again but has no effect, which makes the child use three different ones.
      if (copy->boundingBox().containsPoint(kPourPoint) && copy->opacity() == kFresh) pour(tool);
      break;
    case Drop::ServingPan: {
      // The serving pan is still invisible but already in place, so its box serves as the target;
      // showing it in setPanDown() also ends this test.
      const stage::Sprite* servingPan = kitchen_[K::kServingPan];
      if (servingPan->boundingBox().containsPoint(copy->position()) && !servingPan->isVisible()) setPanDown();
      break;
    }
    // The frost lies clear over the fridge's place, and its box is used as the target for the
    // tray.
    case Drop::Fridge:
      // Only into an open fridge: a tray put in earlier would leave the door open for good.
      if (kitchen_[K::kFrost]->boundingBox().containsPoint(copy->position()) &&
          kitchen_[K::kFridgeTray]->opacity() == kClear && kitchen_[K::kFridge]->opacity() == kUsed)
        putTrayIn();
      break;
  }
}

void CandyMaking::touchEnded(const stage::Touch&) {
  if (modalOpen() || selectedTool_ == kNoTool) return;
  flyHome();
}

// The selection is cleared before the flight so that no later move drags the copy. The touch rest
// lasts as long as the flight, 0.25 s, and the real tool reappears only after the copy is parked.
void CandyMaking::flyHome() {
  effect_.stop();
  touchStop(*this, *touches_, kTouchRest);
  const int32_t tool = std::exchange(selectedTool_, kNoTool);
  kitchen_.copy(tool)->runAction(
      stage::sequence({stage::moveTo(kReturnFlight, kitchen_.home(tool)), stage::place(kParked),
                       stage::callback([this, tool] { kitchen_.tool(tool)->setVisible(true); })}));
}

// Takes the copy from the finger, so the release that follows sends nothing home. The tool stays
// hidden, and its copy is used again later to show it leaving. The spoon is the last case because
// only the jug, sugar, bottles and spoon have Drop::Pour.
void CandyMaking::pour(int32_t tool) {
  selectedTool_ = kNoTool;
  stage::Sprite* copy = kitchen_.copy(tool);
  copy->setOpacity(kUsed);
  copy->setPosition(kParked);
  if (tool == K::kJug) {
    pourWater();
  } else if (tool == K::kSugar) {
    pourSugar();
  } else if (isBottle(tool)) {
    pourColour(tool);
  } else {
    stir();
  }
}

// Takes 1.3 s in all: a wait of 0.3 s and a slide of 1 s. An empty `then` adds no step, which is
// how the bottles come in without a hint.
void CandyMaking::slideIn(int32_t tool, std::function<void()> then) {
  std::vector<stage::RefPtr<stage::Action>> steps = {stage::wait(kSlideDelay),
                                                     stage::moveBy(kSlideTime, kSlide)};
  if (then) steps.push_back(stage::callback(std::move(then)));
  kitchen_.tool(tool)->runAction(stage::sequence(std::move(steps)));
}

void CandyMaking::slideOut(int32_t tool) {
  kitchen_.tool(tool)->runAction(
      stage::sequence({stage::wait(kSlideDelay), stage::moveBy(kSlideTime, -kSlide)}));
}

// Moves the copy, not the tool, because the tool has been hidden since it was picked. The copy is
// not parked afterwards; it stays 1500 to the left of `from`.
void CandyMaking::slideAway(int32_t tool, Vec2 from) {
  stage::Sprite* copy = kitchen_.copy(tool);
  copy->setPosition(from);
  copy->runAction(stage::moveBy(kSlideTime, -kSlide));
}

// Reads the tool's position at the time of the call, so for a tool that slides in it must run
// after the slide; hence its use as the `then` of slideIn().
void CandyMaking::showDragHint(int32_t tool, Vec2 to) {
  overlay_->showHint(kitchen_.tool(tool)->position(), to, kDragHint);
}

// Called twice, at the start and after stirring; the knob's own state decides whether the tap
// turns the stove on or off.
void CandyMaking::enableKnob() {
  stoveEnabled_ = true;
  overlay_->showHint(kKnobHint, {}, kTapHint);
}

void CandyMaking::switchStoveOn() {
  kitchen_[K::kFire]->setOpacity(kFresh);
  stage::Sprite* knob = kitchen_[K::kKnob];
  knob->setOpacity(kUsed);
  knob->setTexture("CMon.png");
  slideIn(K::kJug, [this] { showDragHint(K::kJug, kPourPoint); });
}

void CandyMaking::pourWater() {
  effect_.keep(loop("pour_water.mp3"));
  stage::Sprite* jug = kitchen_[K::kPouringJug];
  jug->setOpacity(kFresh);
  jug->runAction(
      stage::animate({std::begin(kPouringJugFrames), std::end(kPouringJugFrames)}, kPouringJugFrame));
  // The water's sequence also times the step: once it is full, the sound stops, the jug leaves and
  // the sugar comes in a second later.
  kitchen_[K::kWater]->runAction(stage::sequence({
      stage::wait(kWaterDelay),
      stage::fadeIn(kWaterFill),
      stage::callback([this, jug] {
        effect_.stop();
        jug->setOpacity(kClear);
        slideAway(K::kJug, jug->position());
        completionBurst(this, kBurstOverWater);
      }),
      stage::wait(kStepPause),
      stage::callback([this] { slideIn(K::kSugar, [this] { showDragHint(K::kSugar, kPourPoint); }); }),
  }));
}

void CandyMaking::pourSugar() {
  stage::Sprite* bag = kitchen_[K::kSugarBag];
  bag->setOpacity(kFresh);
  stage::Sprite* drop = kitchen_[K::kSugarDrop];
  stage::Sprite* heap = kitchen_[K::kSugarHeap];
  // A drop takes 0.2 s to grow and 1 s to fall. It ends at scale 0, so the next round can put it
  // back at the top unseen.
  auto oneDrop = stage::sequence({
      stage::place(kSugarDropStart),
      stage::callback([] { playSoundOnce("drop.mp3"); }),
      stage::scaleTo(kSugarDropGrow, 1),
      stage::moveTo(kSugarDropFall, heap->position() + kSugarDropLands),
      stage::callback([drop, heap] {
        drop->setScale(0);
        heap->setScale(heap->scaleX() + kHeapGrowth);
      }),
  });
  drop->runAction(stage::sequence({
      stage::repeat(oneDrop, kSugarDrops),
      stage::callback([this, bag] {
        bag->setOpacity(kClear);
        slideAway(K::kSugar, bag->position());
        completionBurst(this, kBurstOverPan);
      }),
      stage::wait(kStepPause),
      stage::callback([this] {
        for (int32_t bottle = K::kFirstBottle; bottle <= K::kLastBottle; ++bottle) slideIn(bottle);
      }),
  }));
}

// Pours one bottle into the next free spot. All the bottles are locked meanwhile, so no second
// colour can start before bottlesBack() frees them.
void CandyMaking::pourColour(int32_t bottle) {
  ++colourCount_;
  for (int32_t other = K::kFirstBottle; other <= K::kLastBottle; ++other)
    kitchen_.tool(other)->setOpacity(kUsed);
  // Pictures count from 1: bottle 5 gives 5 - 3 + 1 = 3, so CMcolo3.png and CMcolorBottle3.png.
  const int colour = bottle - K::kFirstBottle + 1;
  // The count has already been raised, so the first colour takes kColourSpot1 and the third
  // kColourSpot3.
  stage::Sprite* spot = kitchen_[K::Part(K::kColourSpot1 + colourCount_ - 1)];
  spot->setTexture(numbered("CMcolo%d.png", colour));
  stage::Sprite* pourBottle = kitchen_[K::kPourBottle];
  pourBottle->setTexture(numbered("CMcolorBottle%d.png", colour));
  stage::Sprite* stream = kitchen_[K::kPourStream];
  stream->setColor(kBottleColours[bottle]);
  pourBottle->setOpacity(kFresh);
  stream->setOpacity(kFresh);
  effect_.keep(loop("pour.mp3"));
  auto grow = stage::sequence({stage::wait(kSpotGrowthPause),
                               stage::callback([spot] { spot->setScale(spot->scaleX() + kSpotGrowth); })});
  // Two growths, each after a 2 s wait, take the spot from 0 to full size in 4 s, and then the
  // bottle is put back.
  pourBottle->runAction(stage::sequence(
      {stage::repeat(grow, kSpotGrowths), stage::callback([this, bottle] { colourPoured(bottle); })}));
}

// The pouring bottle is a single sprite shared by all the colours, so it is only cleared here. The
// real bottle's copy makes the flight home, and the others stay locked until it has landed.
void CandyMaking::colourPoured(int32_t bottle) {
  completionBurst(this, kBurstOverPan);
  effect_.stop();
  stage::Sprite* pourBottle = kitchen_[K::kPourBottle];
  pourBottle->setOpacity(kClear);
  kitchen_[K::kPourStream]->setOpacity(kClear);
  stage::Sprite* copy = kitchen_.copy(bottle);
  copy->setPosition(pourBottle->position());
  copy->runAction(stage::sequence({stage::moveTo(kBottleHome, kitchen_.tool(bottle)->position()),
                                   stage::place(kParked), stage::callback([this] { bottlesBack(); })}));
}

// Below three colours every bottle is unlocked and shown again, the emptied ones too; their used
// copies keep them from pouring twice. After the third colour the bottles stay locked and slide
// out, and the spoon follows a second later.
void CandyMaking::bottlesBack() {
  if (colourCount_ < kColoursToPour) {
    for (int32_t bottle = K::kFirstBottle; bottle <= K::kLastBottle; ++bottle) {
      kitchen_.tool(bottle)->setOpacity(kFresh);
      kitchen_.tool(bottle)->setVisible(true);
    }
    return;
  }
  for (int32_t bottle = K::kFirstBottle; bottle <= K::kLastBottle; ++bottle) slideOut(bottle);
  runAction(stage::sequence({stage::wait(kStepPause), stage::callback([this] {
                               slideIn(K::kSpoon, [this] { showDragHint(K::kSpoon, kPourPoint); });
                             })}));
}

// Swaps the separate ingredients for the boiling candy, whose loop is already running, and shows
// the stirring spoon for 3 s.
void CandyMaking::stir() {
  playSoundOnce("put sound.mp3");
  for (K::Part part : {K::kWater, K::kSugarHeap, K::kColourSpot1, K::kColourSpot2, K::kColourSpot3})
    kitchen_[part]->setOpacity(kClear);
  stage::Sprite* boiling = kitchen_[K::kBoilingCandy];
  stage::Sprite* spoon = kitchen_[K::kStirringSpoon];
  boiling->setOpacity(kFresh);
  spoon->setOpacity(kFresh);
  spoon->runAction(stage::sequence({
      stage::wait(kStirring),
      stage::callback([this, boiling, spoon] {
        // The frame loop has to stop before the picture is set, or its next frame would replace
        // it.
        boiling->stopAllActions();
        boiling->setTexture("CMpanAni3.png");
        spoon->setOpacity(kClear);
        slideAway(K::kSpoon, kSpoonLeaves);
        completionBurst(this, kBurstOverWater);
      }),
      stage::wait(kStepPause),
      stage::callback([this] {
        // This second pause comes on top of the one before it, so the knob answers 2 s after the
        // stirring ends.
        runAction(stage::sequence({stage::wait(kStepPause), stage::callback([this] { enableKnob(); })}));
      }),
  }));
}

void CandyMaking::switchStoveOff() {
  kitchen_[K::kFire]->setOpacity(kClear);
  stage::Sprite* knob = kitchen_[K::kKnob];
  knob->setOpacity(kFresh);
  knob->setTexture("CMoff.png");
  // Lifts the lock the pan has had since the kitchen was built; until now it could not be picked.
  kitchen_.tool(K::kPan)->setOpacity(kFresh);
  showDragHint(K::kPan, kitchen_[K::kServingPan]->position());
}

// The serving pan takes over from the carried one, and the pan tool stays hidden. From here to the
// fridge's arrival everything runs by itself, without the finger.
void CandyMaking::setPanDown() {
  playSoundOnce("put sound.mp3");
  selectedTool_ = kNoTool;
  kitchen_.copy(K::kPan)->setPosition(kParked);
  kitchen_[K::kServingPan]->setVisible(true);
  kitchen_[K::kStove]->runAction(stage::moveBy(kStoveLeaving, kStoveLeaves));
  kitchen_.tool(K::kTray)->runAction(
      stage::sequence({stage::moveBy(kTrayArrival, kSlide), stage::callback([this] { pourIntoTray(); })}));
}

// Builds one long sequence for the serving pan: for each cup it moves, tilts, waits while the
// candy flows and turns upright. The first cup takes 1 + 0.3 + 1 s and the next two 1.8 s each.
void CandyMaking::pourIntoTray() {
  stage::Sprite* panCandy = kitchen_[K::kPanCandy];
  std::vector<stage::RefPtr<stage::Action>> steps;
  for (int cup = 0; cup < K::kTrayCups; ++cup) {
    const TrayPour& pour = kTrayPours[cup];
    stage::Sprite* candy = kitchen_[K::Part(K::kTrayCandy1 + cup)];
    const bool last = cup == K::kTrayCups - 1;
    steps.push_back(stage::moveTo(pour.approach, pour.stop));
    steps.push_back(stage::rotateBy(kTilt, kTiltAngle));
    // The cup's candy and the pan's candy run their own actions for the same second that the pan
    // waits. The values are captured by copy, because the callback runs long after this loop has
    // ended.
    steps.push_back(stage::callback([candy, panCandy, pour, last] {
      candy->runAction(stage::fadeIn(kPouring));
      auto shrink = stage::scaleTo(kPouring, pour.candyLeft.x, pour.candyLeft.y);
      panCandy->runAction(last ? stage::sequence({shrink, stage::fadeOut(kPanCandyGone)}) : shrink);
    }));
    steps.push_back(stage::wait(kPouring));
    // Turns back to the absolute angle 0, so the tilts of -60 do not add up from cup to cup.
    steps.push_back(stage::rotateTo(kUpright, 0));
  }
  steps.push_back(stage::moveBy(kServingPanLeaving, kServingPanLeaves));
  steps.push_back(stage::callback([this] {
    kitchen_[K::kFridge]->runAction(
        stage::sequence({stage::moveBy(kFridgeArrival, -kSlide), stage::callback([this] {
                           // Set only once the fridge has stopped, so a tap during its arrival
                           // does nothing.
                           fridgeEnabled_ = true;
                           overlay_->showHint(kFridgeHint, {}, kTapHint);
                         })}));
  }));
  kitchen_[K::kServingPan]->runAction(stage::sequence(std::move(steps)));
}

// The first tap opens the fridge and leaves fridgeEnabled_ false, so it cannot be shut while
// empty; putTrayIn() allows the second tap. That one shuts the door and does not enable the fridge
// again.
void CandyMaking::tapFridge() {
  stage::Sprite* fridge = kitchen_[K::kFridge];
  if (fridge->opacity() == kFresh) {
    fridge->setOpacity(kUsed);
    kitchen_[K::kOpenDoor]->setOpacity(kFresh);
    kitchen_[K::kClosedDoor]->setOpacity(kClear);
    showDragHint(K::kTray, kitchen_[K::kFrost]->position());
    return;
  }
  kitchen_[K::kOpenDoor]->setOpacity(kClear);
  kitchen_[K::kClosedDoor]->setOpacity(kFresh);
  runAction(stage::sequence({stage::wait(kDoorToProgress), stage::callback([this] { showProgress(); })}));
}

// Showing the tray inside the fridge also ends the drop test in touchMoved(), which wants it
// clear, so this happens once.
void CandyMaking::putTrayIn() {
  playSoundOnce("put sound.mp3");
  selectedTool_ = kNoTool;
  kitchen_.copy(K::kTray)->setPosition(kParked);
  kitchen_[K::kFridgeTray]->setOpacity(kFresh);
  fridgeEnabled_ = true;
  overlay_->showHint(kDoorHint, {}, kTapHint);
}

// The bar fills and the frost fades in over the same 5 s. The bar goes at 5.5 s with a burst, and
// wiping is set up one second later.
void CandyMaking::showProgress() {
  stage::Sprite* frame = kitchen_[K::kProgressFrame];
  stage::Sprite* frost = kitchen_[K::kFrost];
  frame->setVisible(true);
  kitchen_.progressBar()->runAction(stage::sequence({
      stage::progressTo(kCooling, kFull),
      stage::wait(kCooledPause),
      stage::callback([this, frame, frost] {
        frame->setVisible(false);
        completionBurst(this, frost->position());
      }),
      stage::wait(kBurstToWipe),
      stage::callback([this] { visitAll(); }),
  }));
  frost->runAction(stage::fadeIn(kCooling));
}

// Brings in the towel and hands the frost to frost_ for wiping, then hides the sprite. A hidden
// sprite keeps its position, so the hint can still point at it when the towel arrives.
void CandyMaking::visitAll() {
  stage::Sprite* frost = kitchen_[K::kFrost];
  slideIn(K::kTowel, [this, frost] { showDragHint(K::kTowel, frost->position()); });
  frost_->visitAll(kFrostCheckpoints, {frost}, frost);
  frost->setVisible(false);
}

// Reached on each move of the towel, the only tool with Drop::Wipe, so selectedTool_ is the towel
// here.
void CandyMaking::wipe(Vec2 point) {
  frost_->brushBox()->setPosition(point + kBrushBoxHold);
  frost_->masking(point, selectedTool_);
  effect_.playSound(kRubSound, kRubPace);
}

// Called through the onToolHome() callback set in the constructor. The towel was hidden when
// picked, so it is shown again for its slide out, and locked so that it cannot be picked on the
// way.
void CandyMaking::towelHome() {
  stage::Sprite* towel = kitchen_.tool(K::kTowel);
  towel->setOpacity(kUsed);
  towel->setVisible(true);
  towel->runAction(
      stage::sequence({stage::moveBy(kSlideTime, -kSlide), stage::callback([this] { viewComplete(); })}));
}

// The fridge leaves to the right, and after a pause the finished candy comes in from there, from x
// 1967 to 467. With two moves and two pauses of 1 s each, the celebration starts after 4 s.
void CandyMaking::viewComplete() {
  stage::Sprite* finalCandy = kitchen_[K::kFinalCandy];
  auto candyArrives = [this, finalCandy] {
    finalCandy->runAction(stage::sequence({stage::moveBy(kCandyArrival, -kSlide), stage::wait(kCandyPause),
                                           stage::callback([this] { celebrate(this, overlay_); })}));
  };
  kitchen_[K::kFridge]->runAction(stage::sequence(
      {stage::moveBy(kFridgeLeaving, kSlide), stage::wait(kCandyPause), stage::callback(candyArrives)}));
}

}  // namespace game
