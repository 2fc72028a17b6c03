/*
 * Turns a scene node into JSON members, reading position, box, picture and visibility through the
 * scene inspector and the rest from the node itself. Both public functions share writeFields, so a
 * node has the same basic members in either answer. writeNode wraps them in an object of their
 * own, while writeTreeMembers adds type, text and children and leaves the braces to its caller.
 */
#include "tools/sprinkle-drive/node_report.h"

#include "engine/scene/label.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "tools/common/scene_inspector.h"

namespace drive {
namespace {

// An empty string stands for "none" and is written as null, so a reader need not tell "" from a
// missing name.
void writeNullable(JsonWriter& out, const std::string& text) {
  if (text.empty()) {
    out.null();
  } else {
    out.value(text);
  }
}

// Writes bare members, so the caller must have an object open in the writer.
void writeFields(JsonWriter& out, stage::Node& node) {
  const stage::Vec2 at = tools::worldPosition(node);
  const stage::Rect box = tools::worldBox(node);
  const stage::Color3B color = node.color();
  out.key("id").value(int64_t(node.serial()));
  out.key("picture");
  writeNullable(out, tools::pictureOf(node));
  out.key("class");
  writeNullable(out, tools::gameClassOf(node));
  out.key("x").value(at.x).key("y").value(at.y);
  out.key("box")
      .beginArray()
      .value(box.origin.x)
      .value(box.origin.y)
      .value(box.size.width)
      .value(box.size.height)
      .endArray();
  out.key("opacity").value(int(node.opacity()));
  out.key("color").beginArray().value(int(color.r)).value(int(color.g)).value(int(color.b)).endArray();
  out.key("visible").value(tools::isShown(node));
  out.key("clipped").value(tools::isClipped(node));
  out.key("scale").beginArray().value(node.scaleX()).value(node.scaleY()).endArray();
  out.key("rotation").value(node.rotation());
  out.key("tag").value(node.tag());
  out.key("z").value(node.localZOrder());
  out.key("actions").value(int64_t(node.numberOfRunningActions()));
  // Members from here on appear only for nodes of the matching type; elsewhere the key is absent,
  // not null.
  if (auto* bar = dynamic_cast<stage::ProgressBar*>(&node)) out.key("percent").value(bar->percentage());
  if (auto* emitter = dynamic_cast<stage::ParticleEmitter*>(&node)) {
    out.key("particles").value(int64_t(emitter->particleCount()));
    out.key("active").value(emitter->isActive());
  }
}

}  // namespace

void writeNode(JsonWriter& out, stage::Node& node) {
  out.beginObject();
  writeFields(out, node);
  out.endObject();
}

void writeTreeMembers(JsonWriter& out, stage::Node& node) {
  writeFields(out, node);
  out.key("type").value(tools::engineTypeOf(node));
  // Unlike percent, this key is always written: null marks a node that is not a label, while a
  // label with no text gives "".
  out.key("text");
  if (auto* label = dynamic_cast<stage::Label*>(&node)) {
    out.value(label->string());
  } else {
    out.null();
  }
  out.key("children").beginArray();
  // Each child gets its braces here because the recursive call writes members only; a leaf ends
  // with an empty array. Call depth follows the depth of the tree.
  for (const auto& child : node.children()) {
    out.beginObject();
    writeTreeMembers(out, *child);
    out.endObject();
  }
  out.endArray();
}

}  // namespace drive
