/*
 * Slides a container node vertically behind a clipped window. Touches come from the view's own
 * listener or are handed over by a button through childTouchBegan(); both ways lead to beginDrag()
 * and dragTo(), which share one Drag record. Dragging, resizing and instant scrolling set the
 * height through placeContainer(), which clamps it, while a timed scroll runs as an action on the
 * container. The static functions walk up the enclosing views to tell what shows through them.
 */
#include "engine/scene/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/action/action.h"
#include "engine/platform/engine.h"
#include "engine/scene/button.h"
#include "engine/scene/draw_queue.h"

namespace stage {

namespace {

// How far a drag must move the content before a press under the finger turns into a scroll.
constexpr float kCancelPressDistance = 6;
// Marks the timed scroll, so that a new scroll or a drag can find and stop it.
constexpr int kScrollActionTag = 0x5c011;

// Slides the container to a height, optionally slowing down at the end.
class ScrollTo : public Clonable<ScrollTo, TimedAction> {
 public:
  ScrollTo(double duration, float y, bool attenuated)
      : Clonable(duration), endY_(y), attenuated_(attenuated) {}
  void start(Node* target) override {
    TimedAction::start(target);
    startY_ = target->position().y;
  }

 protected:
  void update(double progress) override {
    // Cubic slowdown: at progress 0.5 the slide has already covered 1 - 0.125 = 0.875 of the way.
    const double eased = attenuated_ ? 1 - (1 - progress) * (1 - progress) * (1 - progress) : progress;
    target()->setPosition(target()->position().x, static_cast<float>(startY_ + (endY_ - startY_) * eased));
  }

 private:
  float startY_ = 0;
  float endY_;
  bool attenuated_;
};

}  // namespace

RefPtr<ScrollView> ScrollView::create() { return makeRef<ScrollView>(); }

ScrollView::ScrollView() : container_(Node::create()), listener_(TouchListener::create()) {
  Node::addChild(container_.get());
  listener_->setSwallowTouches(false);
  listener_->onBegan = [this](const Touch& touch) {
    // A touch a button already handed over is followed through the button.
    if (isCurrentBegan(touch)) return false;
    return beginDrag(touch);
  };
  listener_->onMoved = [this](const Touch& touch) { dragTo(touch); };
  listener_->onEnded = [this](const Touch&) { drag_.reset(); };
  listener_->onCancelled = [this](const Touch&) { drag_.reset(); };
  currentEngine().director().eventDispatcher().addTouchListener(listener_, this);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size size) { resize(size, container_->contentSize()); }

void ScrollView::setInnerContainerSize(Size size) { resize(contentSize(), size); }

void ScrollView::resize(Size view, Size inner) {
  // Measured before either size changes. With a view height of 100 and a container of 300 at y
  // -200 the gap is 0; a view of 150 then puts the container at 150 - 300 - 0 = -150, top edges
  // still together.
  const float topGap = contentSize().height - (container_->position().y + container_->contentSize().height);
  Node::setContentSize(view);
  // A container at least as large as the view keeps lowestY() at or below 0, which the clamp in
  // placeContainer() needs for its bounds to be in order.
  container_->setContentSize(Size(std::max(inner.width, view.width), std::max(inner.height, view.height)));
  placeContainer(view.height - container_->contentSize().height - topGap);
}

Size ScrollView::innerContainerSize() const { return container_->contentSize(); }

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { container_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { container_->addChild(child, z, tag); }

void ScrollView::scrollToTop(double seconds, bool attenuated) {
  container_->stopActionByTag(kScrollActionTag);
  if (seconds <= 0) {
    placeContainer(lowestY());
    return;
  }
  auto scroll = makeRef<ScrollTo>(seconds, lowestY(), attenuated);
  scroll->setTag(kScrollActionTag);
  container_->runAction(scroll);
}

void ScrollView::setTouchEnabled(bool enabled) {
  listener_->setEnabled(enabled);
  // A drag followed through a button would otherwise go on.
  if (!enabled) drag_.reset();
}
bool ScrollView::isTouchEnabled() const { return listener_->isEnabled(); }
void ScrollView::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

void ScrollView::childTouchBegan(Button& button, const Touch& touch) {
  // The button's call and the view's listener may come in either order. Whichever is first starts
  // the drag; the other recognises it and must not restart it, which would lose the pressed
  // buttons.
  if (!isCurrentBegan(touch) && !beginDrag(touch)) return;
  drag_->pressed.emplace_back(&button);
}

void ScrollView::childTouchMoved(const Touch& touch) { dragTo(touch); }

void ScrollView::childTouchEnded(const Touch&) { drag_.reset(); }

// The id is not enough, since a later touch may carry the same one. dragTo() updates the stored
// touch, so once the finger has moved elsewhere a began event no longer matches.
bool ScrollView::isCurrentBegan(const Touch& touch) const {
  return drag_ && drag_->touch.id == touch.id && drag_->touch.startLocation == touch.startLocation &&
         drag_->touch.location == touch.location;
}

bool ScrollView::beginDrag(const Touch& touch) {
  // Whatever drag was under way belongs to an earlier touch whose end never reached the view.
  drag_.reset();
  // The point must lie inside this view and each view around it, or content that is clipped away
  // could be dragged.
  if (!isTouchEnabled() || !worldBox(*this).containsPoint(touch.location) ||
      !reachesThrough(*this, touch.location))
    return false;
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  container_->stopActionByTag(kScrollActionTag);
  drag_ = Drag{touch, convertToNodeSpace(touch.location).y, container_->position().y, false, {}};
  return true;
}

void ScrollView::dragTo(const Touch& touch) {
  if (!drag_) return;
  const float finger = convertToNodeSpace(touch.location).y;
  // A non-finite height would be kept in lastFingerY and spoil the steps that follow.
  if (!std::isfinite(finger)) return;
  // Each move shifts the content by the finger's step, so that reversing at an end moves it at once.
  placeContainer(container_->position().y + (finger - drag_->lastFingerY));
  drag_->lastFingerY = finger;
  drag_->touch = touch;
  // Compares the clamped content's net movement since the drag began: 4 up and 4 down counts as 0,
  // and exactly 6 does not cancel yet. Pushing against an end the content already rests on leaves
  // the press alone.
  if (drag_->cancelledButtons ||
      std::abs(container_->position().y - drag_->containerStartY) <= kCancelPressDistance)
    return;
  // Set before the presses are cancelled, because game code run from there could end the drag and
  // empty drag_.
  drag_->cancelledButtons = true;
  // Cancelling may run game code that removes the buttons; hold them until done.
  const std::vector<RefPtr<Button>> pressed = std::move(drag_->pressed);
  for (const auto& button : pressed) button->cancelPress();
}

// The height at which the top edges meet: a view of 100 over a container of 300 gives -200. At y 0
// the bottom edges meet.
float ScrollView::lowestY() const { return contentSize().height - container_->contentSize().height; }

void ScrollView::placeContainer(float y) {
  container_->setPosition(container_->position().x, std::clamp(y, lowestY(), 0.0f));
}

ScrollView* ScrollView::enclosing(const Node& node) {
  for (Node* n = node.parent(); n; n = n->parent()) {
    if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
  }
  return nullptr;
}

bool ScrollView::reachesThrough(const Node& node, Vec2 world) {
  for (const ScrollView* view = enclosing(node); view; view = enclosing(*view)) {
    if (!worldBox(*view).containsPoint(world)) return false;
  }
  return true;
}

// Each view is tested separately, so a node that overlaps two nested windows in different places
// counts as showing even if nothing of it is left.
bool ScrollView::clipsAway(const Node& node) {
  const Rect box = worldBox(node);
  for (const ScrollView* view = enclosing(node); view; view = enclosing(*view)) {
    const Rect window = worldBox(*view);
    // A node without content of its own is judged by the point it stands on.
    if (box.empty() ? !window.containsPoint(box.origin) : !window.intersectsRect(box)) return true;
  }
  return false;
}

Rect ScrollView::worldBox(const Node& node) {
  const Size size = node.contentSize();
  return node.nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

void ScrollView::collectDraws(DrawQueue& queue, const AffineTransform& parentToCanvas) {
  if (!isVisible()) return;
  // The clip box is in the view's own units and needs this transform; Node::collectDraws() is
  // given the parent's, as this method was.
  const AffineTransform toCanvas = parentToCanvas * nodeToParentTransform();
  const Size size = contentSize();
  queue.pushClip(toCanvas.apply(Rect(0, 0, size.width, size.height)), globalZOrder());
  Node::collectDraws(queue, parentToCanvas);
  queue.popClip(globalZOrder());
}

}  // namespace stage
