/*
 * Sets up a bare stage: one scene with one empty layer. Asset roots, design resolution, surface
 * and a fixed random seed are in place before the scene starts to run.
 */
#include "tests/support/headless_stage.h"

#include "tests/support/test_paths.h"

namespace stage::testing {

HeadlessStage::HeadlessStage() : HeadlessStage(Size{1024, 768}, "") {}

HeadlessStage::HeadlessStage(Size screen, const std::string& assetRoot) : host_(screen) {
  engine().files().setRoots({assetRoot.empty() ? assetPackDir() : assetRoot});
  engine().files().addSearchFolders({""});
  director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
  host_.createSurface("test");
  host_.setRandomSeed(1);
  scene_ = Scene::create();
  layer_ = Layer::create();
  scene_->addChild(layer_);
  director().runWithScene(scene_);
}

void HeadlessStage::drag(Vec2 from, Vec2 to, int steps) {
  down(from);
  // No frame is advanced between moves; 4 steps from x 0 to 100 move to 25, 50, 75 and 100.
  for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  up(to);
}

Color4B HeadlessStage::pixel(int x, int y) { return host_.drawFrame().pixelAt(x, y); }

}  // namespace stage::testing
