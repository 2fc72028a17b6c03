#pragma once

#include "engine/scene/node.h"
#include "tools/sprinkle-drive/json_writer.h"

namespace drive {

// A node as the `find` answer shows it.
void writeNode(JsonWriter& out, stage::Node& node);
// The members of a node with its engine type, its text and its children, recursively, as the `tree`
// answer shows the running scene (the caller opens and closes the object).
void writeTreeMembers(JsonWriter& out, stage::Node& node);

}  // namespace drive
