#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/vec2.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "game/activities/candy/candy_kitchen.h"
#include "game/app/common_class.h"
#include "game/mechanics/brush_coverage.h"
#include "game/mechanics/rubbing_sound.h"

namespace game {

// Level 6: candy cooked in a kitchen. The child switches the stove on, pours water, sugar and three
// colours into the pan and stirs, switches the stove off, pours the candy into a tray, cools it in the
// fridge and wipes the frost off with a towel; the finished candy slides in and the Next button shows.
// Each step's last callback brings the next tool and its hint.
class CandyMaking : public stage::Layer {
 public:
  // A new scene holding one new candy-making layer.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the kitchen and starts listening; callers use createScene().
  CandyMaking();

 private:
  void listen();
  bool touchBegan(const stage::Touch& touch);
  void touchMoved(const stage::Touch& touch);
  void touchEnded(const stage::Touch& touch);
  bool modalOpen() const { return getChildByTag(kModalTag) != nullptr; }
  bool knobTapped(stage::Vec2 world) const;
  void pickTool(stage::Vec2 point);
  // A jug, sugar, bottle or spoon held over the pan: it is used up and its step starts.
  void pour(int32_t tool);
  // A tool that is done or missed its target flies home; touches rest meanwhile.
  void flyHome();

  void switchStoveOn();
  void pourWater();
  void pourSugar();
  void pourColour(int32_t bottle);
  void colourPoured(int32_t bottle);
  // Fewer than three colours in: the bottles answer again; otherwise they leave and the spoon comes.
  void bottlesBack();
  void stir();
  void switchStoveOff();
  void setPanDown();
  void pourIntoTray();
  void tapFridge();
  void putTrayIn();
  void showProgress();
  void visitAll();
  void wipe(stage::Vec2 point);
  void towelHome();
  void viewComplete();

  // A tool slides onto the screen after a short wait; `then` runs once it is home.
  void slideIn(int32_t tool, std::function<void()> then = {});
  // A tool slides off the screen to the left after a short wait.
  void slideOut(int32_t tool);
  // A used tool's copy shows at `from` (its pouring sprite's place in the pan) and slides away.
  void slideAway(int32_t tool, stage::Vec2 from);
  void showDragHint(int32_t tool, stage::Vec2 to);
  void enableKnob();

  CommonClass* overlay_ = nullptr;
  CandyKitchen kitchen_;
  RubbingSound effect_{*this};  // the pour or rub that is playing, stopped by its id
  std::optional<BrushCoverage> frost_;
  stage::RefPtr<stage::TouchListener> touches_;
  int32_t selectedTool_ = kNoTool;
  int32_t colourCount_ = 0;
  bool stoveEnabled_ = false;
  bool fridgeEnabled_ = false;
};

}  // namespace game
