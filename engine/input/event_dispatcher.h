#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/key_listener.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"

namespace stage {

class Node;

// Delivers touches and keys to listeners bound to nodes, the topmost drawn node first. Only nodes in the
// running scene get events. One finger at a time: a touch that begins while another is down is ignored.
class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher();

  // Binds a listener to a node; it lives until removed or until the node is destroyed.
  void addTouchListener(const RefPtr<TouchListener>& listener, Node* node);
  void addKeyListener(const RefPtr<KeyListener>& listener, Node* node);
  void removeTouchListener(TouchListener* listener);
  void removeKeyListener(KeyListener* listener);
  // Drops every listener bound to the node.
  void removeListenersFor(const Node* node);

  // Finger events for the scene rooted at `root`, in design units of the window.
  void touchBegan(Node* root, int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  // Ends the finger that is down where it is: claimants with a cancel handler get it, others an end.
  void interruptTouch();
  // Forgets the finger that is down: nothing more of it is delivered (a scene switch).
  void forgetTouch();
  // True while a finger is down (also one that was forgotten).
  bool touchActive() const { return active_.has_value(); }
  // A key release for every enabled key listener of the scene rooted at `root`.
  void keyReleased(Node* root, KeyCode key);

 private:
  template <class L>
  struct Binding {
    RefPtr<L> listener;
    Node* node;
  };
  struct Claim {
    Binding<TouchListener> binding;
    // The listener's disable count when it claimed: a change means it was disabled meanwhile.
    uint32_t disables;
  };
  struct ActiveTouch {
    Touch touch;
    std::vector<Claim> claimants;
  };
  using TouchHandler = Handler<void(const Touch&)> TouchListener::*;

  // Bindings whose nodes are in the scene at `root`, topmost drawn first.
  template <class L>
  static std::vector<Binding<L>> inPriorityOrder(Node* root, const std::vector<Binding<L>>& bindings);
  // True while the listener is still bound, enabled and its node is in a running scene.
  template <class L>
  static bool live(const Binding<L>& binding, const std::vector<Binding<L>>& bindings);
  // Gives the active touch to each claimant still live; a claimant no longer live is dropped.
  void deliver(TouchHandler handler);

  std::vector<Binding<TouchListener>> touchListeners_;
  std::vector<Binding<KeyListener>> keyListeners_;
  std::optional<ActiveTouch> active_;
};

}  // namespace stage
