/*
 * Replaces scenes one after another and watches what becomes of the pictures they showed. The
 * first test walks a table of scene sequences and uses texture generations to tell a picture that
 * was kept from one that was decoded again. The second captures stderr to count the warnings for a
 * picture that does not exist. Both need time to pass after each replacement, so that the old
 * scene is really gone before the next one asks for its pictures.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;

// Rows of a picture that fills 40 % of the idle budget: two such pictures stay set aside, a third pushes
// the oldest out.
constexpr int kWidth = 1024;
// A row takes 1024 * 4 = 4096 bytes. The cast rounds down, so a picture never exceeds its 40 %.
constexpr int kRows = int(TextureCache::kIdleBudgetBytes * 2 / 5 / (kWidth * 4));

struct SceneStep {
  std::vector<std::string> pictures;
  double fade = 0;
};

// Scenes shown one after the other; the last one's pictures that had to be decoded again.
struct ReleaseCase {
  const char* name;
  std::vector<SceneStep> scenes;
  std::set<std::string> decodedAgain;
};

// In the third case a, b and c have been left by the time d shows. Together they take about 120 %
// of the budget, so the oldest, a, is freed, and the last scene decodes only a again.
const ReleaseCase kCases[] = {
    {"a picture the next scene shares stays", {{{"a.png"}}, {{"a.png", "b.png"}}}, {}},
    {"a return to the scene before needs no decoding", {{{"a.png"}}, {{"b.png"}}, {{"a.png"}}}, {}},
    {"pictures set aside beyond the budget are freed",
     {{{"a.png"}}, {{"b.png"}}, {{"c.png"}}, {{"d.png"}}, {{"a.png", "c.png"}}},
     {"a.png"}},
    {"so are those of a scene that faded out",
     {{{"a.png"}}, {{"b.png"}, 0.5}, {{"c.png"}, 0.5}, {{"d.png"}, 0.5}, {{"a.png", "c.png"}}},
     {"a.png"}},
};

TEST(ScenePictures, GoneScenesFreeTheirPicturesBeyondABoundedReserve) {
  TempAssets assets;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
    assets.addPicture(name, kWidth, kRows, {9, 9, 9, 255});
  for (const ReleaseCase& c : kCases) {
    HeadlessStage stage({1024, 768}, assets.dir());
    std::map<std::string, uint64_t> firstSeen;
    std::set<std::string> decodedAgain;
    for (const SceneStep& step : c.scenes) {
      RefPtr<Scene> scene = Scene::create();
      for (const std::string& picture : step.pictures) {
        RefPtr<Sprite> sprite = Sprite::create(picture);
        scene->addChild(sprite);
        const uint64_t generation = sprite->texture()->generation();
        // emplace keeps the number from the first sighting, so a later sprite of the same picture
        // is compared with that one.
        if (auto [seen, added] = firstSeen.emplace(picture, generation); !added && seen->second != generation)
          decodedAgain.insert(picture);
      }
      stage.director().replaceScene(scene, step.fade);
      // Runs 0.1 s past the fade, so the transition is over before the next scene is made.
      stage.advance(step.fade + 0.1);
      stage.host().drawFrame();  // a frame names the scene's pictures too
    }
    EXPECT_EQ(decodedAgain, c.decodedAgain) << c.name;
  }
}

TEST(ScenePictures, AMissingPictureWarnsOnceWhateverTheScenesBetween) {
  TempAssets assets;
  assets.addPicture("b.png", 4, 4, {9, 9, 9, 255});
  HeadlessStage stage({1024, 768}, assets.dir());
  ::testing::internal::CaptureStderr();
  for (const char* picture : {"absent.png", "b.png", "absent.png"}) {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(Sprite::create(picture));
    stage.director().replaceScene(scene);
    stage.advanceFrames(2);
  }
  // Compares the whole output, so a second warning or one about b.png fails too.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "stage: picture \"absent.png\" not found\n");
}

}  // namespace
}  // namespace stage
