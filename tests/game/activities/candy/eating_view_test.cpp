#include "game/activities/candy/eating_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

using tools::isShown;
using tools::worldPosition;

constexpr int kCandies = EatingView::kCandies;
// Where each customer picture's mouth is, in the screen layer's coordinates.
constexpr stage::Vec2 kMouths[] = {{518, 373}, {532, 413}, {530, 402}};
constexpr stage::Vec2 kTrayCandyPlaces[] = {{435, 205}, {495, 205}, {595, 205}, {655, 205}};
// Longer than any step of the activity takes to come round (a customer walking out and the next one in).
constexpr double kPatience = 15;
constexpr double kFrame = 1.0 / 60;
// A candy in the finger rides this far above it.
constexpr float kLift = 50;

std::string candyPicture(int candy) { return "CScandy" + std::to_string(candy) + ".png"; }

float distance(stage::Vec2 a, stage::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Level 8 opened from the level map, read as a child sees it.
class Shop {
 public:
  explicit Shop(uint64_t seed = 1) : game(GameFixture::Options{.seed = seed}) { game.openActivity(8); }

  // The customer and the number of her picture (1 to 3).
  stage::Node* customer() {
    for (int picture = 1; picture <= 3; ++picture) {
      auto found = game.find("CSchar" + std::to_string(picture) + ".png");
      if (!found.empty()) return found.front();
    }
    ADD_FAILURE() << "no customer in the shop";
    return nullptr;
  }
  int customerPicture() { return tools::pictureOf(*customer())[6] - '0'; }
  stage::Vec2 mouthInWindow() { return game.layerToWindow(kMouths[customerPicture() - 1]); }

  stage::Node* menu() { return game.findOne("CSmenu.png"); }
  stage::Node* tick(int candy) { return game.find("CSright.png").at(candy - 1); }
  stage::Node* menuCandy(int candy) {
    return candyNode(candy, [&](stage::Node* n) { return n->parent() == menu(); });
  }
  stage::Node* trayCandy(int candy) {
    return candyNode(candy, [&](stage::Node* n) { return onLayer(n, 0); });
  }
  stage::Node* draggedCandy(int candy) {
    return candyNode(candy, [&](stage::Node* n) { return onLayer(n, 5); });
  }
  // The hand that points at the menu's ticks, and the overlay's hand that shows the drags.
  stage::Node* menuHint() {
    return hint([&](stage::Node* n) { return n->parent() == menu(); });
  }
  stage::Node* dragHint() {
    return hint([&](stage::Node* n) { return n->parent() != menu(); });
  }
  stage::Node* next() { return game.findOne("uiNext.png"); }
  // A hand that waits off screen is not showing anything.
  static bool onScreen(const stage::Node* hand) { return isShown(*hand) && worldPosition(*hand).x < 1024; }

  bool trayCandyShown(int candy) { return isShown(*trayCandy(candy)); }
  // The candy the customer thinks of now (her bubble is up and the menu hand points), or 0.
  int thought() {
    stage::Node* bubble = game.findOne("CSthinking.png");
    if (!onScreen(menuHint()) || bubble->scaleX() != 1) return 0;
    return tools::pictureOf(*bubble->children().front())[10] - '0';
  }

  // Frames pass until `done` holds; false if it never does within `seconds`.
  bool advanceUntil(const std::function<bool()>& done, double seconds = kPatience) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      game.frames(1);
    }
    return done();
  }
  // Waits for the next thought; returns its candy (0 if none came).
  int awaitThought() {
    advanceUntil([&] { return thought() != 0; });
    return thought();
  }
  // Ticks the next thought-of candy; returns it.
  int tickThought() {
    const int candy = awaitThought();
    if (candy != 0) game.tapNode(*tick(candy));
    return candy;
  }
  // The four candies in the order she thought of them.
  std::vector<int> order() {
    std::vector<int> thoughts;
    for (int i = 0; i < kCandies; ++i) thoughts.push_back(tickThought());
    return thoughts;
  }
  // The tray is at rest in front of the customer and the hand shows the first drag.
  bool awaitTray() {
    return advanceUntil([&] {
      return trayCandy(1)->numberOfRunningActions() == 0 && trayCandy(1)->position() == kTrayCandyPlaces[0] &&
             onScreen(dragHint());
    });
  }
  // Where to put the finger so that the held candy, coming up from the tray, has the top edge of its box
  // `gap` below the mouth (above it when negative).
  stage::Vec2 fingerBelowMouth(float gap) {
    const float halfHeight = trayCandy(1)->boundingBox().size.height / 2;
    const stage::Vec2 mouth = kMouths[customerPicture() - 1];
    return game.layerToWindow({mouth.x, mouth.y - gap - halfHeight - kLift});
  }
  // Drags the candy from the tray onto the customer's mouth and lets go.
  void feed(int candy) {
    const stage::Vec2 mouth = kMouths[customerPicture() - 1];
    game.drag(worldPosition(*trayCandy(candy)), game.layerToWindow({mouth.x, mouth.y - kLift}), 8);
  }
  // The customer has walked out and the next one is about to come in.
  bool awaitArrival() {
    return advanceUntil(
        [&] { return customer()->numberOfRunningActions() == 0 && worldPosition(*customer()).x > 1024; },
        2 * kPatience);
  }

  GameFixture game;

 private:
  bool onLayer(stage::Node* node, int z) {
    return node->parent() == game.layer() && node->localZOrder() == z;
  }
  stage::Node* candyNode(int candy, const std::function<bool(stage::Node*)>& which) {
    for (stage::Node* node : game.find(candyPicture(candy)))
      if (which(node)) return node;
    ADD_FAILURE() << "no such candy " << candy;
    return nullptr;
  }
  stage::Node* hint(const std::function<bool(stage::Node*)>& which) {
    for (stage::Node* node : game.find("commonHint.png"))
      if (which(node)) return node;
    return nullptr;
  }
};

// Installs a random source for as long as it lives.
class RandomSource {
 public:
  explicit RandomSource(std::function<uint32_t()> source) { stage::setRandomSource(std::move(source)); }
  ~RandomSource() { stage::setRandomSource({}); }
};

struct GeneratorRange {
  int32_t count, lo, hi;
};

class DistinctRandom : public ::testing::TestWithParam<GeneratorRange> {};

TEST_P(DistinctRandom, EveryValueOfTheRangeOnceWhateverTheSeed) {
  const GeneratorRange range = GetParam();
  std::vector<int32_t> all(range.count);
  std::iota(all.begin(), all.end(), range.lo);
  for (uint64_t seed = 1; seed <= 2000; ++seed) {
    stage::SeededRandom seeded(seed);
    RandomSource source([&] { return seeded.next(); });
    EatingView::Generator generator{.count = range.count, .lo = range.lo, .hi = range.hi};
    generator.random();
    std::vector<int32_t> drawn(generator.r.begin(), generator.r.begin() + range.count);
    std::sort(drawn.begin(), drawn.end());
    ASSERT_EQ(drawn, all) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, DistinctRandom,
                         ::testing::Values(GeneratorRange{4, 1, 4}, GeneratorRange{3, 1, 3}));

struct ScriptedDraw {
  std::vector<uint32_t> numbers;
  std::vector<int32_t> results;
};

class RepeatRemoval : public ::testing::TestWithParam<ScriptedDraw> {};

TEST_P(RepeatRemoval, RedrawsTheLaterOfTwoEqualValues) {
  RandomSource source(
      [numbers = GetParam().numbers, next = size_t{0}]() mutable { return numbers.at(next++); });
  EatingView::Generator generator{.count = 4, .lo = 1, .hi = 4};
  generator.random();
  EXPECT_EQ(std::vector<int32_t>(generator.r.begin(), generator.r.end()), GetParam().results);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, RepeatRemoval,
    ::testing::Values(ScriptedDraw{{0, 1, 2, 3}, {1, 2, 3, 4}},
                      // The second 1 is drawn again, then the check starts over.
                      ScriptedDraw{{0, 0, 1, 2, 3}, {1, 4, 2, 3}},
                      // A repeat further on: the last value equals the second, then the first.
                      ScriptedDraw{{3, 1, 2, 1, 3, 0}, {4, 2, 3, 1}},
                      // Numbers above the signed range wrap as unsigned ones.
                      ScriptedDraw{{4294967295u, 4294967294u, 4294967293u, 4294967292u}, {4, 3, 2, 1}}));

TEST(ServingTicks, OnlyTheThoughtOfCandyAndOnlyWhileATickIsAwaited) {
  Shop shop;
  ASSERT_TRUE(shop.advanceUntil([&] { return shop.menu()->scaleX() == 1; }));
  shop.game.takeEffects();
  // The board is up but she has not thought of anything yet.
  for (int candy = 1; candy <= kCandies; ++candy) shop.game.tapNode(*shop.tick(candy));
  for (int candy = 1; candy <= kCandies; ++candy) EXPECT_FALSE(shop.tick(candy)->isVisible());
  EXPECT_EQ(shop.game.takeEffects(), std::vector<std::string>{});

  std::set<int> ticked;
  for (int round = 0; round < kCandies; ++round) {
    const int thought = shop.awaitThought();
    ASSERT_NE(thought, 0);
    EXPECT_FALSE(ticked.count(thought)) << "candy " << thought << " thought of twice";
    // Other rows and the candies' own pictures on the board do nothing.
    for (int candy = 1; candy <= kCandies; ++candy) {
      shop.game.tapNode(*shop.menuCandy(candy));
      if (candy != thought) shop.game.tapNode(*shop.tick(candy));
    }
    for (int candy = 1; candy <= kCandies; ++candy)
      EXPECT_EQ(shop.tick(candy)->isVisible(), ticked.count(candy) == 1) << "candy " << candy;
    EXPECT_EQ(shop.game.takeEffects(), std::vector<std::string>{});

    shop.game.tapNode(*shop.tick(thought));
    EXPECT_TRUE(shop.tick(thought)->isVisible());
    const auto effects = shop.game.takeEffects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], "Tap Button New.mp3");
    EXPECT_NE(std::find(kPraiseSounds.begin(), kPraiseSounds.end(), effects[1]), kPraiseSounds.end());
    EXPECT_FALSE(Shop::onScreen(shop.menuHint()));
    // A second tap on the same row before the next thought is not another tick.
    shop.game.tapNode(*shop.tick(thought));
    EXPECT_EQ(shop.game.takeEffects(), std::vector<std::string>{});
    ticked.insert(thought);
  }
  EXPECT_TRUE(shop.awaitTray());
  EXPECT_FLOAT_EQ(shop.menu()->scaleX(), 0) << "the board goes when the tray comes";
}

// The first customer of a round is drawn by seed; finds a seed that brings `picture` first.
uint64_t seedForFirstCustomer(int picture) {
  for (uint64_t seed = 1; seed < 100; ++seed) {
    Shop shop(seed);
    if (shop.customerPicture() == picture) return seed;
  }
  ADD_FAILURE() << "no seed brings customer " << picture << " first";
  return 1;
}

class MouthPoint : public ::testing::TestWithParam<int> {};

TEST_P(MouthPoint, TheCandyIsEatenTheMomentItsBoxReachesTheMouth) {
  const uint64_t seed = seedForFirstCustomer(GetParam());
  Shop shop(seed);
  ASSERT_EQ(shop.customerPicture(), GetParam()) << "seed " << seed;
  shop.order();
  ASSERT_TRUE(shop.awaitTray());

  shop.game.down(worldPosition(*shop.trayCandy(1)));
  shop.game.frames(1);
  shop.game.move(shop.fingerBelowMouth(0.5f));
  shop.game.frames(1);
  stage::Node* held = shop.draggedCandy(1);
  EXPECT_EQ(held->opacity(), 255) << "just short of the mouth, seed " << seed;
  EXPECT_GT(distance(worldPosition(*held), shop.mouthInWindow()), 1);
  shop.game.takeEffects();

  shop.game.move(shop.fingerBelowMouth(-0.5f));
  EXPECT_EQ(held->opacity(), 254) << "reaching the mouth, seed " << seed;
  EXPECT_LT(distance(worldPosition(*held), shop.mouthInWindow()), 0.01);
  shop.game.advance(0.5);
  EXPECT_EQ(held->opacity(), 255);
  EXPECT_FLOAT_EQ(held->scaleX(), 1);
  EXPECT_GT(worldPosition(*held).x, 1e5) << "put away";
  const auto effects = shop.game.takeEffects();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0], "PARTICLE1.mp3");
  EXPECT_EQ(effects[1].rfind("Sparkle ", 0), 0u);
  EXPECT_EQ(shop.game.find("toolCompletemakeup.plist").size(), 1u);

  // Lifting the finger now brings nothing back: the candy is eaten.
  shop.game.up(shop.fingerBelowMouth(-0.5f));
  shop.game.advance(1);
  EXPECT_FALSE(shop.trayCandyShown(1));
}

INSTANTIATE_TEST_SUITE_P(Customers, MouthPoint, ::testing::Values(1, 2, 3));

TEST(ServingDrop, ACandyLetGoAwayFromTheMouthIsBackOnTheTrayAfterThreeTenthsOfASecond) {
  Shop shop;
  shop.order();
  ASSERT_TRUE(shop.awaitTray());
  const stage::Vec2 place = worldPosition(*shop.trayCandy(2));
  shop.game.drag(place, place + stage::Vec2{-200, 150}, 5);
  EXPECT_FALSE(shop.trayCandyShown(2));
  shop.game.frames(17);
  EXPECT_FALSE(shop.trayCandyShown(2)) << "still on its way";
  EXPECT_LT(distance(worldPosition(*shop.draggedCandy(2)), place), 20);
  shop.game.frames(2);
  EXPECT_TRUE(shop.trayCandyShown(2));
  EXPECT_GT(worldPosition(*shop.draggedCandy(2)).x, 1e5);

  shop.feed(2);
  shop.game.advance(0.5);
  EXPECT_FALSE(shop.trayCandyShown(2)) << "picked again and eaten";
}

// Seconds between the last two candies reaching her mouth: less than it takes to eat one, and more.
class ServingLastCandies : public ::testing::TestWithParam<double> {};

TEST_P(ServingLastCandies, SendHerAwayOnceAndBringOneCustomer) {
  Shop shop;
  shop.order();
  ASSERT_TRUE(shop.awaitTray());
  for (int candy = 1; candy <= 2; ++candy) {
    shop.feed(candy);
    shop.game.advance(1);
  }
  shop.feed(3);
  shop.game.advance(GetParam());
  shop.feed(4);
  ASSERT_TRUE(shop.awaitArrival());
  ASSERT_TRUE(shop.advanceUntil([&] { return shop.menu()->scaleX() == 1; }));
  EXPECT_LT(distance(worldPosition(*shop.customer()), shop.game.layerToWindow({548, 426})), 0.01);
  constexpr stage::Vec2 kBowlPlaces[] = {{126, 210}, {352, 210}, {593, 210}, {834, 210}};
  for (int bowl = 1; bowl <= kCandies; ++bowl) {
    const stage::Node* node = shop.game.findOne("CSbowl" + std::to_string(bowl) + ".png");
    EXPECT_LT(distance(worldPosition(*node), shop.game.layerToWindow(kBowlPlaces[bowl - 1])), 0.01);
  }
  std::vector<int> thoughts = shop.order();
  std::sort(thoughts.begin(), thoughts.end());
  EXPECT_EQ(thoughts, (std::vector<int>{1, 2, 3, 4})) << "one thought at a time";
}

INSTANTIATE_TEST_SUITE_P(Gaps, ServingLastCandies, ::testing::Values(0.0, 0.6));

// Follows the overlay's hand: where it starts and where its drag ends, in the window.
struct Gesture {
  stage::Vec2 from, to;
};

Gesture watchHand(Shop& shop) {
  Gesture gesture{};
  shop.advanceUntil([&] { return Shop::onScreen(shop.dragHint()); });
  shop.game.frames(1);
  gesture.from = gesture.to = worldPosition(*shop.dragHint());
  for (int frame = 0; frame < 70; ++frame) {
    shop.game.frames(1);
    const stage::Vec2 tip = worldPosition(*shop.dragHint());
    if (distance(tip, gesture.from) > distance(gesture.to, gesture.from)) gesture.to = tip;
  }
  return gesture;
}

// The tray candy whose place the hand starts from, 0 for none.
int candyAt(Shop& shop, stage::Vec2 point) {
  for (int candy = 1; candy <= kCandies; ++candy) {
    if (distance(point, shop.game.layerToWindow(kTrayCandyPlaces[candy - 1])) < 10) return candy;
  }
  return 0;
}

TEST(ServingHints, EachDragHintStartsFromTheLowestNumberedCandyLeft) {
  Shop shop;
  shop.order();
  ASSERT_TRUE(shop.awaitTray());
  struct Step {
    int fed;  // 0: none yet
    int hintFrom;
  };
  constexpr Step kSteps[] = {{0, 1}, {3, 1}, {1, 2}, {2, 4}};
  for (const Step& step : kSteps) {
    if (step.fed != 0) {
      shop.feed(step.fed);
      EXPECT_FALSE(Shop::onScreen(shop.dragHint())) << "picking a candy takes the hand away";
    }
    const Gesture hand = watchHand(shop);
    EXPECT_EQ(candyAt(shop, hand.from), step.hintFrom) << "after candy " << step.fed;
    EXPECT_LT(distance(hand.to, shop.mouthInWindow()), 5) << "the hand ends on the mouth";
  }
  shop.feed(4);
  shop.game.advance(1);
  EXPECT_FALSE(Shop::onScreen(shop.dragHint())) << "nothing left to show";
}

TEST(ServingBackKey, ACandyHeldWhenThePopupOpensIsBackOnTheTrayAfterNo) {
  Shop shop;
  shop.order();
  ASSERT_TRUE(shop.awaitTray());
  const stage::Vec2 place = worldPosition(*shop.trayCandy(1));
  shop.game.down(place);
  shop.game.frames(3);
  shop.game.move(place + stage::Vec2{40, 60});
  shop.game.frames(3);
  shop.game.back();
  ASSERT_EQ(shop.game.find("ExitNoBtn.png").size(), 1u);
  shop.game.frames(3);
  EXPECT_FALSE(shop.trayCandyShown(1)) << "still in the finger";
  shop.game.up(place + stage::Vec2{40, 60});
  shop.game.advance(0.5);
  EXPECT_TRUE(shop.trayCandyShown(1));
  EXPECT_GT(worldPosition(*shop.draggedCandy(1)).x, 1e5);
  // The popup keeps new touches from the tray.
  shop.game.down(worldPosition(*shop.trayCandy(2)));
  shop.game.up(worldPosition(*shop.trayCandy(2)));
  EXPECT_TRUE(shop.trayCandyShown(2));
  shop.game.tapNode(*shop.game.findOne("ExitNoBtn.png"));
  shop.game.frames(1);
  ASSERT_TRUE(shop.game.find("ExitNoBtn.png").empty());

  for (int candy = 1; candy <= kCandies; ++candy) shop.feed(candy);
  EXPECT_TRUE(shop.awaitArrival()) << "she walks out once she has eaten all four";
}

class ServingRounds : public ::testing::TestWithParam<uint64_t> {};

TEST_P(ServingRounds, EachPictureOncePerRoundAndCompletionOnlyOnTheSecondArrival) {
  Shop shop(GetParam());
  std::vector<int> pictures{shop.customerPicture()};
  int cheers = 0;
  const auto celebrated = [&] {
    const auto effects = shop.game.takeEffects();
    cheers += int(std::count(effects.begin(), effects.end(), "cheer 2.mp3"));
    return !shop.game.find("fallingstar.plist").empty();
  };
  EXPECT_FALSE(celebrated()) << "the first customer is no completion";
  EXPECT_FLOAT_EQ(shop.next()->scaleX(), 0);
  constexpr int kArrivals = 6;
  for (int arrival = 2; arrival <= kArrivals; ++arrival) {
    std::vector<int> thoughts = shop.order();
    std::sort(thoughts.begin(), thoughts.end());
    EXPECT_EQ(thoughts, (std::vector<int>{1, 2, 3, 4})) << "customer " << arrival - 1;
    ASSERT_TRUE(shop.awaitTray());
    for (int candy = 1; candy <= kCandies; ++candy) shop.feed(candy);
    EXPECT_EQ(shop.next()->scaleX() > 0, arrival > 2) << "before customer " << arrival;
    ASSERT_TRUE(shop.awaitArrival()) << "customer " << arrival << ", seed " << GetParam();
    EXPECT_EQ(celebrated(), arrival == 2) << "customer " << arrival;
    EXPECT_GT(shop.next()->scaleX(), 0.5f);
    pictures.push_back(shop.customerPicture());
  }
  EXPECT_EQ(cheers, 1);
  for (int round = 0; round < kArrivals / 3; ++round) {
    std::vector<int> seen(pictures.begin() + 3 * round, pictures.begin() + 3 * round + 3);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "round " << round + 1 << ", seed " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ServingRounds, ::testing::Values(1, 7));

// A child serves each customer as the hands show: the menu hand's ticks, then the other hand's drags.
TEST(ServingAsAChild, TwoCustomersFromTheLevelMapThenNextToTheFirstLevel) {
  Shop shop;
  FixtureScreen child(shop.game);
  EXPECT_EQ(shop.game.sceneName(), "EatingView");
  ASSERT_TRUE(serveCustomer(child));
  ASSERT_TRUE(shop.awaitArrival());
  EXPECT_GT(shop.next()->scaleX(), 0.5f) << "done when the second customer comes";
  ASSERT_TRUE(serveCustomer(child));
  ASSERT_TRUE(shop.awaitArrival());
  shop.game.tapNode(*shop.next());
  ASSERT_TRUE(shop.advanceUntil([&] { return shop.game.sceneName() == "Loading"; }, 1));
  EXPECT_EQ(ViewNo, 1);
  shop.game.advance(4);
  shop.game.frames(1);
  EXPECT_EQ(shop.game.sceneName(), activityScene(1));
}

}  // namespace
}  // namespace game::testing
