/*
 * Forwards advertising requests by name to the current engine's ad bridge and turns its one text
 * reply, the banner height, into a number.
 */
#include "game/app/brightwave.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/engine.h"

namespace game {
namespace {

stage::AdBridge& bridge() { return stage::currentEngine().ads(); }

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// " +50px" loses the space and the plus and gives 50. "+-5" keeps its plus, so from_chars finds no
// number and the result is 0.
int32_t parseBannerHeight(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  // from_chars takes a minus sign but not a plus sign.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

int32_t Brightwave::getBannerHeight() {
  const std::optional<std::string> text = bridge().callString("bannerHeight");
  return text ? parseBannerHeight(*text) : 0;
}

void Brightwave::showMoreApps() { bridge().callVoid("moreApps"); }

void Brightwave::showInterstitialAds() { bridge().callVoid("interstitialAd"); }

void Brightwave::showBannerAdsTop() { bridge().callVoid("bannerAdTop"); }

void Brightwave::showBannerAdsBottom() { bridge().callVoid("bannerAdBottom"); }

void Brightwave::hideBannerAds() { bridge().callVoid("hideBanner"); }

void Brightwave::showRectangleBanner(rectangleBannerPostion position) {
  // The ordinary banner is hidden before the rectangle one is requested; hideRectangleBanner()
  // asks for the top banner again.
  bridge().callVoid("hideBanner");
  bridge().callVoidInt("showRectangleBanner", static_cast<int32_t>(position));
}

void Brightwave::hideRectangleBanner() {
  bridge().callVoid("bannerAdTop");
  bridge().callVoid("rectangleBannerHide");
}

}  // namespace game
