#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"

namespace game {

// Level 8: customers come to the shop one after another. Each thinks of the four candies in turn while
// the child ticks them on the menu board, then the child drags the candies from the tray to her mouth.
// The level is done when the second customer arrives; customers keep coming after that.
class EatingView : public stage::Layer {
 public:
  // Distinct random values: `count` of them from `lo` to `hi`; count must not exceed hi - lo + 1 nor
  // kMostResults.
  struct Generator {
    static constexpr int kMostResults = 4;
    int32_t count = 0;
    int32_t lo = 0;
    int32_t hi = 0;
    std::array<int32_t, kMostResults> r{};

    // Draws every result afresh, then redraws later repeats until all differ.
    void random();

   private:
    int32_t draw() const;
  };

  // How many candies each customer thinks of and eats; how many customer pictures take turns.
  static constexpr int kCandies = 4;
  static constexpr int kCustomers = 3;

  // A new scene holding one new serving activity.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the shop, brings in the first customer and starts listening; callers use createScene().
  EatingView();

 private:
  void addShop();
  void addMenuBoard();
  void listen();

  // Prepares and brings in the next customer: bowls slide in, she walks in, the menu board pops up.
  void girlComing();
  // A fresh random order of 1 to N.
  template <size_t N>
  void drawOrder(std::array<int32_t, N>& order);
  // The four bowls slide together; `thenOnFirst` runs on the first bowl once it has arrived.
  void slideBowls(double delay, double seconds, stage::Vec2 by,
                  std::vector<stage::RefPtr<stage::Action>> thenOnFirst);
  void walkIn();
  // The next thought-of candy in the bubble, or, once all four are ticked, the tray for serving.
  void thinkAction();
  // The menu's hand blinks on the thought-of candy's tick place until the child ticks it.
  void awaitTick(int32_t candy);
  // The bowls have gone: the menu board goes and the tray slides in.
  void bringTray();
  // The customer has eaten her fourth candy: the tray leaves, she walks out and the next one comes.
  void sendCustomerAway();
  void slideTray(stage::Vec2 by);

  bool touchBegan(const stage::Touch& touch);
  void touchMoved(const stage::Touch& touch);
  void touchEnded(const stage::Touch& touch);
  // Ticks the thought-of candy on the menu if the touch is on its tick and a tick is awaited.
  void tickMenu(stage::Vec2 menuPoint);
  // Picks up the first visible tray candy under the touch.
  void pickCandy(stage::Vec2 point);
  void eatHeldCandy();
  void candyEaten(int candy, int32_t served);
  // The dragging hint from the lowest-numbered candy still on the tray, if any.
  void hintFromTray();

  stage::Vec2 mouth() const;
  stage::Sprite* tick(int candy) const { return ticks_[candy - 1]; }
  stage::Sprite* trayCandy(int candy) const { return trayCandies_[candy - 1]; }
  stage::Sprite* draggedCandy(int candy) const { return draggedCandies_[candy - 1]; }

  CommonClass* overlay_ = nullptr;
  stage::Sprite* customer_ = nullptr;
  stage::Sprite* menu_ = nullptr;
  stage::Sprite* menuHint_ = nullptr;
  stage::Sprite* tray_ = nullptr;
  stage::Sprite* bubble_ = nullptr;
  stage::Sprite* bubblePicture_ = nullptr;
  std::array<stage::Sprite*, kCandies> ticks_{};
  std::array<stage::Sprite*, kCandies> trayCandies_{};
  std::array<stage::Sprite*, kCandies> draggedCandies_{};
  std::array<stage::Sprite*, kCandies> bowls_{};
  stage::RefPtr<stage::TouchListener> touches_;

  // Candies 1 to 4 in the order the customer thinks of them.
  std::array<int32_t, kCandies> candyOrder_{};
  // How many candies she has thought of so far, 0 to 5 (5: all ticked).
  int32_t thoughtIndex_ = 0;
  // Customer pictures 1 to 3 in the order they come this round.
  std::array<int32_t, kCustomers> customerOrder_{};
  // The current entry of the customer order, 1 to 3; 3 before the first customer starts a round.
  int32_t customerSlot_ = kCustomers;
  // Candies the current customer has eaten.
  int32_t servedCount_ = 0;
  // The candy in the finger, 0 for none.
  int32_t heldCandy_ = 0;
  // The child is to tick the thought-of candy on the menu.
  bool tickExpected_ = false;
  Generator generator_;
};

}  // namespace game
