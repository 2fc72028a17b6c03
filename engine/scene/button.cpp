/*
 * Turns the touches of one listener into presses, a zoom while held, and callback reports. A touch
 * is claimed in began, and its later events pass to the enclosing scroll view before the button
 * acts on them, so the view can take the touch over by cancelling the press. The pressed_ flag
 * decides whether later events are still reported, which keeps a press from ending twice.
 */
#include "engine/scene/button.h"

#include "engine/platform/engine.h"
#include "engine/render/canvas.h"
#include "engine/scene/scroll_view.h"

namespace stage {

RefPtr<Button> Button::create(const std::string& normalPicture) { return makeRef<Button>(normalPicture); }

Button::Button(const std::string& normalPicture) : listener_(TouchListener::create()) {
  setAnchorPoint({0.5f, 0.5f});
  loadTextureNormal(normalPicture);
  listener_->setSwallowTouches(true);
  listener_->onBegan = [this](const Touch& touch) { return began(touch); };
  listener_->onMoved = [this](const Touch& touch) { moved(touch); };
  listener_->onEnded = [this](const Touch& touch) { ended(touch); };
  listener_->onCancelled = [this](const Touch&) { interrupted(); };
  currentEngine().director().eventDispatcher().addTouchListener(listener_, this);
}

Button::~Button() = default;

void Button::loadTextureNormal(const std::string& pictureName) {
  pictureName_ = pictureName;
  texture_ = currentEngine().textures().get(pictureName);
  // Calls the base setter by name: the button's own override would mark the size as custom and
  // stop it following later pictures.
  if (!customSize_) Node::setContentSize(Size(texture_->width(), texture_->height()));
}

void Button::setContentSize(Size size) {
  customSize_ = true;
  Node::setContentSize(size);
}

void Button::setTouchEnabled(bool enabled) {
  listener_->setEnabled(enabled);
  // The dispatcher tells a disabled listener nothing more of its touch, so the press ends here.
  if (!enabled) cancelPress();
}
bool Button::isTouchEnabled() const { return listener_->isEnabled(); }
void Button::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }
bool Button::swallowsTouches() const { return listener_->swallowsTouches(); }

bool Button::hitTest(Vec2 world) const {
  return ScrollView::worldBox(*this).containsPoint(world) && ScrollView::reachesThrough(*this, world);
}

namespace {

// A node's own flag says nothing about a hidden parent, so the walk goes up to the root.
bool shownWithAncestors(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

}  // namespace

bool Button::began(const Touch& touch) {
  if (!shownWithAncestors(*this) || !hitTest(touch.location)) return false;
  // The callback may drop the last outside reference to the button; this one keeps it alive until
  // the handler returns.
  RefPtr<Button> keep(this);
  pressed_ = true;
  setHighlighted(true);
  if (ScrollView* view = ScrollView::enclosing(*this)) view->childTouchBegan(*this, touch);
  report(TouchEventType::Began);
  return true;
}

void Button::moved(const Touch& touch) {
  RefPtr<Button> keep(this);
  // The view goes first: a drag that scrolls cancels the press before the button reports the move.
  if (ScrollView* view = ScrollView::enclosing(*this)) view->childTouchMoved(touch);
  if (!pressed_) return;
  setHighlighted(hitTest(touch.location));
  report(TouchEventType::Moved);
}

void Button::ended(const Touch& touch) {
  RefPtr<Button> keep(this);
  if (ScrollView* view = ScrollView::enclosing(*this)) view->childTouchEnded(touch);
  if (!pressed_) return;
  // Cleared before the report, so a callback that disables the button or cancels the press finds
  // none and sends no second ending.
  pressed_ = false;
  setHighlighted(false);
  report(hitTest(touch.location) ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::interrupted() {
  RefPtr<Button> keep(this);
  // The view has to hear of the end too, or it would go on following a touch that is gone.
  if (ScrollView* view = ScrollView::enclosing(*this)) view->childTouchEnded(Touch{});
  cancelPress();
}

void Button::cancelPress() {
  if (!pressed_) return;
  pressed_ = false;
  setHighlighted(false);
  report(TouchEventType::Canceled);
}

void Button::setHighlighted(bool highlighted) {
  // Without a change of state the scale must stay alone: highlighting twice at zoom 0.1 would take
  // the zoomed 1.1 as the resting scale and grow it to 1.21.
  if (highlighted == highlighted_ || zoom_ == 0) {
    highlighted_ = highlighted;
    return;
  }
  highlighted_ = highlighted;
  if (highlighted) {
    restScaleX_ = scaleX();
    restScaleY_ = scaleY();
    setScale(restScaleX_ * (1 + zoom_), restScaleY_ * (1 + zoom_));
  } else {
    setScale(restScaleX_, restScaleY_);
  }
}

void Button::report(TouchEventType type) {
  if (callback_) callback_(this, type);
}

void Button::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  if (texture_->width() == 0 || texture_->height() == 0) return;
  const Size box = contentSize();
  // A 60-wide picture in a 100-wide box moves right by 20; in a 40-wide box the offset is -10 and
  // it sticks out evenly on both sides.
  const AffineTransform centred =
      toCanvas * AffineTransform::translation((box.width - texture_->width()) / 2,
                                              (box.height - texture_->height()) / 2);
  canvas.drawTexture(*texture_, centred, DrawStyle{opacity(), color(), BlendMode::Normal});
}

}  // namespace stage
