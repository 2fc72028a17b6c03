#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"
#include "game/app/helpers.h"
#include "game/mechanics/brush_coverage.h"
#include "game/mechanics/rubbing_sound.h"

namespace game {

// Level 1: a spa for the girl's face. Five tools, each in its turn: the hand spreads a mask, the shower
// washes it off and leaves drops, the towel dries them, the trimmer takes twelve stray brow hairs, and
// the sparkling hand passes over the face once more; then the overlay's Next button shows.
class FaceSpa : public stage::Layer {
 public:
  // A new scene holding one new face spa layer.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the whole activity and starts listening; callers use createScene().
  FaceSpa();

  // The tools of the column, in the order the child uses them; also their index.
  enum Tool : int32_t { kMaskHand = 0, kShower = 1, kTowel = 2, kTrimmer = 3, kSparklingHand = 4 };
  static constexpr int kToolCount = 5;
  static constexpr int kBrowCount = 12;
  static constexpr int kDropCount = 24;

 private:
  void createBody();
  void createDrops();
  void createTools();
  void createProgressBar();
  void listen();
  // Bakes what the mask or the shower will rub into the texture and loads the checkpoints.
  void visitAll();

  bool touchBegan(const stage::Touch& touch);
  void touchMoved(const stage::Touch& touch);
  void touchEnded(const stage::Touch& touch);
  bool popupOpen() const { return getChildByTag(kModalTag) != nullptr; }
  void takeTool(int32_t tool, stage::Vec2 point);
  void startShower();

  void revealDrop();
  // Dries the first drop in the brush box still to dry; false when there is none.
  bool dryDrop();
  void towel();
  void trim();
  void sparkle();
  void addToBar(float percent);

  // The mechanism has finished the mask or the shower.
  void rubbed(int32_t tool);
  void rubbedToolHome(int32_t tool);
  void towelDone();
  void trimmerDone();
  void sparklingDone();
  // The towel or the sparkling hand is done: every drop goes, and `then` runs a while after it is home.
  void dried(int32_t tool, std::function<void()> then);
  void finale();
  // What every finished tool starts with: the bar full then hidden, the rub stopped, sparkle and praise.
  void finishStep();
  void fillBar();
  // Tool `tool`'s in-hand sprite flies home in `seconds` and is parked; `then` (if any) runs `pause` later.
  void flyHome(int32_t tool, double seconds, double pause = 0, std::function<void()> then = {});
  // Shows the tool in the column again `seconds` from now.
  void showToolLater(int32_t tool, double seconds);
  // Hands the turn to the tool after `tool`.
  void passTurn(int32_t tool);

  CommonClass* overlay_ = nullptr;
  stage::Sprite* background_ = nullptr;
  stage::Sprite* eyeWhite_ = nullptr;
  stage::Sprite* eyeBall_ = nullptr;
  stage::Sprite* face_ = nullptr;
  stage::Sprite* mask_ = nullptr;
  std::array<stage::Sprite*, kBrowCount> brows_{};
  std::array<stage::Sprite*, kDropCount> drops_{};
  std::array<stage::Sprite*, kToolCount> tools_{};
  std::array<stage::Sprite*, kToolCount> inHand_{};
  stage::ParticleEmitter* showerSpray_ = nullptr;
  stage::Sprite* progressFrame_ = nullptr;
  stage::ProgressBar* bar_ = nullptr;

  RubbingSound rubbing_{*this};
  std::optional<BrushCoverage> brush_;
  stage::RefPtr<stage::TouchListener> touches_;
  int32_t tool_ = kNoTool;
  // Set by each finished tool: the next pick-up of the mask or the shower bakes afresh.
  bool rebake_ = true;
  // Drops still to dry (towel, sparkling hand), or brows taken so far (trimmer).
  int32_t dropCount_ = 0;
};

}  // namespace game
