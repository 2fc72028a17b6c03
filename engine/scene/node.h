#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/base/ref.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"

namespace stage {

class Action;
class ActionManager;
class Canvas;
class DrawQueue;
class EventDispatcher;
class UpdateScheduler;

// An element of the scene graph: a transform, a look (opacity, tint, visibility) and ordered children.
// Children are owned by their parent; a node's actions and listeners die with it.
class Node : public Ref {
 public:
  // An empty node (anchor (0, 0), content size 0 x 0).
  static RefPtr<Node> create();
  Node();
  ~Node() override;

  // Position of the anchor point in the parent's space (for a layer: of its bottom-left corner).
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 position() const { return position_; }
  // Anchor as a fraction of the content size: the pivot of rotation and scale.
  void setAnchorPoint(Vec2 anchor);
  Vec2 anchorPoint() const { return anchor_; }
  // Size of the node's own content rectangle (0, 0, w, h) in local units.
  virtual void setContentSize(Size size);
  virtual Size contentSize() const { return contentSize_; }
  // Both scale factors at once.
  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Rotation in degrees, positive clockwise.
  void setRotation(float degrees);
  float rotation() const { return rotation_; }
  // True when rotation and scale pivot about the anchor but the position places the bottom-left corner.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }

  // The node's own opacity, 0..255; children are not affected.
  void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t opacity() const { return opacity_; }
  // Colour tint that multiplies the node's picture.
  void setColor(Color3B color) { color_ = color; }
  Color3B color() const { return color_; }
  // A hidden node draws neither itself nor its subtree.
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  // Order among siblings (lower first); equal values keep the order of addition.
  void setLocalZOrder(int z);
  int localZOrder() const { return localZ_; }
  // Drawing order across the whole scene; nodes with a higher value draw later.
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float globalZOrder() const { return globalZ_; }
  // A number the game uses to find the node again.
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  // A number unique to this node for the whole run (automation names nodes by it).
  uint64_t serial() const { return serial_; }

  // Adds a child (at z-order 0 unless given, keeping its tag unless one is given).
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);
  void addChild(const RefPtr<Node>& child) { addChild(child.get()); }
  void addChild(const RefPtr<Node>& child, int z) { addChild(child.get(), z); }
  void addChild(const RefPtr<Node>& child, int z, int tag) { addChild(child.get(), z, tag); }
  // The first child with the tag, or null.
  Node* getChildByTag(int tag) const;
  // Detaches a child; the actions and per-frame updates of its subtree stop and it leaves the scene.
  void removeChild(Node* child);
  void removeChildByTag(int tag);
  void removeAllChildren();
  void removeFromParent();
  Node* parent() const { return parent_; }
  // Children in drawing order (z-order, then order of addition).
  const std::vector<RefPtr<Node>>& children() const { return children_; }
  // True while the node is part of the scene that is showing (or starting to show).
  bool isRunning() const { return running_; }

  // Local space (origin at the bottom-left of the content) to the parent's space.
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
  // Local space to the root's space (design units of the window when in a scene).
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  // A world point in local space; a singular transform gives a point that no box contains.
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The content rectangle under the node-to-parent transform (parent space), whatever the visibility.
  Rect boundingBox() const;

  // Starts an action on this node; returns what runs (a copy when the action is already running).
  Action* runAction(const RefPtr<Action>& action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  // The first running action with the tag, or null.
  Action* getActionByTag(int tag) const;
  // Actions started on this node that have not finished yet.
  size_t numberOfRunningActions() const;
  // Runs `callback` once after `delay` seconds: a wait and a callback on this node.
  void scheduleOnce(std::function<void()> callback, double delay);
  // Calls update(dt) every frame while the node is running (after the frame's actions).
  void scheduleUpdate();
  void unscheduleUpdate();
  // The per-frame hook enabled by scheduleUpdate().
  virtual void update(double dt) {}

  // Draws this node (not its children); `toCanvas` maps local units to the canvas.
  virtual void draw(Canvas& canvas, const AffineTransform& toCanvas) {}
  // Draws the node and its subtree in drawing order; `parentToCanvas` maps the parent's space.
  void visit(Canvas& canvas, const AffineTransform& parentToCanvas);
  // Adds this subtree's draws to `queue` in depth-first order (hidden subtrees add nothing).
  virtual void collectDraws(DrawQueue& queue, const AffineTransform& parentToCanvas);

  // Called when the node joins a running scene (before its children) and when it leaves it.
  virtual void onEnter();
  virtual void onExit();

 private:
  void insertChild(Node* child);
  // Stops the subtree's actions and updates (a node leaving the graph for good).
  void cleanup();

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool visible_ = true;
  int localZ_ = 0;
  float globalZ_ = 0;
  int tag_ = -1;
  uint64_t serial_;
  Node* parent_ = nullptr;
  std::vector<RefPtr<Node>> children_;
  bool running_ = false;
  // The scheduler calling update(), once scheduleUpdate() was called.
  UpdateScheduler* updates_ = nullptr;
  // The manager that holds this node's actions, once it has run one.
  ActionManager* actions_ = nullptr;
  // The dispatcher that holds listeners bound to this node, once one was added.
  EventDispatcher* listeners_ = nullptr;
  friend class ActionManager;
  friend class EventDispatcher;
  friend class UpdateScheduler;
};

}  // namespace stage
