#pragma once

#include <optional>
#include <vector>

#include "engine/input/touch_listener.h"
#include "engine/scene/node.h"

namespace stage {

class Button;

// A vertical scroll view: its content size is the window onto a taller inner container that holds its
// children. The content follows the finger vertically, clamped at both ends, and stops when the finger
// lifts (no inertia, no bounce, no scroll bar). Drawing and hit tests of the content are clipped to the
// view's box. Once a drag has moved the content more than a few units, buttons pressed under the finger
// are cancelled. Anchor (0, 0); it lets touches through unless told otherwise.
class ScrollView : public Node {
 public:
  // An empty view (0 x 0) with its container at the top.
  static RefPtr<ScrollView> create();
  ScrollView();
  ~ScrollView() override;

  // The view's box; the container keeps its top edge where it was relative to the view's top.
  void setContentSize(Size size) override;
  // The size of the scrolled content; never less than the view's box.
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const;
  // The node that holds the scrolled children.
  Node* innerContainer() const { return container_.get(); }
  // Children of a scroll view go into its inner container (called through a Node pointer, addChild
  // puts the child beside the container, unscrolled).
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);
  void addChild(const RefPtr<Node>& child) { addChild(child.get()); }
  void addChild(const RefPtr<Node>& child, int z) { addChild(child.get(), z); }
  void addChild(const RefPtr<Node>& child, int z, int tag) { addChild(child.get(), z, tag); }

  // Moves the container until its top edge is on the view's top edge, over `seconds`; `attenuated`
  // slows it down towards the end.
  void scrollToTop(double seconds, bool attenuated);
  // A disabled view does not scroll; disabling it mid-drag stops the content where it is.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  // Whether a touch the view takes is kept from the listeners below it.
  void setSwallowTouches(bool swallow);

  // Touch events of a button inside the view, so that the view scrolls and can cancel the press even
  // when the button swallows the touch.
  void childTouchBegan(Button& button, const Touch& touch);
  void childTouchMoved(const Touch& touch);
  void childTouchEnded(const Touch& touch);

  // The innermost scroll view holding `node`, or null.
  static ScrollView* enclosing(const Node& node);
  // True when every scroll view holding `node` has the world point inside its box.
  static bool reachesThrough(const Node& node, Vec2 world);
  // True when a scroll view holding `node` hides it entirely.
  static bool clipsAway(const Node& node);
  // The node's content rectangle in world space.
  static Rect worldBox(const Node& node);

  void collectDraws(DrawQueue& queue, const AffineTransform& parentToCanvas) override;

 private:
  struct Drag {
    Touch touch;  // as last seen, to tell this touch from a later one
    float lastFingerY;
    float containerStartY;
    bool cancelledButtons = false;
    std::vector<RefPtr<Button>> pressed;
  };
  // True when `touch` is the began event the current drag started from (another listener's copy of it).
  bool isCurrentBegan(const Touch& touch) const;
  // Sets both sizes, keeping the gap between the container's top edge and the view's.
  void resize(Size view, Size inner);
  bool beginDrag(const Touch& touch);
  void dragTo(const Touch& touch);
  float lowestY() const;
  void placeContainer(float y);

  RefPtr<Node> container_;
  RefPtr<TouchListener> listener_;
  std::optional<Drag> drag_;
};

}  // namespace stage
