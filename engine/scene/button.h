#pragma once

#include <functional>
#include <string>

#include "engine/input/handler.h"
#include "engine/input/touch_listener.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace stage {

// A pressable picture: it hit-tests its world box and reports the touches that begin on it; anchor
// (0.5, 0.5). It swallows the touches it takes unless told not to.
class Button : public Node {
 public:
  // What happened to a touch that began on the button.
  enum class TouchEventType {
    Began,
    Moved,
    Ended,     // released inside the button
    Canceled,  // released outside, or taken over (a scroll view dragging, the platform)
  };
  using TouchCallback = std::function<void(Button* sender, TouchEventType type)>;

  // A button showing the named picture; a missing picture gives an empty button.
  static RefPtr<Button> create(const std::string& normalPicture);
  explicit Button(const std::string& normalPicture);
  ~Button() override;

  // Replaces the picture; the content size follows unless one was set.
  void loadTextureNormal(const std::string& pictureName);
  const std::string& pictureName() const { return pictureName_; }
  const RefPtr<Texture>& texture() const { return texture_; }
  // Fixes the hit box; the picture stays centred in it at its own size.
  void setContentSize(Size size) override;
  // A disabled button takes no touches; disabling it while pressed ends the press as Canceled.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  // While pressed the button is scaled by 1 + zoom (0: no zoom).
  void setZoomScale(float zoom) { zoom_ = zoom; }
  float zoomScale() const { return zoom_; }
  // Whether a touch the button takes is kept from the listeners below it.
  void setSwallowTouches(bool swallow);
  bool swallowsTouches() const;
  // The function told about every touch that begins on the button.
  void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
  // True when the world point lies in the button's world box and in the box of every scroll view
  // holding it.
  bool hitTest(Vec2 world) const;
  // True while a touch that began on the button is still its own and not cancelled.
  bool isPressed() const { return pressed_; }
  // Ends the current press as Canceled; the touch's later events are ignored.
  void cancelPress();

  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;

 private:
  bool began(const Touch& touch);
  void moved(const Touch& touch);
  void ended(const Touch& touch);
  void interrupted();
  void setHighlighted(bool highlighted);
  void report(TouchEventType type);

  std::string pictureName_;
  RefPtr<Texture> texture_;
  bool customSize_ = false;
  float zoom_ = 0;
  RefPtr<TouchListener> listener_;
  Handler<void(Button*, TouchEventType)> callback_;
  bool pressed_ = false;
  bool highlighted_ = false;
  float restScaleX_ = 1, restScaleY_ = 1;
};

}  // namespace stage
