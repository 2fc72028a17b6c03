/*
 * Describes a decoration screen as tables and hands them to an ItemPicker, which does the work.
 * The constructor builds the frame, panel, buttons, body and scroll, and starts listening last,
 * when all of them exist.
 */
#include "game/activities/truck/van_decoration.h"

#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

// One place per category, from the top down in steps of 154: 482, 328, 174.
constexpr stage::Vec2 kButtonPlaces[] = {{83, 482}, {83, 328}, {83, 174}};

constexpr RepeatRule kRepeatRules[] = {RepeatRule::Nothing, RepeatRule::Nothing, RepeatRule::Nothing};

// Category 1 sparkles at its decoration, categories 2 and 3 at both ends of the van.
constexpr SparklePoints kSparkles[] = {
    {},
    {2, {{242, 350}, {751, 350}}},
    {2, {{218, 100}, {751, 80}}},
};

// The button shift is a function, so iDiffBtnX is read when the picker calls it and not when this
// table is built.
const PickerInstance kVan{
    .categories = 3,
    .thumbnails = 5,
    .buttonPicture = "VanBtn%d.png",
    .thumbnailPicture = "VanThumb%d%d.png",
    .bodyPicture = "Van%d%d.png",
    .firstStore = 1,
    .buttonPlaces = kButtonPlaces,
    .buttonShift = [] { return -iDiffBtnX; },
    .thumbnailPlaces = {},
    .thumbnailShift = nullptr,
    .repeatRules = kRepeatRules,
    .sparkles = kSparkles,
};

// The constructor adds iDiffX to this at run time.
constexpr float kPanelX = 941;
constexpr float kPanelY = 305;

// Category 3 stands behind the van, categories 1 and 2 in front of it until chosen.
constexpr BodyPart kVanParts[] = {
    {3, nullptr, 1, {484, 90}, true},
    {0, "VanBody.png", 0, {489, 357}, true},
    {1, nullptr, 1, {545, 559}, false},
    {2, nullptr, 5, {510, 345}, false},
};

}  // namespace

stage::RefPtr<stage::Scene> VanDecoration::createScene() { return sceneWith<VanDecoration>(); }

VanDecoration::VanDecoration() : picker_(this, kVan) {
  picker_.createFrame("VanBg.png");
  stage::Sprite* panel = createSprite(this, "VanPanel.png", {kPanelX + iDiffX, kPanelY});
  picker_.createButtons();
  picker_.addBody(this, kVanParts);
  picker_.addScroll(panel);
  picker_.listen();
  setScale(iSx, iSy);
}

}  // namespace game
