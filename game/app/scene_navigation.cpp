/*
 * Changes scenes in two steps that meet in tempNext. NextScene records the code and puts up the
 * loading screen; when that is done it calls NextScene1, which looks the code up in a table and
 * builds the scene.
 */
#include "game/app/scene_navigation.h"

#include "engine/platform/engine.h"
#include "game/activities/beauty/face_spa.h"
#include "game/activities/beauty/girl_dressup.h"
#include "game/activities/beauty/make_up.h"
#include "game/activities/candy/candy_decoration.h"
#include "game/activities/candy/candy_making.h"
#include "game/activities/candy/eating_view.h"
#include "game/activities/truck/truck_cleaning.h"
#include "game/activities/truck/van_decoration.h"
#include "game/app/globals.h"
#include "game/app/loading.h"
#include "game/menus/level_screen.h"
#include "game/menus/main_screen.h"

namespace game {
namespace {

using SceneFactory = stage::RefPtr<stage::Scene> (*)();

struct SceneEntry {
  int32_t code;
  SceneFactory create;
};

// Each row holds a function and not a scene, so a screen is built only when chosen. The search
// takes the first match, so a code should appear once.
constexpr SceneEntry kScenes[] = {
    {kLevelMapScene, &LevelScreen::createScene},
    {1, &FaceSpa::createScene},
    {2, &MakeUp::createScene},
    {3, &GirlDressup::createScene},
    {4, &TruckCleaning::createScene},
    {5, &VanDecoration::createScene},
    {6, &CandyMaking::createScene},
    {7, &CandyDecoration::createScene},
    {8, &EatingView::createScene},
    {kMainScreenScene, &MainScreen::createScene},
};

// Scene changes cut straight over: a fade of no length.
constexpr double kCut = 0;

void replaceWith(const stage::RefPtr<stage::Scene>& scene) {
  stage::currentEngine().director().replaceScene(scene, kCut);
}

}  // namespace

void NextScene(int32_t code) {
  // The loading screen gets no argument, so this is the only record of the target, and a later
  // write before it leaves wins.
  tempNext = code;
  replaceWith(Loading::createScene());
}

void NextScene1() {
  for (const SceneEntry& entry : kScenes) {
    if (entry.code == tempNext) {
      replaceWith(entry.create());
      return;
    }
  }
}

}  // namespace game
