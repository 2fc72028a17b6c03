/*
 * Keeps a tree in which parents own their children through counted references and children point
 * back with plain pointers. Siblings stay sorted by local z, which collectDraws relies on to place
 * a node's own draw among its children's. Entering and leaving the scene spread down the tree from
 * addChild and removeChild. Actions and updates live in outside managers, whose pointers are
 * remembered on first use so that a removed or destroyed node can be taken out of them.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/action_manager.h"
#include "engine/action/actions.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/engine.h"
#include "engine/scene/draw_queue.h"
#include "engine/scene/update_scheduler.h"

namespace stage {
RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() {
  static uint64_t nextSerial = 1;
  serial_ = nextSerial++;
}

Node::~Node() {
  if (actions_) actions_->removeAllFrom(this);
  if (updates_) updates_->remove(this);
  if (listeners_) listeners_->removeListenersFor(this);
  // A child outlives this node if someone else holds a reference, so its back pointer must not be
  // left dangling.
  for (const RefPtr<Node>& child : children_) child->parent_ = nullptr;
}

void Node::setPosition(Vec2 position) { position_ = position; }
void Node::setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
void Node::setContentSize(Size size) { contentSize_ = size; }

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setLocalZOrder(int z) {
  localZ_ = z;
  if (!parent_) return;
  Node* parent = parent_;
  // The erase may drop the last other reference; this one keeps the node alive until insertChild
  // stores it again.
  RefPtr<Node> keep(this);
  auto& siblings = parent->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
  parent->insertChild(this);
}

void Node::insertChild(Node* child) {
  // After the last sibling of the same z: re-ordered and re-added nodes go after their equals.
  auto at = std::upper_bound(children_.begin(), children_.end(), child->localZ_,
                             [](int z, const RefPtr<Node>& c) { return z < c->localZ_; });
  // With siblings at z 0, 1, 1, 2, a child of z 1 goes in front of the 2, at index 3.
  children_.insert(at, RefPtr<Node>(child));
}

// Without a z the child keeps the local z it already has, which is 0 unless it was set before.
// Null passes through to the check in the three-argument form.
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
  if (!child || child == this) return;
  if (child->parent_) {
    std::fprintf(stderr, "stage: a node that already has a parent was not added again\n");
    return;
  }
  child->localZ_ = z;
  child->tag_ = tag;
  child->parent_ = this;
  insertChild(child);
  // Runs last, so that onEnter finds the child linked and in its sorted place. Under a parent that
  // is not running, the child enters later, through the parent's own onEnter.
  if (running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
  for (const RefPtr<Node>& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

void Node::removeChild(Node* child) {
  if (!child || child->parent_ != this) return;
  RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  child->cleanup();
  child->parent_ = nullptr;
  // Searched only now because an overridden onExit may have changed children_, which would make an
  // earlier iterator invalid.
  auto it = std::find(children_.begin(), children_.end(), keep);
  if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag) { removeChild(getChildByTag(tag)); }

void Node::removeAllChildren() {
  while (!children_.empty()) removeChild(children_.back().get());
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleUpdate();
  for (const RefPtr<Node>& child : std::vector<RefPtr<Node>>(children_)) child->cleanup();
}

AffineTransform Node::nodeToParentTransform() const {
  const Size size = contentSize();
  // For size 100 x 50 and anchor (0.5, 0.5) the pivot is (50, 25). At position (10, 20), unscaled
  // and unrotated, the bottom-left corner lands at (-40, -5), or at (10, 20) when the anchor is
  // ignored for position, since the origin is then (60, 45).
  const Vec2 pivot{anchor_.x * size.width, anchor_.y * size.height};
  const Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
  return AffineTransform::translation(origin.x, origin.y) * AffineTransform::rotationClockwise(rotation_) *
         AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(-pivot.x, -pivot.y);
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
  const Size size = contentSize();
  return nodeToParentTransform().apply(Rect{0, 0, size.width, size.height});
}

Action* Node::runAction(const RefPtr<Action>& action) {
  if (!action) return nullptr;
  actions_ = &currentEngine().director().actionManager();
  return actions_->add(action, this);
}

void Node::stopAllActions() {
  if (actions_) actions_->removeAllFrom(this);
}

void Node::stopAction(Action* action) {
  if (actions_ && action && action->target() == this) actions_->remove(action);
}

void Node::stopActionByTag(int tag) {
  if (actions_) actions_->removeByTag(this, tag);
}

Action* Node::getActionByTag(int tag) const { return actions_ ? actions_->findByTag(this, tag) : nullptr; }

size_t Node::numberOfRunningActions() const { return actions_ ? actions_->countFor(this) : 0; }

void Node::scheduleOnce(std::function<void()> callback, double delay) {
  // The delay is an ordinary action, so stopAllActions or removal from the parent cancels the
  // callback too. The stage:: prefix is needed because the parameter hides the function of that
  // name.
  runAction(sequence({wait(delay), stage::callback(std::move(callback))}));
}

void Node::scheduleUpdate() {
  // A non-null updates_ also means "already registered", so repeated calls add the node once.
  if (updates_) return;
  updates_ = &currentEngine().director().updateScheduler();
  updates_->add(this);
}

void Node::unscheduleUpdate() {
  if (!updates_) return;
  updates_->remove(this);
  updates_ = nullptr;
}

void Node::visit(Canvas& canvas, const AffineTransform& parentToCanvas) {
  DrawQueue queue;
  collectDraws(queue, parentToCanvas);
  queue.render(canvas);
}

void Node::collectDraws(DrawQueue& queue, const AffineTransform& parentToCanvas) {
  if (!visible_) return;
  const AffineTransform toCanvas = parentToCanvas * nodeToParentTransform();
  // Both loops share this iterator: children at z -1, 0 and 3 give the order -1, this node, 0, 3.
  auto child = children_.begin();
  for (; child != children_.end() && (*child)->localZ_ < 0; ++child) (*child)->collectDraws(queue, toCanvas);
  queue.addDraw(this, toCanvas);
  for (; child != children_.end(); ++child) (*child)->collectDraws(queue, toCanvas);
}

void Node::onEnter() {
  // Set before the loop, so a child added by another child's onEnter enters at once through
  // addChild. The loop walks a copy because such calls can change children_, and its test skips
  // children that have left or already entered.
  running_ = true;
  for (const RefPtr<Node>& child : std::vector<RefPtr<Node>>(children_)) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  for (const RefPtr<Node>& child : std::vector<RefPtr<Node>>(children_)) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  running_ = false;
}

}  // namespace stage
