/*
 * Runs a dress-up activity: a category button sets the current category and reloads the
 * thumbnails, and a thumbnail tap stores its item, shows it on the body and checks for completion.
 * Categories and items count from 1, as the button tags do, while the vectors count from 0. The
 * creation steps fill the raw pointers that the handlers later use, so the frame, buttons, bodies
 * and thumbnails have to exist before touches arrive. Choices live in the global SetItem, but the
 * chosen flags belong to this picker. The background's opacity doubles as the flag that completion
 * has begun.
 */
#include "game/mechanics/item_picker.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/mechanics/completion_burst.h"
#include "game/mechanics/finale.h"

namespace game {
namespace {

// Looks the same as 255 and marks a visit whose completion has started.
constexpr uint8_t kLatched = 254;
// Leaves the last item's effects a second on screen before the celebration.
constexpr double kCompletionDelay = 1;
// The level button yields its place to the Next button's corner; More stands this far left of it.
constexpr float kMoreLeftOfLevel = 100;

// The scrolling panel: the view over the lower part of the panel, a container twice the panel's
// height, one thumbnail every 200 units from 100 up.
constexpr stage::Vec2 kScrollPlace{0, 40};
constexpr float kScrollHeightShare = 0.85f;
// A panel 400 high gets a view 340 high over a container of 800.
constexpr float kContainerHeightShare = 2;
constexpr float kThumbnailHeight = 150;
constexpr float kFirstThumbnailY = 100;
constexpr float kThumbnailSpacing = 200;
// Short enough to look like a jump, so the list appears already at its top.
constexpr double kInitialScroll = 0.005;
// A category change slides the panel out to the right and back, reloading while it is out.
constexpr stage::Vec2 kPanelSlide{500, 0};
// Seconds for each direction, so a full category change takes one second.
constexpr double kPanelSlideHalf = 0.5;
constexpr double kRewind = 0.1;

// A running action on a button is taken as its press effect, on the panel as its slide.
bool busy(const stage::Node& node) { return node.numberOfRunningActions() > 0; }

}  // namespace

// The flags start false whatever SetItem already holds, so completion needs a new choice in every
// category during this visit.
ItemPicker::ItemPicker(stage::Layer* layer, const PickerInstance& instance)
    : layer_(layer), instance_(instance), chosen_(size_t(instance.categories), false) {}

// With firstStore 10, category 3 is kept in SetItem[12]. The reference is writable, so callers
// change the global itself.
int32_t& ItemPicker::stored(int category) const { return SetItem[instance_.firstStore + category - 1]; }

void ItemPicker::createFrame(const char* backgroundPicture) {
  overlay_ = CommonClass::addTo(*layer_, kUntaggedOverlay);
  if (instance_.overlayButtonsRight) {
    stage::Sprite* level = overlay_->levelButton();
    // Only x changes; the button keeps its own height. More is placed from the level button's new
    // x, so this move has to come first.
    level->setPosition({overlay_->nextButton()->position().x, level->position().y});
    stage::Sprite* more = overlay_->moreButton();
    more->setPosition({level->position().x - kMoreLeftOfLevel, more->position().y});
  }
  background_ = createBackdrop(layer_, backgroundPicture);
}

// The listener captures this picker, so the picker must outlive the button's touches. The caller
// has to add the button to a parent before dropping the returned reference, because the picker's
// lists hold plain pointers.
stage::RefPtr<stage::Button> ItemPicker::makeButton(
    const std::string& picture, int tag,
    void (ItemPicker::*handler)(stage::Button*, stage::Button::TouchEventType)) {
  auto button = stage::Button::create(picture);
  button->setTouchEnabled(true);
  button->setTag(tag);
  button->addTouchEventListener([this, handler](stage::Button* sender, stage::Button::TouchEventType type) {
    (this->*handler)(sender, type);
  });
  // The built-in press zoom is off because the handlers play SimpleEffect instead.
  button->setZoomScale(0);
  // The touch also goes on to what lies beneath, which lets a drag that starts on a thumbnail
  // scroll the list.
  button->setSwallowTouches(false);
  return button;
}

void ItemPicker::createButtons() {
  for (int c = 1; c <= instance_.categories; ++c) {
    auto button = makeButton(numbered(instance_.buttonPicture, c), c, &ItemPicker::MainItemSelect);
    layer_->addChild(button);
    buttons_.push_back(button.get());
  }
  const float shift = instance_.buttonShift();
  for (int c = 1; c <= instance_.categories; ++c) {
    const stage::Vec2 place = instance_.buttonPlaces[size_t(c - 1)];
    buttons_[size_t(c - 1)]->setPosition({place.x + shift, place.y});
  }
}

// The list is sized on the first call, with null for categories that have no sprite yet. A second
// sprite for the same category replaces the first as the target of new choices, though both stay
// on the parent.
stage::Sprite* ItemPicker::addBody(stage::Node* parent, int category, int item, stage::Vec2 position) {
  if (bodies_.empty()) bodies_.resize(size_t(instance_.categories), nullptr);
  stage::Sprite* sprite = createSprite(parent, numbered(instance_.bodyPicture, category, item), position);
  bodies_[size_t(category - 1)] = sprite;
  return sprite;
}

void ItemPicker::addBody(stage::Node* parent, std::span<const BodyPart> parts) {
  for (const BodyPart& part : parts) {
    if (part.category == 0) {
      createSprite(parent, part.picture, part.position);
      continue;
    }
    // A part that is not shown still gets its sprite registered, so a later choice only has to set
    // its texture and opacity.
    addBody(parent, part.category, part.item, part.position)->setOpacity(part.shown ? 255 : 0);
  }
}

void ItemPicker::addScroll() {
  for (int i = 1; i <= instance_.thumbnails; ++i) {
    auto thumbnail =
        makeButton(numbered(instance_.thumbnailPicture, category_, i), i, &ItemPicker::ItemSelect);
    layer_->addChild(thumbnail);
    thumbnails_.push_back(thumbnail.get());
  }
  // Places the thumbnails and calls the loaded hook, so that hook must be set before this step to
  // hear of the first category.
  reloadThumbnails();
}

void ItemPicker::addScroll(stage::Node* panel) {
  panel_ = panel;
  const stage::Size panelSize = panel->contentSize();
  auto scroll = stage::ScrollView::create();
  scroll_ = scroll.get();
  scroll->setContentSize({panelSize.width, kScrollHeightShare * panelSize.height});
  scroll->setPosition(kScrollPlace);
  scroll->setTouchEnabled(true);
  scroll->setInnerContainerSize({panelSize.width, kContainerHeightShare * panelSize.height});
  scroll->setSwallowTouches(false);
  panel->addChild(scroll);
  const float width = scroll->contentSize().width;
  for (int i = 1; i <= instance_.thumbnails; ++i) {
    auto thumbnail =
        makeButton(numbered(instance_.thumbnailPicture, category_, i), i, &ItemPicker::ItemSelect);
    thumbnail->setContentSize({width, kThumbnailHeight});
    // Item 1 is centred at y 100, item 2 at 300 and item 3 at 500, measured from the container's
    // bottom.
    thumbnail->setPosition({width / 2, kFirstThumbnailY + kThumbnailSpacing * float(i - 1)});
    scroll->addChild(thumbnail);
    thumbnails_.push_back(thumbnail.get());
  }
  scroll->scrollToTop(kInitialScroll, false);
  if (onLoaded_) onLoaded_(category_);
}

// The listener is tied to the layer, and the point is converted to layer space so the hook can
// compare it with the layer's children.
void ItemPicker::listen(std::function<void(stage::Vec2)> began) {
  touches_ = stage::TouchListener::create();
  touches_->onBegan = [this, began = std::move(began)](const stage::Touch& touch) {
    if (began) began(layer_->convertToNodeSpace(touch.location));
    return true;
  };
  stage::currentEngine().director().eventDispatcher().addTouchListener(touches_, layer_);
}

// The modal check looks for a direct child of the layer, so a popup has to be added there with
// kModalTag to stop the picker.
bool ItemPicker::blocked(const stage::Button& button) const {
  return busy(button) || layer_->getChildByTag(kModalTag) != nullptr;
}

void ItemPicker::MainItemSelect(stage::Button* button, stage::Button::TouchEventType type) {
  if (type != stage::Button::TouchEventType::Ended || blocked(*button)) return;
  // A second slide started during the first would overlap its moves and rewind, so the tap is
  // dropped until the panel rests.
  if (panel_ && busy(*panel_)) return;
  SimpleEffect(button);
  tapSound();
  // Set before the slide, since the callback half-way loads whatever category is current then.
  category_ = button->tag();
  if (panel_) {
    slidePanel();
  } else {
    reloadThumbnails();
  }
}

// The two moves cancel out, so the panel ends where it began. Pictures change between them, while
// the panel is out.
void ItemPicker::slidePanel() {
  panel_->runAction(stage::sequence({stage::moveBy(kPanelSlideHalf, kPanelSlide), stage::callback([this] {
                                       scroll_->scrollToTop(kRewind, false);
                                       reloadThumbnails();
                                     }),
                                     stage::moveBy(kPanelSlideHalf, -kPanelSlide)}));
}

void ItemPicker::reloadThumbnails() {
  for (int i = 1; i <= instance_.thumbnails; ++i)
    thumbnail(i)->loadTextureNormal(numbered(instance_.thumbnailPicture, category_, i));
  placeThumbnails();
  if (onLoaded_) onLoaded_(category_);
}

void ItemPicker::placeThumbnails() {
  if (instance_.thumbnailPlaces.empty() || category_ < 1 || category_ > instance_.categories) return;
  const float shift = instance_.thumbnailShift();
  // With 6 thumbnails, category 2 takes entries 6 to 11, so the table needs categories times
  // thumbnails entries.
  const auto row = instance_.thumbnailPlaces.subspan(size_t((category_ - 1) * instance_.thumbnails),
                                                     size_t(instance_.thumbnails));
  for (int i = 1; i <= instance_.thumbnails; ++i) {
    const stage::Vec2 place = row[size_t(i - 1)];
    thumbnail(i)->setPosition({place.x + shift, place.y});
  }
}

void ItemPicker::ItemSelect(stage::Button* button, stage::Button::TouchEventType type) {
  if (type != stage::Button::TouchEventType::Ended || blocked(*button)) return;
  // The guard runs before the effect and sound, so a refused thumbnail gives no response.
  if (choiceGuard_ && !choiceGuard_(*button)) return;
  SimpleEffect(button);
  tapSound();
  const int category = category_;
  const int item = button->tag();
  // Must come before the store below, which would make every tap look like a repeat. A repeat
  // leaves the visit's flags as they are.
  if (repeated(category, item)) return;
  stored(category) = item;
  chosen_[size_t(category - 1)] = true;
  present(category, item);
  testCompletion();
}

// Clearing the choice to 0 makes the next tap on the same item count as new, since items start at
// 1. The chosen flag stays set, so taking an item off does not undo progress towards completion.
bool ItemPicker::repeated(int category, int item) {
  int32_t& choice = stored(category);
  if (choice != item) return false;
  switch (instance_.repeatRules[size_t(category - 1)]) {
    case RepeatRule::Nothing:
      break;
    case RepeatRule::Remove:
      choice = 0;
      body(category)->setOpacity(0);
      break;
    case RepeatRule::Forget:
      choice = 0;
      break;
  }
  return true;
}

void ItemPicker::present(int category, int item) {
  // A presenter that returns true replaces everything below, including the shown hook; completion
  // is still tested by the caller.
  if (presenter_ && presenter_(category, item)) return;
  showItem(category, item);
  sparkle(category);
  if (onShown_) onShown_(category, item);
  appriciation();
  particleSound();
}

void ItemPicker::showItem(int category, int item) {
  stage::Sprite* sprite = body(category);
  sprite->setTexture(numbered(instance_.bodyPicture, category, item));
  sprite->setOpacity(255);
}

void ItemPicker::sparkle(int category) {
  const SparklePoints& sparkles = instance_.sparkles[size_t(category - 1)];
  if (sparkles.count == 0) {
    const stage::Sprite* sprite = body(category);
    // The sprite's position is in its parent's space, and that parent need not be the layer, so it
    // goes through world space to layer space.
    const stage::Vec2 world = sprite->parent()->convertToWorldSpace(sprite->position());
    sparkleBurst(layer_, layer_->convertToNodeSpace(world));
    return;
  }
  for (int k = 0; k < sparkles.count; ++k) sparkleBurst(layer_, sparkles.points[k]);
}

void ItemPicker::testCompletion() {
  const bool all = std::all_of(chosen_.begin(), chosen_.end(), [](bool chosen) { return chosen; });
  // Once the latch has set 254, later choices stop here and the celebration is not scheduled
  // twice.
  if (!all || background_->opacity() != 255) return;
  background_->setOpacity(kLatched);
  layer_->runAction(stage::sequence(
      {stage::wait(kCompletionDelay), stage::callback([this] { celebrate(layer_, overlay_); })}));
}

}  // namespace game
