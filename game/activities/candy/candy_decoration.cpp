#include "game/activities/candy/candy_decoration.h"

#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

constexpr int kStand = 3;

// By category; from the top the buttons read 1, 3, 4, 2, 5.
constexpr stage::Vec2 kButtonPlaces[] = {{960, 510}, {960, 180}, {960, 400}, {960, 290}, {960, 70}};

// Row c holds the thumbnails of category c + 1.
constexpr stage::Vec2 kThumbnailPlaces[] = {
    {146, 584}, {146, 457}, {146, 330}, {152, 203}, {158, 76},   // 1
    {152, 579}, {149, 466}, {148, 349}, {154, 227}, {158, 104},  // 2
    {145, 573}, {145, 471}, {145, 366}, {148, 263}, {152, 137},  // 3
    {150, 594}, {150, 466}, {150, 338}, {150, 210}, {156, 82},   // 4
    {122, 522}, {173, 461}, {121, 307}, {181, 257}, {146, 120},  // 5
};

// Decorations come off when their item is tapped again; the stand only forgets it, keeping its look.
constexpr RepeatRule kRepeatRules[] = {RepeatRule::Remove, RepeatRule::Remove, RepeatRule::Forget,
                                       RepeatRule::Remove, RepeatRule::Remove};

// Every category sparkles at its own decoration.
constexpr SparklePoints kSparkles[] = {{}, {}, {}, {}, {}};

const PickerInstance kCandy{
    .categories = 5,
    .thumbnails = 5,
    .buttonPicture = "CandyBtn%d.png",
    .thumbnailPicture = "CandyThumb%d%d.png",
    .bodyPicture = "Candy%d%d.png",
    .firstStore = 1,
    .buttonPlaces = kButtonPlaces,
    .buttonShift = [] { return iDiffX; },
    .thumbnailPlaces = kThumbnailPlaces,
    .thumbnailShift = [] { return -iDiffX; },
    .repeatRules = kRepeatRules,
    .sparkles = kSparkles,
    .overlayButtonsRight = true,
};

// What a visit starts from: the stand with its first item, no other decoration.
constexpr int32_t kStartingChoices[] = {0, 0, 1, 0, 0};

constexpr float kPanelX = 117;
constexpr float kPanelY = 384;

// The candy from the bottom up; the stand's front goes on top of all of it.
constexpr BodyPart kCandyParts[] = {
    {3, nullptr, 1, {502, 210}, true},  {0, "CandyStickMain.png", 0, {509, 358}, true},
    {5, nullptr, 1, {509, 358}, false}, {0, "CandyMain.png", 0, {504, 512}, true},
    {1, nullptr, 1, {504, 521}, false}, {4, nullptr, 1, {503, 485}, false},
    {2, nullptr, 1, {507, 391}, false},
};
constexpr const char* kStandFront = "CandyUp3%d.png";
constexpr stage::Vec2 kStandFrontPlace{502, 210};

}  // namespace

stage::RefPtr<stage::Scene> CandyDecoration::createScene() { return sceneWith<CandyDecoration>(); }

CandyDecoration::CandyDecoration() : picker_(this, kCandy) {
  for (int c = 1; c <= kCandy.categories; ++c) picker_.stored(c) = kStartingChoices[c - 1];
  picker_.createFrame("CandyBg.png");
  createSprite(this, "CandyPanel.png", {kPanelX - iDiffX, kPanelY});
  picker_.createButtons();
  createBody();
  picker_.setOnShown([this](int category, int item) {
    if (category == kStand) standFront_->setTexture(numbered(kStandFront, item));
  });
  picker_.addScroll();
  picker_.listen();
  setScale(iSx, iSy);
}

void CandyDecoration::createBody() {
  picker_.addBody(this, kCandyParts);
  standFront_ = createSprite(this, numbered(kStandFront, 1), kStandFrontPlace);
}

}  // namespace game
