// What the page's `sprinkle.scene()` and `sprinkle.find(picture)` answer: the same JSON as the automation
// driver's `scene` and `find`, read off the running game, so a browser test can play by what is shown.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/platform/engine.h"
#include "engine/scene/layer.h"
#include "tools/common/scene_inspector.h"
#include "tools/sprinkle-drive/json_writer.h"
#include "tools/sprinkle-drive/node_report.h"

namespace {

// The answer stays valid until the next call.
const char* answer(const drive::JsonWriter& out) {
  static std::string text;
  text = out.str();
  return text.c_str();
}

std::string runningLayerClass(stage::Scene& scene) {
  for (const auto& child : scene.children()) {
    if (dynamic_cast<stage::Layer*>(child.get())) return tools::gameClassOf(*child);
  }
  return "";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sprinkle_scene() {
  stage::Director& director = stage::currentEngine().director();
  drive::JsonWriter out;
  out.beginObject().key("scene");
  const std::string name = director.runningScene() ? runningLayerClass(*director.runningScene()) : "";
  if (director.isEnded() || name.empty()) {
    out.null();
  } else {
    out.value(name);
  }
  out.key("transition").value(director.inTransition()).key("paused").value(director.isPaused());
  out.key("ended").value(director.isEnded());
  out.key("time").value(director.time()).endObject();
  return answer(out);
}

EMSCRIPTEN_KEEPALIVE const char* sprinkle_find(const char* picture) {
  drive::JsonWriter out;
  out.beginObject().key("nodes").beginArray();
  if (stage::Scene* scene = stage::currentEngine().director().runningScene()) {
    for (stage::Node* node : tools::nodesInDrawingOrder(*scene)) {
      if (tools::pictureOf(*node) == picture) drive::writeNode(out, *node);
    }
  }
  out.endArray().endObject();
  return answer(out);
}
}
