#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/vec2.h"
#include "engine/scene/button.h"
#include "engine/scene/layer.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"

namespace game {

// What tapping the thumbnail of a category's stored item again does.
enum class RepeatRule {
  Nothing,  // only the press effect and the tap sound
  Remove,   // the stored choice is cleared and the item taken off the body
  Forget,   // the stored choice is cleared; the body keeps its picture
};

// Where a new choice sparkles: one sparkle at the category's body sprite (no points), or one at each
// point, in order.
struct SparklePoints {
  int count = 0;
  stage::Vec2 points[2] = {};
};

// One sprite of a body, listed from the bottom up: a fixed part (category 0) showing `picture`, or the
// sprite of a category starting with `item`, shown or transparent.
struct BodyPart {
  int category;
  const char* picture;
  int item;
  stage::Vec2 position;
  bool shown;
};

// The numbers that make one picker activity. Pictures are printf formats: a button's takes the
// category, a thumbnail's and a body picture's take the category and the item.
struct PickerInstance {
  int categories;
  int thumbnails;
  const char* buttonPicture;
  const char* thumbnailPicture;
  const char* bodyPicture;
  // The choice of category c is kept in SetItem[firstStore + c - 1].
  int firstStore;
  // Category button c stands at buttonPlaces[c - 1], its x moved by buttonShift().
  std::span<const stage::Vec2> buttonPlaces;
  float (*buttonShift)();
  // Thumbnail i of category c stands at thumbnailPlaces[(c - 1) * thumbnails + i - 1], its x moved by
  // thumbnailShift(). Empty when the thumbnails scroll in a panel instead.
  std::span<const stage::Vec2> thumbnailPlaces;
  float (*thumbnailShift)();
  // By category.
  std::span<const RepeatRule> repeatRules;
  std::span<const SparklePoints> sparkles;
  // The overlay's level button moves to the Next button's corner and More beside it.
  bool overlayButtonsRight = false;
};

// Category buttons, thumbnails of the current category and one body sprite per category, with the
// stored choices, the chosen flags of the visit and the completion they lead to. The activity layer owns
// it and builds its screen through it, in its own order: createFrame, its decor, createButtons, its body
// (addBody for each category's sprite), addScroll, listen.
class ItemPicker {
 public:
  ItemPicker(stage::Layer* layer, const PickerInstance& instance);
  ItemPicker(const ItemPicker&) = delete;
  ItemPicker& operator=(const ItemPicker&) = delete;

  // Creation steps.
  // The overlay (z 1000) and the full-screen background, whose opacity latches the completion.
  void createFrame(const char* backgroundPicture);
  // The category buttons in order, then their places.
  void createButtons();
  // A body sprite of `parent` showing `item` of `category` (a missing picture shows nothing); new
  // choices of the category go to it.
  stage::Sprite* addBody(stage::Node* parent, int category, int item, stage::Vec2 position);
  // The body's sprites on `parent` in the order listed, fixed parts and category sprites alike.
  void addBody(stage::Node* parent, std::span<const BodyPart> parts);
  // The thumbnails of category 1 on the layer, at their places.
  void addScroll();
  // The thumbnails of category 1 in a vertical scroll view inside `panel`; a category change then slides
  // the panel out and back, reloading the thumbnails half-way.
  void addScroll(stage::Node* panel);
  // The layer's touch listener: it claims every touch and hands where it began, in layer space, to
  // `began` when given.
  void listen(std::function<void(stage::Vec2 layerPoint)> began = {});

  // Hooks for an activity's own rules.
  // A thumbnail may be chosen only while this holds (beyond the common guards).
  void setChoiceGuard(std::function<bool(const stage::Button& thumbnail)> guard) {
    choiceGuard_ = std::move(guard);
  }
  // Shows a new choice in the activity's own way instead of the body picture, the sparkles and the
  // praise; returns false to leave the category to the common way.
  void setPresenter(std::function<bool(int category, int item)> presenter) {
    presenter_ = std::move(presenter);
  }
  // Called after a new choice has been shown and sparkled, before the praise.
  void setOnShown(std::function<void(int category, int item)> shown) { onShown_ = std::move(shown); }
  // Called once the thumbnails show a category (on creation and after every category change).
  void setOnThumbnailsLoaded(std::function<void(int category)> loaded) { onLoaded_ = std::move(loaded); }

  // The body sprite of `category` takes the picture of `item` and full opacity.
  void showItem(int category, int item);
  // The stored choice of a category (0: none).
  int32_t& stored(int category) const;

  CommonClass* overlay() const { return overlay_; }
  stage::Sprite* background() const { return background_; }
  int category() const { return category_; }
  // Thumbnail i, 1 to the instance's count.
  stage::Button* thumbnail(int item) const { return thumbnails_[item - 1]; }
  stage::Button* categoryButton(int category) const { return buttons_[category - 1]; }
  stage::Sprite* body(int category) const { return bodies_[category - 1]; }
  bool chosen(int category) const { return chosen_[category - 1]; }

 private:
  bool blocked(const stage::Button& button) const;
  void MainItemSelect(stage::Button* button, stage::Button::TouchEventType type);
  void ItemSelect(stage::Button* button, stage::Button::TouchEventType type);
  // Tapping the stored item again; returns true when the choice stops there.
  bool repeated(int category, int item);
  void present(int category, int item);
  void sparkle(int category);
  void testCompletion();
  void slidePanel();
  // Loads the current category into the thumbnails (setButtonPosition / setButtons).
  void reloadThumbnails();
  void placeThumbnails();
  stage::RefPtr<stage::Button> makeButton(const std::string& picture, int tag,
                                          void (ItemPicker::*handler)(stage::Button*,
                                                                      stage::Button::TouchEventType));

  stage::Layer* layer_;
  const PickerInstance instance_;
  CommonClass* overlay_ = nullptr;
  stage::Sprite* background_ = nullptr;
  int category_ = 1;
  std::vector<stage::Button*> buttons_;
  std::vector<stage::Button*> thumbnails_;
  std::vector<stage::Sprite*> bodies_;
  std::vector<bool> chosen_;
  stage::Node* panel_ = nullptr;
  stage::ScrollView* scroll_ = nullptr;
  stage::RefPtr<stage::TouchListener> touches_;
  std::function<bool(const stage::Button&)> choiceGuard_;
  std::function<bool(int, int)> presenter_;
  std::function<void(int, int)> onShown_;
  std::function<void(int)> onLoaded_;
};

}  // namespace game
