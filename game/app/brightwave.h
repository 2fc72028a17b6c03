#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Where the Java side places the rectangle banner; the game only uses 1.
enum class rectangleBannerPostion : int32_t {};

// Asks the app's Java side to show or hide advertisements and the more-apps page. No state of its own:
// each operation calls the current engine context's ad bridge.
class Brightwave {
 public:
  Brightwave() = delete;

  // The banner height the Java side reports; 0 when it gives no number.
  static int32_t getBannerHeight();
  // Opens the more-apps page.
  static void showMoreApps();
  // Shows an interstitial advertisement.
  static void showInterstitialAds();
  // Shows the banner at the top of the screen.
  static void showBannerAdsTop();
  // Shows the banner at the bottom of the screen.
  static void showBannerAdsBottom();
  // Hides the banner.
  static void hideBannerAds();
  // Swaps the banner for the rectangle banner at a position.
  static void showRectangleBanner(rectangleBannerPostion position);
  // Swaps the rectangle banner back for the top banner.
  static void hideRectangleBanner();

  // Reads a decimal signed 32-bit integer after optional leading white space (trailing text is ignored,
  // as C's strtol does); 0 for no text, no number or a number out of range.
  static int32_t parseBannerHeight(const std::optional<std::string_view>& text);
};

}  // namespace game
