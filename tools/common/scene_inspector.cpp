/*
 * Reads class names, pictures, places, visibility and drawing order off live nodes without
 * changing them. The game class comes from the demangled runtime type name, the engine class from
 * a table of casts tried in order. Places and boxes start in the parent's space and go through the
 * parent's transform to the window. Drawing order is a recursive walk followed by a stable sort.
 */
#include "tools/common/scene_inspector.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <typeinfo>

#include "engine/scene/button.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"

namespace tools {
namespace {

constexpr std::string_view kGameNamespace = "game::";

// The demangler allocates its result with malloc, so it is copied and then freed; free accepts
// null. If demangling fails, the raw type name is returned.
std::string demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

template <class T>
bool is(const stage::Node& node) {
  return dynamic_cast<const T*>(&node) != nullptr;
}

// Most derived first, so the first match names the engine class.
struct EngineType {
  const char* name;
  bool (*matches)(const stage::Node&);
};
constexpr EngineType kEngineTypes[] = {
    {"ParticleEmitter", is<stage::ParticleEmitter>},
    {"ProgressBar", is<stage::ProgressBar>},
    {"Button", is<stage::Button>},
    {"ScrollView", is<stage::ScrollView>},
    {"Label", is<stage::Label>},
    {"RenderTexture", is<stage::RenderTexture>},
    {"Sprite", is<stage::Sprite>},
    {"Layer", is<stage::Layer>},
    {"Scene", is<stage::Scene>},
};

// Relies on the children already being sorted by local z-order, since it splits them at the first
// one that is not negative. Children at -1, 0 and 2 come out as -1, the node itself, 0, 2.
void collect(stage::Node* node, std::vector<stage::Node*>& out) {
  const auto& children = node->children();
  auto firstAbove = std::find_if(children.begin(), children.end(),
                                 [](const auto& child) { return child->localZOrder() >= 0; });
  for (auto it = children.begin(); it != firstAbove; ++it) collect(it->get(), out);
  out.push_back(node);
  for (auto it = firstAbove; it != children.end(); ++it) collect(it->get(), out);
}

}  // namespace

std::string pictureOf(const stage::Node& node) {
  if (auto* sprite = dynamic_cast<const stage::Sprite*>(&node)) return sprite->pictureName();
  if (auto* button = dynamic_cast<const stage::Button*>(&node)) return button->pictureName();
  if (auto* bar = dynamic_cast<const stage::ProgressBar*>(&node)) return bar->sprite()->pictureName();
  if (auto* emitter = dynamic_cast<const stage::ParticleEmitter*>(&node)) return emitter->descriptionName();
  return "";
}

std::string gameClassOf(const stage::Node& node) {
  // typeid on a reference gives the object's actual class, so "game::MainScreen" is found behind a
  // plain Node and returned as "MainScreen".
  const std::string name = demangled(typeid(node));
  if (!name.starts_with(kGameNamespace)) return "";
  return name.substr(kGameNamespace.size());
}

std::string engineTypeOf(const stage::Node& node) {
  for (const EngineType& type : kEngineTypes) {
    if (type.matches(node)) return type.name;
  }
  return "Node";
}

stage::Vec2 worldPosition(const stage::Node& node) {
  // A node's position is given in its parent's space, so the parent does the converting; a root's
  // position is used as it is.
  return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

stage::Rect worldBox(const stage::Node& node) {
  const stage::Rect box = node.boundingBox();
  // The box is already in the parent's space, so the node's own transform must not be applied
  // again.
  return node.parent() ? node.parent()->nodeToWorldTransform().apply(box) : box;
}

bool isShown(const stage::Node& node) {
  for (const stage::Node* n = &node; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

// The scroll view's own test, so that the driver and the engine agree on what it hides.
bool isClipped(const stage::Node& node) { return stage::ScrollView::clipsAway(node); }

std::vector<stage::Node*> nodesInDrawingOrder(stage::Node& root) {
  std::vector<stage::Node*> nodes;
  collect(&root, nodes);
  // Stability matters: nodes with equal global z-order keep the order of the walk.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](stage::Node* a, stage::Node* b) { return a->globalZOrder() < b->globalZOrder(); });
  return nodes;
}

}  // namespace tools
