/*
 * Routes touches and keys to listeners in reverse drawing order, computed afresh from the scene
 * tree for each touch start and key. A touch start collects claimants; later moves and the end go
 * only to those, through deliver(). Handlers may add or remove listeners or end the touch while
 * being called, so the loops run over copies and check again before each call.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/node.h"

namespace stage {
namespace {
// Every node of the subtree in drawing order, hidden ones included (a hidden layer still gets touches).
void collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
  const auto& children = node->children();
  auto child = children.begin();
  // Relies on the children being sorted by local z: with z of -1, 0 and 2 the order is the -1
  // child, this node, then the other two.
  for (; child != children.end() && (*child)->localZOrder() < 0; ++child)
    collectInDrawingOrder(child->get(), out);
  out.push_back(node);
  for (; child != children.end(); ++child) collectInDrawingOrder(child->get(), out);
}
}  // namespace

EventDispatcher::~EventDispatcher() {
  // Nodes that outlive the dispatcher must not keep a pointer to it.
  for (auto& b : touchListeners_) b.node->listeners_ = nullptr;
  for (auto& b : keyListeners_) b.node->listeners_ = nullptr;
}

void EventDispatcher::addTouchListener(const RefPtr<TouchListener>& listener, Node* node) {
  if (!listener || !node) return;
  // Keeps one binding per listener: adding it again moves it to the new node and drops its claim
  // on the current touch.
  removeTouchListener(listener.get());
  touchListeners_.push_back({listener, node});
  node->listeners_ = this;
}

void EventDispatcher::addKeyListener(const RefPtr<KeyListener>& listener, Node* node) {
  if (!listener || !node) return;
  removeKeyListener(listener.get());
  keyListeners_.push_back({listener, node});
  node->listeners_ = this;
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
  std::erase_if(touchListeners_, [listener](const auto& b) { return b.listener.get() == listener; });
  if (active_) {
    std::erase_if(active_->claimants,
                  [listener](const Claim& c) { return c.binding.listener.get() == listener; });
  }
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
  std::erase_if(keyListeners_, [listener](const auto& b) { return b.listener.get() == listener; });
}

// Claims go along with the bindings, so a finger still down cannot reach the node through its raw
// pointer.
void EventDispatcher::removeListenersFor(const Node* node) {
  std::erase_if(touchListeners_, [node](const auto& b) { return b.node == node; });
  std::erase_if(keyListeners_, [node](const auto& b) { return b.node == node; });
  if (active_) std::erase_if(active_->claimants, [node](const Claim& c) { return c.binding.node == node; });
}

template <class L>
std::vector<EventDispatcher::Binding<L>> EventDispatcher::inPriorityOrder(
    Node* root, const std::vector<Binding<L>>& bindings) {
  std::vector<Node*> order;
  if (root) collectInDrawingOrder(root, order);
  // Global z outranks the tree order; the stable sort keeps tree order among equal values.
  std::stable_sort(order.begin(), order.end(),
                   [](const Node* a, const Node* b) { return a->globalZOrder() < b->globalZOrder(); });
  std::unordered_map<const Node*, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;

  std::vector<std::pair<size_t, Binding<L>>> ranked;
  for (const Binding<L>& b : bindings) {
    auto it = rank.find(b.node);
    // A node outside this scene has no rank, so its listeners are left out; a null root leaves out
    // all of them.
    if (it != rank.end()) ranked.emplace_back(it->second, b);
  }
  // Highest rank first. Listeners on the same node have equal ranks and keep the order in which
  // they were added.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Binding<L>> result;
  result.reserve(ranked.size());
  for (auto& r : ranked) result.push_back(std::move(r.second));
  return result;
}

template <class L>
bool EventDispatcher::live(const Binding<L>& binding, const std::vector<Binding<L>>& bindings) {
  const bool bound = std::any_of(bindings.begin(), bindings.end(), [&](const Binding<L>& b) {
    return b.listener == binding.listener && b.node == binding.node;
  });
  // The binding test must come first: the node is a plain pointer and may be gone once its binding
  // is.
  return bound && binding.listener->isEnabled() && binding.node->isRunning();
}

void EventDispatcher::touchBegan(Node* root, int id, Vec2 location) {
  if (active_) return;
  active_ = ActiveTouch{Touch{id, location, location, location}, {}};
  // The list is a copy, so a listener added by a handler does not see this touch begin.
  for (const Binding<TouchListener>& b : inPriorityOrder(root, touchListeners_)) {
    // An earlier handler may have ended this touch, or another one may have started since.
    if (!active_ || active_->touch.id != id) return;
    if (!live(b, touchListeners_) || !b.listener->onBegan) continue;
    // Holds the node until the handler returns, even if the handler removes it from the scene.
    const RefPtr<Node> keepNode(b.node);
    const Touch touch = active_->touch;
    if (!b.listener->onBegan(touch)) continue;
    if (!active_ || active_->touch.id != id) return;
    // The count exposes a disable followed by an enable: claimed at 3, it reads 4 afterwards and
    // the claim no longer holds.
    active_->claimants.push_back({b, b.listener->disableCount()});
    if (b.listener->swallowsTouches()) return;
  }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
  if (!active_ || active_->touch.id != id) return;
  // Shift before overwriting: moving from x 10 to 14 to 20 reports 14 as previous and 20 as
  // current.
  active_->touch.previousLocation = active_->touch.location;
  active_->touch.location = location;
  deliver(&TouchListener::onMoved);
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
  if (!active_ || active_->touch.id != id) return;
  active_->touch.previousLocation = active_->touch.location;
  active_->touch.location = location;
  deliver(&TouchListener::onEnded);
  // Cleared only after delivery, so a touch begun inside an end handler is ignored. The handler
  // may itself have interrupted the touch, hence the test.
  if (active_ && active_->touch.id == id) active_.reset();
}

void EventDispatcher::interruptTouch() {
  if (!active_) return;
  // Copied and cleared before any handler runs, so handlers see no active touch and may start a
  // new one.
  const Touch touch = active_->touch;
  const auto claimants = active_->claimants;
  active_.reset();
  for (const Claim& c : claimants) {
    const Binding<TouchListener>& b = c.binding;
    if (!live(b, touchListeners_) || b.listener->disableCount() != c.disables) continue;
    const RefPtr<Node> keepNode(b.node);
    if (b.listener->onCancelled) {
      b.listener->onCancelled(touch);
    } else if (b.listener->onEnded) {
      b.listener->onEnded(touch);
    }
  }
}

void EventDispatcher::forgetTouch() {
  // The touch itself stays active, so new ones are ignored until this finger's end arrives.
  if (active_) active_->claimants.clear();
}

// Needs an active touch. The handler argument selects which slot of the listener to call, such as
// onMoved.
void EventDispatcher::deliver(TouchHandler handler) {
  const int id = active_->touch.id;
  // A copy, because handlers and the erase below change the real list.
  const auto claimants = active_->claimants;
  for (const Claim& c : claimants) {
    if (!active_ || active_->touch.id != id) return;
    const Binding<TouchListener>& b = c.binding;
    if (!live(b, touchListeners_) || b.listener->disableCount() != c.disables) {
      // Disabled or gone during the touch: it gets nothing more of it, even if enabled again.
      std::erase_if(active_->claimants, [&](const Claim& x) { return x.binding.listener == b.listener; });
      continue;
    }
    const Handler<void(const Touch&)>& call = (*b.listener).*handler;
    if (!call) continue;
    const Touch touch = active_->touch;
    const RefPtr<Node> keepNode(b.node);
    call(touch);
  }
}

void EventDispatcher::keyReleased(Node* root, KeyCode key) {
  for (const Binding<KeyListener>& b : inPriorityOrder(root, keyListeners_)) {
    if (!live(b, keyListeners_) || !b.listener->onReleased) continue;
    const RefPtr<Node> keepNode(b.node);
    b.listener->onReleased(key);
  }
}

}  // namespace stage
