#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/base/rect.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"
#include "game/mechanics/brush_coverage.h"
#include "game/mechanics/rubbing_sound.h"

namespace game {

// Level 4: the candy truck gets back into shape. A sponge rubs the dust off, a hammer mends eight spots
// one tap each, a cloth wipes two spots, then a tap on the truck opens the repair popup; once that is
// done the overlay's Next button shows.
class TruckCleaning : public stage::Layer {
 public:
  // A new scene holding one new truck cleaning layer.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the whole activity and starts listening; callers use createScene().
  TruckCleaning();

  // The repair popup has finished: the activity completes 2 s later.
  void viewComplete();

  // The tools of the side panel, in the order the child meets them; also their index.
  enum Tool : int32_t { kSponge = 0, kHammer = 1, kCloth = 2 };
  static constexpr int kToolCount = 3;
  // The hammer's targets: damaged part 4, then the seven hammer spots.
  static constexpr int kHammerTargetCount = 8;
  static constexpr int kWipeSpotCount = 2;

 private:
  void addTruck();
  void addPanel();
  void visitAll();

  bool touchBegan(const stage::Touch& touch);
  void touchMoved(const stage::Touch& touch);
  void touchEnded(const stage::Touch& touch);
  bool modalOpen() const { return getChildByTag(kModalTag) != nullptr; }
  void openRepair();
  void takeTool(int32_t tool, stage::Vec2 point);
  void showToolHint(int32_t tool);

  void rub(stage::Vec2 point);
  void aimHammer();
  void hammerTap(int target);
  void hammerBlow(int target);
  void hammerHome();
  void aimCloth();
  void wipe(int spot);
  void wiped(int spot);
  void clothHome();
  void spongeHome();
  // The finished tool slides out with the panel; `then` runs once the panel is out.
  void retireTool(int32_t tool, std::function<void()> then);
  // The next tool slides in with the panel.
  void bringTool(int32_t tool);

  CommonClass* overlay_ = nullptr;
  stage::Sprite* truck_ = nullptr;
  std::array<stage::Sprite*, kWipeSpotCount> wipeSpots_{};
  std::array<stage::Sprite*, kWipeSpotCount> wipedSpots_{};
  stage::Sprite* mendedPart3_ = nullptr;
  stage::Sprite* mendedPart4_ = nullptr;
  stage::Sprite* damagedPart3_ = nullptr;
  std::array<stage::Sprite*, kHammerTargetCount> hammerTargets_{};
  stage::Sprite* dust_ = nullptr;
  stage::Sprite* panel_ = nullptr;
  std::array<stage::Sprite*, kToolCount> panelTools_{};
  std::array<stage::Sprite*, kToolCount> inHand_{};
  std::array<stage::Vec2, kToolCount> homes_{};

  RubbingSound rubbing_{*this};
  std::optional<BrushCoverage> brush_;
  stage::RefPtr<stage::TouchListener> touches_;
  int32_t tool_ = kNoTool;
  // The panel tool whose turn it is, the only one to take: the others wait off screen.
  int32_t turn_ = kSponge;
  int32_t doneCount_ = 0;
  bool popupSpotEnabled_ = false;
};

}  // namespace game
