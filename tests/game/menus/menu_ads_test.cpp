/*
 * Checks the exact sequence of Java calls that moving through the menus causes, with one
 * table-driven test. Each row names a lead-in that brings the game to a starting screen, an
 * action, and the calls expected from that action. The log is emptied between the two, so calls
 * made by the lead-in do not count. A new situation needs only a new row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/menus/menu_walk.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

// What the child did before (not recorded; none: record from the launch on) and then (recorded), and
// the Java calls that follow.
struct AdCase {
  // Also becomes the test's name, so it must be unique and hold only letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  std::function<void(GameFixture&)> before;
  std::function<void(GameFixture&)> act;
  std::vector<std::string> calls;  // "method" or "method argument"
};

void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> recordedCalls(GameFixture& game) {
  std::vector<std::string> out;
  for (const auto& call : game.ads().takeCalls()) {
    // The argument is optional: a call with 1 becomes "showRectangleBanner 1", one without stays
    // "hideBanner".
    out.push_back(call.arg ? call.method + " " + std::to_string(*call.arg) : call.method);
  }
  return out;
}

// Just launched; the main screen's own banner call is not recorded.
void launch(GameFixture&) {}
void toMap(GameFixture& game) { walkToMap(game); }
void toActivity(GameFixture& game) { walkToActivity(game, 5); }
void popupOnMain(GameFixture& game) { openPopupOnMain(game); }
void popupInActivity(GameFixture& game) { openPopupInActivity(game, 5); }
void tap(GameFixture& game, const char* picture) { game.tapNode(*game.findOne(picture)); }

const AdCase kAdCases[] = {
    {"MainScreenAtLaunch", nullptr, [](GameFixture& g) { g.advance(1); }, {"bannerAdTop"}},
    {"MainScreenFromMapHome",
     toMap,
     [](GameFixture& g) {
       tap(g, "uiHome.png");
       // Covers the 0.4 s press and the scene change, so the new main screen has made its banner
       // call by the end.
       g.advance(1);
     },
     {"bannerAdTop"}},
    {"MainScreenFromMapBackKey",
     toMap,
     [](GameFixture& g) {
       g.back();
       g.advance(1);
     },
     {"bannerAdTop"}},
    {"MapFromPlay",
     launch,
     [](GameFixture& g) {
       tap(g, "MainPlay.png");
       g.advance(1);
     },
     {}},
    {"PopupOpensOnMainScreen",
     launch,
     [](GameFixture& g) {
       // The main screen ignores the back key during its first 0.5 s; without this wait no popup
       // would open.
       g.advance(0.5);
       g.back();
     },
     {"hideBanner", "showRectangleBanner 1"}},
    {"PopupOpensInActivity",
     toActivity,
     [](GameFixture& g) { g.back(); },
     {"hideBanner", "showRectangleBanner 1"}},
    {"NoOnMainScreen",
     popupOnMain,
     [](GameFixture& g) { tap(g, "ExitNoBtn.png"); },
     {"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}},
    {"BackKeyClosesOnMainScreen",
     popupOnMain,
     [](GameFixture& g) { g.back(); },
     {"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}},
    {"NoInActivity",
     popupInActivity,
     [](GameFixture& g) { tap(g, "ExitNoBtn.png"); },
     {"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}},
    {"BackKeyClosesInActivity",
     popupInActivity,
     [](GameFixture& g) { g.back(); },
     {"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}},
    {"YesInActivity",
     popupInActivity,
     [](GameFixture& g) {
       tap(g, "ExitYesBtn.png");
       // Runs past the 1 s fade to the map, so calls made during or just after it are included.
       // Yes gives one bannerAdTop where No gives two.
       g.advance(1.5);
     },
     {"bannerAdTop", "rectangleBannerHide"}},
    {"YesOnMainScreen", popupOnMain, [](GameFixture& g) { tap(g, "ExitYesBtn.png"); }, {}},
    {"MoreOnPopup", popupOnMain, [](GameFixture& g) { tap(g, "ExitMoreBtn.png"); }, {"moreApps"}},
    {"MoreOnMap", toMap, [](GameFixture& g) { tap(g, "uiMore.png"); }, {"moreApps"}},
    {"MoreOnMapAgainAfterItsRest",
     toMap,
     [](GameFixture& g) {
       tap(g, "uiMore.png");
       // Just over the 3 s for which More ignores touches.
       g.advance(3.1);
       tap(g, "uiMore.png");
     },
     {"moreApps", "moreApps"}},
    {"LevelChosen",
     toMap,
     [](GameFixture& g) {
       g.tapNode(*g.findOne(levelPicture(7)));
       g.advance(1.5);
     },
     {"interstitialAd"}},
};

class MenuAds : public ::testing::TestWithParam<AdCase> {};

TEST_P(MenuAds, CallsJavaInThisOrder) {
  const AdCase& c = GetParam();
  GameFixture game;
  // A null lead-in skips the emptying too, which keeps the banner call made at launch. The launch
  // lead-in does nothing itself, but being set it gets that call dropped.
  if (c.before) {
    c.before(game);
    // A failed ASSERT in a helper leaves only that helper, so without this return the action would
    // run on the wrong screen and look for pictures that are not there.
    if (::testing::Test::HasFatalFailure()) return;
    game.ads().takeCalls();
  }
  c.act(game);
  // Compares whole lists, so an extra, missing or reordered call fails, and an empty list means
  // that no call may be made.
  EXPECT_EQ(recordedCalls(game), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuAds, ::testing::ValuesIn(kAdCases),
                         [](const ::testing::TestParamInfo<AdCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game::testing
