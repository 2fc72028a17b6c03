/*
 * Sets up the make-up screen on the shared ItemPicker, with six categories of ten items over one
 * face. Two categories do not show a chosen item at once: the presenter plays a frame animation
 * over the face and shows the item after a set time, while the choice guard turns further choices
 * away as long as the frames run. The choices live in SetItem, from which the face is built and
 * which storedMakeup reads for other activities.
 */
#include "game/activities/beauty/make_up.h"

#include <vector>

#include "engine/action/actions.h"
#include "engine/action/animate.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

// Category, then item: item 3 of category 2 is MV23.png, and item 10 of category 1 is MV110.png.
constexpr const char* kMakeupPicture = "MV%d%d.png";

constexpr stage::Vec2 kButtonPlaces[] = {{78, 610}, {78, 503}, {78, 396}, {83, 289}, {88, 182}, {91, 75}};

// Row c holds the thumbnails of category c + 1: two columns of five, rows of two for category 6, and a
// scatter for category 4.
constexpr stage::Vec2 kThumbnailPlaces[] = {
    {210, 558}, {210, 458}, {210, 358}, {210, 258}, {210, 158},
    {355, 558}, {355, 458}, {355, 358}, {355, 258}, {355, 158},  // 1
    {217, 552}, {215, 475}, {215, 391}, {214, 310}, {214, 232},
    {366, 545}, {361, 472}, {362, 396}, {356, 308}, {357, 232},  // 2
    {218, 567}, {214, 485}, {217, 400}, {218, 320}, {222, 229},
    {395, 564}, {393, 478}, {389, 393}, {393, 316}, {392, 237},  // 3
    {345, 152}, {427, 264}, {350, 348}, {448, 445}, {357, 544},
    {172, 164}, {252, 269}, {177, 361}, {242, 464}, {175, 555},  // 4
    {221, 541}, {221, 471}, {221, 390}, {221, 322}, {217, 256},
    {397, 545}, {394, 468}, {392, 392}, {395, 321}, {396, 260},  // 5
    {223, 575}, {357, 572}, {224, 454}, {355, 457}, {225, 338},
    {354, 347}, {222, 227}, {353, 230}, {222, 121}, {352, 121},  // 6
};

// Tapping an item already worn leaves it on, so make-up can be changed but not taken off by a
// second tap.
constexpr RepeatRule kRepeatRules[] = {RepeatRule::Nothing, RepeatRule::Nothing, RepeatRule::Nothing,
                                       RepeatRule::Nothing, RepeatRule::Nothing, RepeatRule::Nothing};

// Categories 1 and 4 sparkle nowhere: they animate instead.
constexpr SparklePoints kSparkles[] = {
    {},
    {1, {{746, 264}}},
    {2, {{666, 398}, {818, 398}}},
    {},
    {2, {{672, 415}, {812, 415}}},
    {2, {{678, 283}, {817, 283}}},
};

// The shifts are functions, so iDiffBtnX is read when the picker asks and not when this constant
// is built at program start.
const PickerInstance kMakeUp{
    .categories = 6,
    .thumbnails = 10,
    .buttonPicture = "MVBtn%d.png",
    .thumbnailPicture = "MVthumb%d%d.png",
    .bodyPicture = kMakeupPicture,
    .firstStore = 1,
    .buttonPlaces = kButtonPlaces,
    .buttonShift = [] { return -iDiffBtnX; },
    .thumbnailPlaces = kThumbnailPlaces,
    .thumbnailShift = [] { return -iDiffBtnX; },
    .repeatRules = kRepeatRules,
    .sparkles = kSparkles,
    .overlayButtonsRight = true,
};

constexpr float kPanelX = 247;
constexpr float kPanelY = 384;

// The animation a category plays over the face before its item shows: its first frame's sprite, the
// frames, and when the item shows (before the animation has ended for category 4, after it for 1).
struct Animation {
  int category;
  stage::Vec2 position;
  float scale;
  const char* frames;
  int frameCount;
  double perFrame;
  double itemAfter;
};
// Category 1 runs 17 frames of 0.05 s, 0.85 s in all, and its item follows at 1.6 s. Category 4
// runs 27 frames of 0.15 s, 4.05 s in all, so its item appears at 3.5 s under the last frames.
constexpr Animation kAnimations[] = {
    {1, {743, 378}, 0.7f, "MVAnimation1%d.png", 17, 0.05, 1.6},
    {4, {777, 500}, 1.0f, "MVAnimation4%d.png", 27, 0.15, 3.5},
};

std::vector<std::string> framesOf(const Animation& animation) {
  std::vector<std::string> frames;
  // Frame names count from 1, so the last frame is frameCount itself.
  for (int k = 1; k <= animation.frameCount; ++k) frames.push_back(numbered(animation.frames, k));
  return frames;
}

}  // namespace

std::string storedMakeup(int category) { return numbered(kMakeupPicture, category, SetItem[category]); }

stage::RefPtr<stage::Scene> MakeUp::createScene() { return sceneWith<MakeUp>(); }

MakeUp::MakeUp() : picker_(this, kMakeUp) {
  picker_.createFrame("MVBg.png");
  createSprite(this, "MVPanel.png", {kPanelX - iDiffX, kPanelY});
  picker_.createButtons();
  createBody();
  // The guard reads the animation sprites that createBody made, so it and listen have to come
  // after that call.
  picker_.setChoiceGuard([this](const stage::Button&) { return !animating(); });
  picker_.setPresenter([this](int category, int item) { return presentAnimated(category, item); });
  picker_.addScroll();
  picker_.listen();
  setScale(iSx, iSy);
}

void MakeUp::createBody() {
  for (const FaceLayer& face : kFaceLayers) {
    switch (face.part) {
      case FacePart::Base:
        createSprite(this, kFaceBase, face.position);
        break;
      case FacePart::Skin:
        createSprite(this, "MVChar.png", face.position);
        break;
      case FacePart::Makeup:
        // Starts from the stored items, so a face made up earlier comes back as it was left.
        picker_.addBody(this, face.category, SetItem[face.category], face.position);
        break;
    }
  }
  // Added after the face layers so that the animations play over them. The first frame gives each
  // sprite its picture, and it stays hidden until its category is chosen.
  for (int k = 0; k < 2; ++k) {
    const Animation& animation = kAnimations[k];
    animations_[k] = createSprite(this, numbered(animation.frames, 1), animation.position);
    animations_[k]->setScale(animation.scale);
    animations_[k]->setVisible(false);
  }
}

bool MakeUp::animating() const {
  // show, the frames and hide form one sequence on the sprite, so a running action means its
  // animation is still on screen.
  return animations_[0]->numberOfRunningActions() > 0 || animations_[1]->numberOfRunningActions() > 0;
}

// Returns true when the category has an animation and this method will show the item itself, false
// to leave the showing to the picker.
bool MakeUp::presentAnimated(int category, int item) {
  for (int k = 0; k < 2; ++k) {
    const Animation& animation = kAnimations[k];
    if (animation.category != category) continue;
    animations_[k]->runAction(stage::sequence(
        {stage::show(), stage::animate(framesOf(animation), animation.perFrame), stage::hide()}));
    // Runs on the layer, apart from the sprite's sequence, so the item can appear before the
    // frames end or after. The category and item are captured by value because the call returns
    // long before they are used.
    runAction(stage::sequence({stage::wait(animation.itemAfter), stage::callback([this, category, item] {
                                 picker_.showItem(category, item);
                                 appriciation();
                                 particleSound();
                               })}));
    return true;
  }
  return false;
}

}  // namespace game
