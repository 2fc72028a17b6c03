#pragma once

#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/scene/node.h"

namespace tools {

// What automation and tests read off the scene graph, as a player or the platform would see it.

// The file a node was made from: a sprite's or button's current picture, a progress bar's sprite's
// picture, a particle emitter's description; "" for other nodes.
std::string pictureOf(const stage::Node& node);
// The game class of a node made by a game class ("MainScreen", "CommonClass", ...), "" otherwise.
std::string gameClassOf(const stage::Node& node);
// The engine class of a node ("Sprite", "Layer", "Button", ...): the nearest engine ancestor class.
std::string engineTypeOf(const stage::Node& node);
// The node's position in window coordinates.
stage::Vec2 worldPosition(const stage::Node& node);
// The node's bounding box in window coordinates.
stage::Rect worldBox(const stage::Node& node);
// True only if the node and all its ancestors are visible.
bool isShown(const stage::Node& node);
// True when a scroll view around the node clips it away entirely.
bool isClipped(const stage::Node& node);
// Every node under `root` (root included) in drawing order: global z-order, then depth-first with
// negative-z children before their parent.
std::vector<stage::Node*> nodesInDrawingOrder(stage::Node& root);

}  // namespace tools
