#pragma once

#include "engine/scene/node.h"
#include "tools/sprinkle-drive/json_writer.h"

namespace drive {

// A node as the `find` answer shows it.
void writeNode(JsonWriter& out, stage::Node& node);
// A node with its engine type, its text and its children, recursively, as the `tree` answer shows it.
void writeTree(JsonWriter& out, stage::Node& node);

}  // namespace drive
