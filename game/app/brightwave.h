#pragma once

#include <cstdint>

namespace game {

// Where the Java side places the rectangle banner; the game only uses 1.
enum class rectangleBannerPostion : int32_t {};

// Asks the app's Java side to show or hide advertisements and the more-apps page. No state of its own:
// each operation calls the current engine context's ad bridge.
class Brightwave {
 public:
  Brightwave() = delete;

  // The banner height the Java side reports: a decimal signed 32-bit number after optional white space
  // (text after it is ignored, as strtol does); 0 for null, no number or one out of range.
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
};

}  // namespace game
