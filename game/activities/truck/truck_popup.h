#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"
#include "game/mechanics/brush_coverage.h"
#include "game/mechanics/rubbing_sound.h"

namespace game {

// The truck's last step: a close-up of a damaged place over the dimmed truck, where two tools in turn
// rub away deep scratches, then light ones. When both are gone a cover fades, the popup tells the truck
// layer it is done and takes itself away.
class TruckPopup : public stage::Layer {
 public:
  // A new popup; whoever opens it adds it to the truck layer and calls visitAll().
  static stage::RefPtr<TruckPopup> create();
  TruckPopup();

  // Bakes the current phase's scratches into the texture and loads its checkpoints.
  void visitAll();

  static constexpr int kToolCount = 2;

 private:
  void addTools();
  bool touchBegan(const stage::Touch& touch);
  void touchMoved(const stage::Touch& touch);
  void touchEnded(const stage::Touch& touch);
  void toolHome(int32_t tool);
  void close();
  // Tells the truck layer and goes, once no exit popup is open over the screen.
  void finish();

  CommonClass* overlay_ = nullptr;
  stage::Sprite* closeUp_ = nullptr;
  stage::Sprite* lightScratches_ = nullptr;
  stage::Sprite* deepScratches_ = nullptr;
  stage::Sprite* cover_ = nullptr;
  std::array<stage::Sprite*, kToolCount> panelTools_{};
  std::array<stage::Sprite*, kToolCount> inHand_{};
  std::array<stage::Vec2, kToolCount> homes_{};

  RubbingSound rubbing_{*this};
  std::optional<BrushCoverage> brush_;
  stage::RefPtr<stage::TouchListener> touches_;
  int32_t phase_ = 1;
  int32_t tool_ = kNoTool;
};

}  // namespace game
