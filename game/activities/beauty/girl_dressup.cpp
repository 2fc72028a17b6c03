/*
 * Sets up a dressing screen on top of the shared ItemPicker and adds what the picker leaves to its
 * owner: a wardrobe that changes with the category, two pages on the rail, and clothes that
 * exclude each other. The picker calls back when thumbnails have loaded, when an item has been
 * shown and when a touch begins, and these calls drive the wardrobe, the exclusion and the arrows.
 * Thumbnail opacity is the shared state: paging sets it to 255 or 0, and the choice guard accepts
 * only 255. The head is put together from the make-up stored by the earlier activity.
 */
#include "game/activities/beauty/girl_dressup.h"

#include "engine/platform/engine.h"
#include "game/activities/beauty/make_up.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

constexpr int kCategories = 6;
// The place table has this many entries for each category, so item 7 of category 2 is entry 16
// counted from 0, at (719, 505).
constexpr int kThumbnails = 10;
// Categories up to this one hang on the rail in two pages; the others stand on the shelves.
constexpr int kLastRailCategory = 3;
// Thumbnails after this one make the second page.
constexpr int kFirstPageSize = 6;

constexpr float kButtonX = 182;
constexpr stage::Vec2 kButtonPlaces[] = {{kButtonX, 518}, {kButtonX, 428}, {kButtonX, 335},
                                         {kButtonX, 242}, {kButtonX, 150}, {kButtonX, 58}};

// Row c holds category c + 1. On the rail, items 7 to 10 take the places of items 4 to 6 and 1.
constexpr stage::Vec2 kThumbnailPlaces[] = {
    {736, 219}, {846, 193}, {976, 176}, {719, 472}, {834, 465},
    {960, 481}, {719, 470}, {834, 462}, {960, 456}, {736, 212},  // 1
    {736, 239}, {846, 218}, {976, 200}, {719, 495}, {834, 493},
    {960, 490}, {719, 505}, {834, 503}, {960, 501}, {736, 253},  // 2
    {736, 233}, {851, 223}, {961, 190}, {719, 491}, {849, 483},
    {960, 489}, {719, 481}, {834, 475}, {960, 493}, {736, 245},  // 3
    {673, 337}, {746, 331}, {817, 319}, {893, 305}, {980, 293},
    {681, 496}, {759, 494}, {835, 494}, {914, 488}, {981, 483},  // 4
    {673, 337}, {746, 328}, {821, 319}, {899, 314}, {980, 305},
    {681, 496}, {759, 494}, {835, 490}, {912, 496}, {984, 483},  // 5
    {673, 337}, {746, 331}, {817, 319}, {893, 305}, {980, 293},
    {681, 496}, {759, 494}, {835, 494}, {914, 488}, {981, 483},  // 6
};

// Clothes stay on when tapped again; accessories come off.
constexpr RepeatRule kRepeatRules[] = {RepeatRule::Nothing, RepeatRule::Nothing, RepeatRule::Nothing,
                                       RepeatRule::Remove,  RepeatRule::Remove,  RepeatRule::Remove};

// The number of points, then the points. The accessories, categories 4 to 6, have none.
constexpr SparklePoints kSparkles[] = {{1, {{396, 271}}}, {1, {{396, 91}}}, {1, {{399, 291}}}, {}, {}, {}};

// The shifts are functions, so iDiffX is read when the picker asks and not when this constant is
// built at program start. The stores begin at 11, clear of the SetItem entries 1 to 6 from which
// storedMakeup dresses the face.
const PickerInstance kDressup{
    .categories = kCategories,
    .thumbnails = kThumbnails,
    .buttonPicture = "DVbtn%d.png",
    .thumbnailPicture = "DVthumb%d%d.png",
    .bodyPicture = "DV%d%d.png",
    .firstStore = 11,
    .buttonPlaces = kButtonPlaces,
    .buttonShift = [] { return -iDiffX; },
    .thumbnailPlaces = kThumbnailPlaces,
    .thumbnailShift = [] { return iDiffX; },
    .repeatRules = kRepeatRules,
    .sparkles = kSparkles,
};

// The wardrobe's parts, x moved by iDiffX.
constexpr Placement kCabinet{"DVcabinet.png", {760, 373}};
constexpr Placement kShelves{"DVcabinetStand.png", {827, 331}};
constexpr Placement kRail{"DVcabinetPipe.png", {850, 406}};
constexpr Placement kArrows[] = {{"DVleft.png", {676, 43}}, {"DVright.png", {780, 43}}};

// Arrow opacities: it can be tapped, or its page is the one shown.
constexpr uint8_t kArrowLive = 255;
// Still visible, but touchBegan accepts only kArrowLive, so tapping the arrow of the page already
// shown does nothing.
constexpr uint8_t kArrowShown = 150;

constexpr Placement kFigure{"DVbody.png", {393, 346}};
// The clothes the girl starts in, before the head: category, item, place.
struct Outfit {
  int category;
  int item;
  stage::Vec2 position;
};
constexpr Outfit kClothes[] = {
    {1, 1, {393, 347}}, {2, 1, {394, 345}}, {3, 1, {383, 342}}, {4, 8, {396, 367}}};
constexpr Outfit kAccessories[] = {{5, 1, {382, 634}}, {6, 1, {392, 510}}};

// The head is the make-up face shrunk and moved up onto the body; the lashes and lids of make-up
// category 4 lie on the body over the clothes instead.
constexpr float kHeadScale = 0.54f;
constexpr stage::Vec2 kHeadPlace{577, 137};
constexpr double kHeadShiftInWindows = 1.5;
constexpr int kMakeupOnBody = 4;
constexpr stage::Vec2 kMakeupOnBodyPlace{386, 441};

stage::Vec2 shifted(stage::Vec2 p) { return {p.x + iDiffX, p.y}; }

}  // namespace

stage::RefPtr<stage::Scene> GirlDressup::createScene() { return sceneWith<GirlDressup>(); }

// The frame, wardrobe, buttons and body are added from back to front. The callbacks are in place
// before listen, so the first touch already meets the guard.
GirlDressup::GirlDressup() : picker_(this, kDressup) {
  picker_.createFrame("DVBg.png");
  createWardrobe();
  picker_.createButtons();
  createBody();
  // Items 7 to 10 lie over items of the first page, so a tap there falls on two thumbnails. The
  // opacity test lets only the one on the shown page be chosen.
  picker_.setChoiceGuard([](const stage::Button& thumbnail) { return thumbnail.opacity() == 255; });
  picker_.setOnShown([this](int category, int) { applyExclusivity(category); });
  picker_.setOnThumbnailsLoaded([this](int category) { setButtons(category); });
  picker_.addScroll();
  picker_.listen([this](stage::Vec2 point) { touchBegan(point); });
  setScale(iSx, iSy);
}

void GirlDressup::createWardrobe() {
  createSprite(this, kCabinet.picture, shifted(kCabinet.position));
  shelves_ = createSprite(this, kShelves.picture, shifted(kShelves.position));
  rail_ = createSprite(this, kRail.picture, shifted(kRail.position));
  // The rail and the shelves are never shown together; setButtons swaps them.
  rail_->setVisible(false);
  for (int k = 0; k < 2; ++k) {
    arrows_[k] = createSprite(this, kArrows[k].picture, shifted(kArrows[k].position));
    arrows_[k]->setOpacity(0);
  }
}

void GirlDressup::createBody() {
  auto body = stage::Layer::create();
  addChild(body);
  createSprite(body.get(), kFigure);
  // The order of adding is the order of layers: clothes over the figure, the head over the
  // clothes, the lashes and lids over both, and the last two accessories on top.
  for (const Outfit& clothes : kClothes)
    picker_.addBody(body.get(), clothes.category, clothes.item, clothes.position);
  createHead(body.get());
  // Scaled like the head, because it is a layer of the same face picture placed outside the head's
  // node.
  createSprite(body.get(), storedMakeup(kMakeupOnBody), kMakeupOnBodyPlace)->setScale(kHeadScale);
  for (const Outfit& accessory : kAccessories)
    picker_.addBody(body.get(), accessory.category, accessory.item, accessory.position);
  // All six categories need a sprite from the start, but the girl begins in the dress alone. The
  // others stay at opacity 0 until something is chosen.
  for (int c = 2; c <= kCategories; ++c) picker_.body(c)->setOpacity(0);
}

void GirlDressup::createHead(stage::Node* body) {
  auto head = stage::Layer::create();
  body->addChild(head);
  head->setScale(kHeadScale);
  head->setPosition(kHeadPlace);
  for (const FaceLayer& face : kFaceLayers) {
    switch (face.part) {
      case FacePart::Base:
        createSprite(head.get(), kFaceBase, face.position);
        break;
      case FacePart::Skin:
        createSprite(head.get(), "DVface.png", face.position);
        break;
      case FacePart::Makeup:
        // Left out here because createBody adds this category itself, after the head.
        if (face.category != kMakeupOnBody)
          createSprite(head.get(), storedMakeup(face.category), face.position);
        break;
    }
  }
  // The face layers keep their places from the make-up screen, so they are all moved left by one
  // and a half layer widths and kHeadPlace then sets the whole head. In a layer 1000 wide, x 743
  // becomes -757.
  const double shift = kHeadShiftInWindows * double(head->contentSize().width);
  for (const auto& child : head->children())
    child->setPosition({float(double(child->position().x) - shift), child->position().y});
}

void GirlDressup::setButtons(int category) {
  // A category outside 1 to 6 leaves the wardrobe as it was.
  if (category < 1 || category > kCategories) return;
  const bool onRail = category <= kLastRailCategory;
  shelves_->setVisible(!onRail);
  rail_->setVisible(onRail);
  if (onRail) {
    // Opening a rail category starts at its first page, whichever page was shown before.
    showPage(1);
  } else {
    // The shelves hold all ten items at once. At opacity 0 the arrows are unseen and also fail the
    // test in touchBegan.
    for (stage::Sprite* arrow : arrows_) arrow->setOpacity(0);
    for (int i = 1; i <= kThumbnails; ++i) picker_.thumbnail(i)->setOpacity(255);
  }
}

void GirlDressup::showPage(int page) {
  arrows_[0]->setOpacity(page == 1 ? kArrowShown : kArrowLive);
  arrows_[1]->setOpacity(page == 1 ? kArrowLive : kArrowShown);
  for (int i = 1; i <= kThumbnails; ++i) {
    // True when the item's half and the page agree: for item 7 on page 2 both sides are false, so
    // it shows; on page 1 they differ and it is hidden.
    const bool onPage = (i <= kFirstPageSize) == (page == 1);
    picker_.thumbnail(i)->setOpacity(onPage ? 255 : 0);
  }
}

void GirlDressup::touchBegan(stage::Vec2 point) {
  if (getChildByTag(kModalTag)) return;
  for (int k = 0; k < 2; ++k) {
    stage::Sprite* arrow = arrows_[k];
    // An arrow still running its tap effect is passed over, so quick taps do not start the effect
    // again on top of itself.
    if (arrow->boundingBox().containsPoint(point) && arrow->numberOfRunningActions() == 0 &&
        arrow->opacity() == kArrowLive) {
      // Before buttonSound, or it would cut off the click as well.
      stage::currentEngine().audio().stopAllEffects();
      buttonSound();
      SimpleEffect(arrow);
      // Arrow 0 leads to page 1 and arrow 1 to page 2.
      showPage(k + 1);
      return;
    }
  }
}

void GirlDressup::applyExclusivity(int category) {
  constexpr int kDress = 1, kSkirt = 2, kTop = 3;
  switch (category) {
    case kDress:
      picker_.body(kSkirt)->setOpacity(0);
      picker_.body(kTop)->setOpacity(0);
      picker_.stored(kSkirt) = 0;
      picker_.stored(kTop) = 0;
      break;
    case kSkirt:
    case kTop:
      picker_.body(kDress)->setOpacity(0);
      // The other half of the pair comes back with the picture its sprite already has, so taking
      // off the dress for a skirt does not leave the girl without a top.
      picker_.body(category == kSkirt ? kTop : kSkirt)->setOpacity(255);
      picker_.stored(kDress) = 0;
      break;
    default:
      break;
  }
}

}  // namespace game
