/*
 * Runs the shop as an endless chain of timed actions, steered by a few state fields. Each customer
 * goes through girlComing() and walkIn(), then a loop of thinkAction(), awaitTick() and tickMenu()
 * until four candies are ticked. The tray then slides in, and the touch handlers feed her through
 * pickCandy() and eatHeldCandy(). After the fourth candy candyEaten() leads to sendCustomerAway(),
 * which calls girlComing() again. Sprites are reused for the next customer, so each phase must
 * undo what it moved, hid or scaled.
 */
#include "game/activities/candy/eating_view.h"

#include <algorithm>
#include <string>

#include "engine/action/actions.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/touch_routing.h"
#include "game/mechanics/completion_burst.h"
#include "game/mechanics/finale.h"

namespace game {
namespace {

constexpr int kDraggedCandyZ = 5;
// Looks the same as 255 and marks a candy that is being eaten.
constexpr uint8_t kBeingEaten = 254;

// Everything that comes into the shop waits this far to the right of its place.
constexpr stage::Vec2 kShopWidth{1024, 0};
// Walking in by kShopWidth brings her to x = 1572 - 1024 = 548; the mouth positions below hold for
// that resting place.
constexpr stage::Vec2 kCustomerStart{1572, 426};
constexpr float kCustomerScale = 1.1f;
constexpr stage::Vec2 kMenuPlace{884, 469};
constexpr stage::Vec2 kTrayPlace{544, 191};
constexpr stage::Vec2 kBubblePlace{204, 488};
constexpr stage::Vec2 kHintTip{0.24f, 0.96f};

constexpr stage::Vec2 kTrayCandyPlaces[EatingView::kCandies] = {
    {435, 205}, {495, 205}, {595, 205}, {655, 205}};
// Sliding in by kBowlTravel brings the bowls to x = 126, 352, 593 and 834; sliding out by the same
// amount returns them here for the next customer.
constexpr stage::Vec2 kBowlStarts[EatingView::kCandies] = {
    {1626, 210}, {1852, 210}, {2093, 210}, {2334, 210}};
// The bowls travel this far in and out again.
constexpr stage::Vec2 kBowlTravel{1500, 0};

// On the menu board, in its own coordinates.
constexpr stage::Vec2 kMenuCandyPlaces[EatingView::kCandies] = {{58, 127}, {56, 191}, {58, 264}, {59, 53}};
constexpr stage::Vec2 kTickPlaces[EatingView::kCandies] = {{157, 126}, {157, 192}, {157, 268}, {157, 55}};

// Where each customer picture's mouth is, in the layer's coordinates.
constexpr stage::Vec2 kMouths[EatingView::kCustomers] = {{518, 373}, {532, 413}, {530, 402}};

// A candy in the finger rides this far above it.
constexpr float kCandyLift = 50;

// Arrival.
constexpr double kBowlDelay = 0.5;
constexpr double kBowlSlideIn = 1;
constexpr double kCustomerDelay = 0.5;
constexpr double kCustomerWalk = 3;
constexpr double kMenuPop = 0.3;
constexpr double kMenuRest = 0.2;
// Ordering.
constexpr double kThoughtDelay = 0.5;
constexpr double kThoughtPop = 0.3;
constexpr double kThoughtRest = 0.3;
constexpr double kHintFadeIn = 0.15;
constexpr double kHintShown = 0.4;
constexpr double kHintHidden = 0.2;
constexpr double kThoughtClose = 0.01;
constexpr double kNextThoughtDelay = 1;
// Serving.
constexpr double kBowlLeaveDelay = 0.2;
constexpr double kBowlSlideOut = 0.8;
constexpr double kTraySlide = 0.8;
// Longer than kTraySlide, so hintFromTray() reads the candies' positions after they have come to
// rest.
constexpr double kTrayHintDelay = 1;
constexpr double kEating = 0.5;
constexpr double kCandyReturn = 0.3;
// Departure.
constexpr double kDepartureDelay = 1;
constexpr double kCustomerLeaveDelay = 1;
constexpr double kNextCustomerDelay = 0.5;

}  // namespace

int32_t EatingView::Generator::draw() const {
  // Both ends count: 1 to 4 gives a span of 4, the remainder is 0 to 3, and adding lo gives 1 to
  // 4. hi must be at least lo, as a span of zero would divide by zero.
  const uint32_t span = uint32_t(hi) + 1u - uint32_t(lo);
  return lo + int32_t(stage::random32() % span);
}

// Compares r[j - 1] with the entries after it and moves on when none repeats it. With more results
// than values in the range the loop would not end.
void EatingView::Generator::random() {
  if (count < 1) return;
  for (int i = 0; i < count; ++i) r[i] = draw();
  int j = 1;
  while (j < count) {
    int repeat = j;
    while (repeat < count && r[repeat] != r[j - 1]) ++repeat;
    if (repeat < count) {
      // The new value may equal an earlier entry, so the check restarts. In {3, 1, 3, 2} index 2
      // is redrawn: a 1 is caught again at j = 2, while a 4 lets the loop finish.
      r[repeat] = draw();
      j = 1;
    } else {
      ++j;
    }
  }
}

stage::RefPtr<stage::Scene> EatingView::createScene() { return sceneWith<EatingView>(); }

EatingView::EatingView() {
  overlay_ = CommonClass::addTo(*this, kUntaggedOverlay);
  addShop();
  // Needs the sprites from addShop(). menuHint_ can follow later because awaitTick() first uses it
  // after the bowls, the walk and the first thought have played.
  girlComing();
  menuHint_ = createSprite(menu_, "commonHint.png", kParked);
  menuHint_->setAnchorPoint(kHintTip);
  listen();
  setScale(iSx, iSy);
}

void EatingView::addShop() {
  createBackdrop(this, "CSbg.png");
  customer_ = createSprite(this, "CSchar1.png", kCustomerStart);
  customer_->setScale(kCustomerScale);
  createBackdrop(this, "CSbgUp.png");
  addMenuBoard();
  // The tray waits off to the right with its candies. That distance keeps them out of reach during
  // the ordering, since pickCandy() checks visibility and place but not the phase.
  tray_ = createSprite(this, "CStray.png", kTrayPlace + kShopWidth);
  for (int i = 0; i < kCandies; ++i)
    trayCandies_[i] = createSprite(this, numbered("CScandy%d.png", i + 1), kTrayCandyPlaces[i] + kShopWidth);
  // Each candy has a second sprite for the finger, so the one on the tray can stay behind, hidden,
  // and mark the place to return to.
  for (int i = 0; i < kCandies; ++i)
    draggedCandies_[i] = createSprite(this, numbered("CScandy%d.png", i + 1), kParked, kDraggedCandyZ);
  for (int i = 0; i < kCandies; ++i)
    bowls_[i] = createSprite(this, numbered("CSbowl%d.png", i + 1), kBowlStarts[i]);
  bubble_ = createSprite(this, "CSthinking.png", kBubblePlace);
  bubble_->setScale(0);
  const stage::Size bubble = bubble_->contentSize();
  bubblePicture_ = createSprite(bubble_, "CSthinking1.png", {bubble.width / 2, bubble.height / 2});
}

void EatingView::addMenuBoard() {
  menu_ = createSprite(this, "CSmenu.png", kMenuPlace);
  menu_->setScale(0);
  for (int i = 0; i < kCandies; ++i)
    createSprite(menu_, numbered("CScandy%d.png", i + 1), kMenuCandyPlaces[i]);
  for (int i = 0; i < kCandies; ++i) {
    ticks_[i] = createSprite(menu_, "CSright.png", kTickPlaces[i]);
    ticks_[i]->setVisible(false);
  }
}

void EatingView::listen() {
  touches_ = listenToFinger(this, &EatingView::touchBegan, &EatingView::touchMoved, &EatingView::touchEnded);
}

void EatingView::girlComing() {
  servedCount_ = 0;
  for (stage::Sprite* candy : trayCandies_) candy->setVisible(true);
  for (stage::Sprite* mark : ticks_) mark->setVisible(false);
  drawOrder(candyOrder_);
  thoughtIndex_ = 0;

  // The slot starts at 3, so the first call gives 0, which becomes 1 below with a fresh order.
  // Later calls give 2, 3 and then 1 again with another order.
  customerSlot_ = customerSlot_ > kCustomers - 1 ? 0 : customerSlot_ + 1;
  // Slot 2 comes up in every round, so the scale test skips the celebration once the Next button
  // has been scaled up.
  if (customerSlot_ == 2 && overlay_->nextButton()->scaleX() == 0) celebrate(this, overlay_);
  if (customerSlot_ == 0) {
    customerSlot_ = 1;
    drawOrder(customerOrder_);
  }
  customer_->setTexture(numbered("CSchar%d.png", customerOrder_[customerSlot_ - 1]));

  slideBowls(kBowlDelay, kBowlSlideIn, -kBowlTravel, {stage::callback([this] { walkIn(); })});
}

template <size_t N>
void EatingView::drawOrder(std::array<int32_t, N>& order) {
  generator_ = {.count = int32_t(N), .lo = 1, .hi = int32_t(N)};
  generator_.random();
  std::copy_n(generator_.r.begin(), N, order.begin());
}

void EatingView::slideBowls(double delay, double seconds, stage::Vec2 by,
                            std::vector<stage::RefPtr<stage::Action>> thenOnFirst) {
  // The callbacks go on one bowl so that they run once; the other bowls have the same wait and
  // move and arrive with it.
  std::vector<stage::RefPtr<stage::Action>> first{stage::wait(delay), stage::moveBy(seconds, by)};
  first.insert(first.end(), thenOnFirst.begin(), thenOnFirst.end());
  bowls_[0]->runAction(stage::sequence(std::move(first)));
  for (int i = 1; i < kCandies; ++i)
    bowls_[i]->runAction(stage::sequence({stage::wait(delay), stage::moveBy(seconds, by)}));
}

void EatingView::walkIn() {
  customer_->runAction(stage::sequence(
      {stage::wait(kCustomerDelay), stage::moveBy(kCustomerWalk, -kShopWidth), stage::callback([this] {
         menu_->runAction(stage::sequence({stage::scaleTo(kMenuPop, 1), stage::wait(kMenuRest),
                                           stage::callback([this] { thinkAction(); })}));
       })}));
}

// Counts up before reading the order. With candyOrder_ {3, 1, 4, 2} the first call shows candy 3
// and the fourth candy 2; the fifth call finds the index at 5 and moves on to serving.
void EatingView::thinkAction() {
  ++thoughtIndex_;
  if (thoughtIndex_ > kCandies) {
    slideBowls(kBowlLeaveDelay, kBowlSlideOut, kBowlTravel,
               {stage::callback([this] { bringTray(); }), stage::wait(kTrayHintDelay),
                stage::callback([this] { hintFromTray(); })});
    return;
  }
  const int32_t candy = candyOrder_[thoughtIndex_ - 1];
  bubblePicture_->setTexture(numbered("CSthinking%d.png", candy));
  bubble_->runAction(
      stage::sequence({stage::wait(kThoughtDelay), stage::scaleTo(kThoughtPop, 1), stage::wait(kThoughtRest),
                       stage::callback([this, candy] { awaitTick(candy); })}));
}

void EatingView::awaitTick(int32_t candy) {
  menuHint_->setPosition(kTickPlaces[candy - 1]);
  // One blink lasts 0.15 + 0.4 + 0.2 = 0.75 seconds and repeats without end, so tickMenu() has to
  // stop it before the next candy starts another.
  menuHint_->runAction(stage::repeatForever(stage::sequence(
      {stage::fadeIn(kHintFadeIn), stage::wait(kHintShown), stage::fadeOut(0), stage::wait(kHintHidden)})));
  menuHint_->setOpacity(255);
  menuHint_->setVisible(true);
  tickExpected_ = true;
}

void EatingView::bringTray() {
  menu_->setScale(0);
  slideTray(-kShopWidth);
}

void EatingView::sendCustomerAway() {
  slideTray(kShopWidth);
  // girlComing() runs 1 + 3 + 0.5 = 4.5 seconds from now, long after the tray's slide of 0.8, so
  // the candies reappear and her picture changes off screen.
  customer_->runAction(
      stage::sequence({stage::wait(kCustomerLeaveDelay), stage::moveBy(kCustomerWalk, kShopWidth),
                       stage::wait(kNextCustomerDelay), stage::callback([this] { girlComing(); })}));
}

void EatingView::slideTray(stage::Vec2 by) {
  tray_->runAction(stage::moveBy(kTraySlide, by));
  for (stage::Sprite* candy : trayCandies_) candy->runAction(stage::moveBy(kTraySlide, by));
}

// A held candy must always go back to the tray when the finger lifts, so these handlers do not stop
// for the exit popup: its shadow already keeps new touches from reaching them.
bool EatingView::touchBegan(const stage::Touch& touch) {
  // While the board is scaled to zero tickExpected_ is false, so tickMenu() ignores the converted
  // point.
  tickMenu(menu_->convertToNodeSpace(touch.location));
  pickCandy(convertToNodeSpace(touch.location));
  return true;
}

void EatingView::touchMoved(const stage::Touch& touch) {
  if (heldCandy_ == 0) return;
  const stage::Vec2 point = convertToNodeSpace(touch.location);
  stage::Sprite* candy = draggedCandy(heldCandy_);
  candy->setPosition(point.x, point.y + kCandyLift);
  if (holds(candy, mouth()) && candy->opacity() == 255) eatHeldCandy();
}

void EatingView::touchEnded(const stage::Touch&) {
  if (heldCandy_ == 0) return;
  const int candy = heldCandy_;
  // Cleared at once, so another candy can be picked during the flight. This one cannot, because
  // its tray sprite stays hidden until the final callback.
  heldCandy_ = 0;
  draggedCandy(candy)->runAction(
      stage::sequence({stage::moveTo(kCandyReturn, trayCandy(candy)->position()), stage::place(kParked),
                       stage::callback([this, candy] { trayCandy(candy)->setVisible(true); })}));
}

void EatingView::tickMenu(stage::Vec2 menuPoint) {
  if (!tickExpected_) return;
  stage::Sprite* mark = tick(candyOrder_[thoughtIndex_ - 1]);
  if (!holds(mark, menuPoint) || mark->isVisible()) return;
  tickExpected_ = false;
  menuHint_->setVisible(false);
  menuHint_->stopAllActions();
  menuHint_->setOpacity(0);
  tapSound();
  mark->setVisible(true);
  appriciation();
  bubble_->runAction(
      stage::sequence({stage::wait(0), stage::scaleTo(kThoughtClose, 0), stage::wait(kNextThoughtDelay),
                       stage::callback([this] { thinkAction(); })}));
}

void EatingView::pickCandy(stage::Vec2 point) {
  for (int candy = 1; candy <= kCandies; ++candy) {
    if (!trayCandy(candy)->isVisible() || !holds(trayCandy(candy), point)) continue;
    overlay_->hideHint();
    tapSound();
    heldCandy_ = candy;
    trayCandy(candy)->setVisible(false);
    draggedCandy(candy)->setPosition(point.x, point.y + kCandyLift);
    return;
  }
}

void EatingView::eatHeldCandy() {
  const int candy = heldCandy_;
  const int32_t served = ++servedCount_;
  // Letting go here makes the coming touchEnded() return early; otherwise it would send the candy
  // back to the tray while it is being eaten.
  heldCandy_ = 0;
  stage::Sprite* eaten = draggedCandy(candy);
  eaten->setOpacity(kBeingEaten);
  eaten->setPosition(mouth());
  eaten->runAction(stage::sequence(
      {stage::scaleTo(kEating, 0), stage::callback([this, candy, served] { candyEaten(candy, served); })}));
}

// `served` is how many candies she had eaten with this one: a quick child may have fed her the next
// before this one is gone, and only the last one's end may send her away.
void EatingView::candyEaten(int candy, int32_t served) {
  stage::Sprite* eaten = draggedCandy(candy);
  // Restores the sprite for the next customer. Its tray sprite stays hidden until girlComing(),
  // which is how hintFromTray() skips eaten candies.
  eaten->setOpacity(255);
  eaten->setPosition(kParked);
  eaten->setScale(1);
  sparkleBurst(this, mouth());
  particleSound();
  if (served == kCandies) {
    runAction(
        stage::sequence({stage::wait(kDepartureDelay), stage::callback([this] { sendCustomerAway(); })}));
  } else {
    hintFromTray();
  }
}

void EatingView::hintFromTray() {
  for (stage::Sprite* candy : trayCandies_) {
    if (candy->isVisible()) {
      overlay_->showHint(candy->position(), mouth(), 1);
      return;
    }
  }
}

// The slot gives a picture number and the picture gives the mouth: with customerOrder_ {2, 3, 1}
// and slot 2 the result is picture 3's mouth, {530, 402}.
stage::Vec2 EatingView::mouth() const { return kMouths[customerOrder_[customerSlot_ - 1] - 1]; }

}  // namespace game
