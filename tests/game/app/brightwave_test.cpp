/*
 * Checks which calls each static Brightwave operation sends to the Java side, and how the text
 * answered for the banner height becomes an integer. The fixture gives its Engine a recording
 * bridge; the operations take no engine argument, yet their calls land there. A test runs one
 * operation, then compares the recorded calls with the expected ones, order included. Both
 * parameterized suites read their rows from tables, so a new operation or a new answer needs only
 * one more row.
 */
#include "game/app/brightwave.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "engine/platform/recording/recording_ad_bridge.h"

namespace game {
namespace {

using namespace std::string_literals;

// An engine context whose ad bridge records what the Java side would be asked.
class BrightwaveTest : public ::testing::Test {
 protected:
  // The body runs once both members exist, so the address is good even though `ads` is declared
  // after `engine`.
  BrightwaveTest() { engine.setAds(&ads); }

  // Leaves out the time stamp, which has its own test, so that a whole sequence compares in one
  // expectation.
  std::vector<std::pair<std::string, std::optional<int>>> calls() {
    std::vector<std::pair<std::string, std::optional<int>>> result;
    for (const auto& call : ads.takeCalls()) result.emplace_back(call.method, call.arg);
    return result;
  }

  stage::Engine engine{{1024, 768}};
  // The clock stands still at 2.5, a value a double holds exactly, so the stamp can be compared
  // with ==.
  stage::RecordingAdBridge ads{[] { return 2.5; }};
};

// An operation and the Java methods it calls, in order, with their int argument if any.
struct OperationCase {
  const char* name;
  std::function<void()> operation;
  std::vector<std::pair<std::string, std::optional<int>>> methods;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in place of
// the raw bytes of the struct.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class Operation : public BrightwaveTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Operation, CallsItsJavaMethodsInOrder) {
  GetParam().operation();
  EXPECT_EQ(calls(), GetParam().methods);
}

// An empty optional keeps a call without an argument apart from a call with the argument 0.
const std::optional<int> kNoArg;

// Showing a rectangle first hides the banner, and hiding the rectangle first brings the top banner
// back, hence the rows with two calls. The -3 row pins that the position reaches Java unchanged,
// with no range check.
INSTANTIATE_TEST_SUITE_P(
    All, Operation,
    ::testing::Values(
        OperationCase{"getBannerHeight", [] { Brightwave::getBannerHeight(); }, {{"bannerHeight", kNoArg}}},
        OperationCase{"showMoreApps", Brightwave::showMoreApps, {{"moreApps", kNoArg}}},
        OperationCase{"showInterstitialAds", Brightwave::showInterstitialAds, {{"interstitialAd", kNoArg}}},
        OperationCase{"showBannerAdsTop", Brightwave::showBannerAdsTop, {{"bannerAdTop", kNoArg}}},
        OperationCase{"showBannerAdsBottom", Brightwave::showBannerAdsBottom, {{"bannerAdBottom", kNoArg}}},
        OperationCase{"hideBannerAds", Brightwave::hideBannerAds, {{"hideBanner", kNoArg}}},
        OperationCase{"showRectangleBanner(1)",
                      [] { Brightwave::showRectangleBanner(rectangleBannerPostion(1)); },
                      {{"hideBanner", kNoArg}, {"showRectangleBanner", 1}}},
        OperationCase{"showRectangleBanner(-3)",
                      [] { Brightwave::showRectangleBanner(rectangleBannerPostion(-3)); },
                      {{"hideBanner", kNoArg}, {"showRectangleBanner", -3}}},
        OperationCase{"hideRectangleBanner",
                      Brightwave::hideRectangleBanner,
                      {{"bannerAdTop", kNoArg}, {"rectangleBannerHide", kNoArg}}}));

TEST_F(BrightwaveTest, CallsAreStampedWithTheContextTime) {
  Brightwave::showRectangleBanner(rectangleBannerPostion(1));
  for (const auto& call : ads.takeCalls()) EXPECT_EQ(call.t, 2.5) << call.method;
}

// What "bannerHeight" answers (nullopt: a missing method, a throw or null) and the height read from it.
struct HeightCase {
  std::optional<std::string> answer;
  int32_t height;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.answer); }

class BannerHeight : public BrightwaveTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BannerHeight, IsTheDecimalNumberOrZero) {
  ads.setStringAnswer(GetParam().answer);
  EXPECT_EQ(Brightwave::getBannerHeight(), GetParam().height);
}

// Leading white space is skipped, then one sign may come, then digits count up to the first other
// character: "12.9" gives 12, and "0x1A" stops at the x and gives 0. A number outside 32 bits
// gives 0, not the nearest limit. The last row is split so that the 2 does not join the \0 as an
// octal escape, and its s suffix keeps the text behind the NUL; reading stops there, at 4.
INSTANTIATE_TEST_SUITE_P(
    Answers, BannerHeight,
    ::testing::Values(HeightCase{"90", 90}, HeightCase{"0", 0}, HeightCase{"-50", -50}, HeightCase{"+7", 7},
                      HeightCase{"  \t\n12", 12}, HeightCase{"007", 7}, HeightCase{"50px", 50},
                      HeightCase{"12.9", 12}, HeightCase{"2147483647", 2147483647},
                      HeightCase{"-2147483648", -2147483647 - 1}, HeightCase{"2147483648", 0},
                      HeightCase{"-2147483649", 0}, HeightCase{"99999999999999999999", 0},
                      HeightCase{std::nullopt, 0}, HeightCase{"", 0}, HeightCase{"   ", 0},
                      HeightCase{"abc", 0}, HeightCase{"px50", 0}, HeightCase{"-", 0}, HeightCase{"+", 0},
                      HeightCase{"+-5", 0}, HeightCase{"--5", 0}, HeightCase{"- 5", 0}, HeightCase{"0x1A", 0},
                      HeightCase{"\xd9\xa3", 0},  // an Arabic-Indic digit three
                      HeightCase{"4\0"
                                 "2"s,
                                 4}));

}  // namespace
}  // namespace game
