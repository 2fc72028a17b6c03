/*
 * Runs text commands against a headless game session and answers each with one JSON object.
 * handle() splits the line, looks the name up in kCommands and passes on both the separate words
 * and the raw rest. The command adds members to the object handle() has opened, or throws
 * CommandError, which replaces the partial answer. Between commands, fingerDown_ remembers a held
 * touch and audioLog_ gathers audio calls until sounds reports and clears them.
 */
#include "tools/sprinkle-drive/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/scene/layer.h"
#include "game/app/globals.h"
#include "tools/common/scene_inspector.h"
#include "tools/sprinkle-drive/node_report.h"

namespace drive {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr double kFrame = 1.0 / kFramesPerSecond;
// Bounds what one command may ask for, so that a typo cannot hang the driver for hours.
constexpr double kLongestWait = 24 * 3600;
// A drag runs a frame per move, so this many take almost 28 minutes of game time.
constexpr long kMostDragMoves = 100000;

// Commands call this before they index `args` or touch the session, so a wrong count changes
// nothing in the game.
void expectArgs(const std::vector<std::string>& args, size_t count, const char* usage) {
  if (args.size() != count) throw CommandError{std::string("usage: ") + usage};
}

double number(const std::string& word) {
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // An empty word needs its own test, because strtod then leaves `end` on the terminator as if all
  // had been read. "12x" stops at the x, 1e999 gives ERANGE, and "inf" and "nan" parse but are not
  // finite.
  if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    throw CommandError{"not a finite number: \"" + word + "\""};
  }
  return value;
}

// Reads two words from `first` on; the caller must have checked the count.
stage::Vec2 point(const std::vector<std::string>& args, size_t first) {
  return {float(number(args[first])), float(number(args[first + 1]))};
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Returns a view into `text`, so it lives only as long as the caller's string. The carriage return
// is included for lines that end in CR LF.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

void ok(JsonWriter& out) { out.key("ok").value(true); }

// The clock sums frame steps; microseconds are all a script can tell apart, so print no summing noise.
double reportedTime(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace

// Names are matched exactly, including case; a command is reachable only through its entry here.
const Driver::Command Driver::kCommands[] = {
    {"wait", &Driver::wait},
    {"down", &Driver::down},
    {"move", &Driver::move},
    {"up", &Driver::up},
    {"tap", &Driver::tap},
    {"drag", &Driver::drag},
    {"key", &Driver::key},
    {"background", &Driver::background},
    {"foreground", &Driver::foreground},
    {"scene", &Driver::scene},
    {"find", &Driver::find},
    {"tree", &Driver::tree},
    {"sounds", &Driver::sounds},
    {"ads", &Driver::ads},
    {"globals", &Driver::globals},
    {"assets", &Driver::assets},
    {"shot", &Driver::shot},
};

Driver::Driver(tools::HeadlessGameSession& session) : session_(session) {}

std::string Driver::handle(std::string_view line) {
  line = trimmed(line);
  const auto space = line.find_first_of(" \t");
  const std::string_view name = line.substr(0, space);
  // The rest keeps its inner blanks, which lets find and shot take names that contain spaces.
  const std::string_view rest =
      space == std::string_view::npos ? std::string_view{} : trimmed(line.substr(space));
  JsonWriter out;
  out.beginObject();
  try {
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
      if (name == c.name) command = &c;
    }
    if (name.empty()) throw CommandError{"empty command"};
    if (!command) throw CommandError{"unknown command \"" + std::string(name) + "\""};
    (this->*command->run)(words(rest), rest, out);
    // A command that throws skips this, leaving its audio calls for a later drain.
    absorbAudio();
  } catch (const CommandError& error) {
    // A fresh writer is needed because `out` may already hold an unclosed object or array.
    JsonWriter failure;
    failure.beginObject().key("error").value(error.message).endObject();
    return failure.str();
  }
  out.endObject();
  return out.str();
}

void Driver::wait(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 1, "wait SECONDS");
  const double seconds = number(args[0]);
  if (seconds < 0 || seconds > kLongestWait) throw CommandError{"wait takes 0 to 86400 seconds"};
  // Rounds to whole frames: 0.5 s runs 30 frames and 0.005 s runs none. The longest wait is
  // 5184000 frames, which fits an int.
  session_.host().advanceFrames(int(std::lround(seconds * kFramesPerSecond)), kFrame);
  out.key("time").value(reportedTime(session_.host().time()));
}

// Shared by down, move and up. Arguments and finger state are checked before the host is called,
// so a refused command leaves both the touch and fingerDown_ as they were.
void Driver::finger(std::string_view what, const std::vector<std::string>& args, JsonWriter& out) {
  expectArgs(args, 2, "down|move|up X Y");
  const stage::Vec2 at = point(args, 0);
  auto& host = session_.host();
  if (what == "down") {
    if (fingerDown_) throw CommandError{"a finger is already down"};
    host.touchDown(at);
    fingerDown_ = true;
  } else {
    if (!fingerDown_) throw CommandError{"no finger is down"};
    if (what == "move") {
      host.touchMove(at);
    } else {
      host.touchUp(at);
      fingerDown_ = false;
    }
  }
  ok(out);
}

void Driver::down(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  finger("down", args, out);
}
void Driver::move(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  finger("move", args, out);
}
void Driver::up(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  finger("up", args, out);
}

void Driver::tap(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 2, "tap X Y");
  // A tap is a touch of its own and may not overlap one held by an earlier down.
  if (fingerDown_) throw CommandError{"a finger is already down"};
  session_.host().tap(point(args, 0));
  ok(out);
}

void Driver::drag(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 5, "drag X1 Y1 X2 Y2 MOVES");
  const stage::Vec2 from = point(args, 0), to = point(args, 2);
  const double moves = number(args[4]);
  // The range is tested before the conversion to long; number() has already refused NaN and
  // infinity.
  if (moves < 1 || moves > kMostDragMoves || moves != std::floor(moves)) {
    throw CommandError{"drag takes a whole number of moves from 1 to 100000"};
  }
  // drag puts down and lifts its own finger within this one command, so it checks fingerDown_ but
  // never sets it.
  if (fingerDown_) throw CommandError{"a finger is already down"};
  auto& host = session_.host();
  const long n = long(moves);
  host.touchDown(from);
  // A frame runs before each move, so the game sees the path spread over time. From x = 0 to 100
  // in 4 moves the touches are at 25, 50, 75 and 100.
  for (long i = 1; i <= n; ++i) {
    host.advanceFrames(1, kFrame);
    host.touchMove(from + (to - from) * float(double(i) / double(n)));
  }
  // One more frame separates the last move from the lift, so a drag takes MOVES + 1 frames: 59
  // moves last one second.
  host.advanceFrames(1, kFrame);
  host.touchUp(to);
  ok(out);
}

void Driver::key(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 1, "key NAME");
  // Any name but "back" is sent as Other and is not an error.
  session_.host().keyRelease(args[0] == "back" ? stage::KeyCode::Back : stage::KeyCode::Other);
  ok(out);
}

void Driver::background(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "background");
  // The host ends a finger still down there, as on a device.
  fingerDown_ = false;
  session_.host().enterBackground();
  ok(out);
}

void Driver::foreground(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "foreground");
  session_.host().enterForeground();
  ok(out);
}

// Finds the first direct child of the running scene that is a Layer; null without a scene or such
// a child. The scene keeps ownership, so the pointer should not be held across frames.
stage::Node* Driver::runningLayer() const {
  stage::Scene* scene = session_.host().director().runningScene();
  if (!scene) return nullptr;
  for (const auto& child : scene->children()) {
    if (dynamic_cast<stage::Layer*>(child.get())) return child.get();
  }
  return nullptr;
}

void Driver::scene(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "scene");
  auto& director = session_.host().director();
  // Tested first: once the director has ended, the answer holds only `scene` and `ended`.
  if (director.isEnded()) {
    out.key("scene").null().key("ended").value(true);
    return;
  }
  out.key("scene");
  stage::Node* layer = runningLayer();
  const std::string name = layer ? tools::gameClassOf(*layer) : "";
  // Null covers both a scene without a layer and a layer for which no class name was found.
  if (name.empty()) {
    out.null();
  } else {
    out.value(name);
  }
  out.key("transition").value(director.inTransition());
  out.key("paused").value(session_.host().inBackground());
  out.key("time").value(reportedTime(session_.host().time()));
}

// Compares the whole rest of the line with each node's picture. No match, or no running scene,
// gives an empty array and not an error.
void Driver::find(const std::vector<std::string>&, std::string_view rest, JsonWriter& out) {
  if (rest.empty()) throw CommandError{"usage: find PICTURE"};
  out.key("nodes").beginArray();
  if (stage::Scene* scene = session_.host().director().runningScene()) {
    for (stage::Node* node : tools::nodesInDrawingOrder(*scene)) {
      if (tools::pictureOf(*node) == rest) writeNode(out, *node);
    }
  }
  out.endArray();
}

void Driver::tree(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "tree");
  // The answer is the running scene itself, as nested objects.
  stage::Scene* scene = session_.host().director().runningScene();
  // Unlike find, this has no empty answer to fall back on, so a missing scene is an error.
  if (!scene) throw CommandError{"no scene is running"};
  writeTreeMembers(out, *scene);
}

void Driver::absorbAudio() {
  auto& files = session_.host().engine().files();
  for (stage::AudioCall& call : session_.audio().takeCalls()) {
    // The returned path is dropped; the call is made for the lookup it records. It must come
    // before the move below, which may empty `call.name`.
    if (!call.name.empty()) files.fullPathFor(call.name);
    audioLog_.push_back(std::move(call));
  }
}

void Driver::sounds(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "sounds");
  // Brings in calls that are not in the log yet, such as those left by a command that failed.
  absorbAudio();
  out.key("sounds").beginArray();
  for (const stage::AudioCall& call : audioLog_) {
    out.beginObject();
    out.key("t").value(reportedTime(call.t)).key("op").value(stage::audioOpName(call.op));
    out.key("name").value(call.name).key("loop").value(call.loop).key("id").value(call.id);
    out.key("pitch").value(call.pitch).key("pan").value(call.pan).key("gain").value(call.gain);
    out.key("value").value(call.value);
    out.endObject();
  }
  out.endArray();
  // Each call is thus reported once; the next sounds starts from here.
  audioLog_.clear();
}

void Driver::ads(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "ads");
  out.key("ads").beginArray();
  for (const auto& call : session_.ads().takeCalls()) {
    out.beginObject().key("t").value(reportedTime(call.t)).key("method").value(call.method).key("arg");
    // A call without an argument gives null, which a script can tell from an empty string.
    if (call.arg) {
      out.value(*call.arg);
    } else {
      out.null();
    }
    out.endObject();
  }
  out.endArray();
}

void Driver::globals(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "globals");
  out.key("iSx").value(game::iSx).key("iSy").value(game::iSy).key("bgS").value(game::bgS);
  out.key("iDiffX").value(game::iDiffX).key("iDiffBtnX").value(game::iDiffBtnX);
  out.key("ViewNo").value(game::ViewNo).key("tempNext").value(game::tempNext);
  out.key("isMainScreen").value(game::isMainScreen).key("isSound").value(game::isSound);
  out.key("SetItem").beginArray();
  for (int32_t item : game::SetItem) out.value(item);
  out.endArray();
}

void Driver::assets(const std::vector<std::string>& args, std::string_view, JsonWriter& out) {
  expectArgs(args, 0, "assets");
  // Looks up pending sounds before the lists are read. The audio log is kept, so a later sounds
  // still reports them.
  absorbAudio();
  const auto& files = session_.host().engine().files();
  out.key("loaded").beginArray();
  for (const std::string& name : files.lookedUp()) {
    // Names that were looked up but not found are left to the second list, so no name appears in
    // both.
    if (!files.notFound().contains(name)) out.value(name);
  }
  out.endArray().key("missing").beginArray();
  for (const std::string& name : files.notFound()) out.value(name);
  out.endArray();
}

void Driver::shot(const std::vector<std::string>&, std::string_view rest, JsonWriter& out) {
  if (rest.empty()) throw CommandError{"usage: shot FILE"};
  const std::string file(rest);
  // Success is written only after the frame has been saved; a failed write becomes an error
  // answer.
  if (!session_.host().writeFrame(file)) throw CommandError{"cannot write \"" + file + "\""};
  ok(out);
  out.key("file").value(file);
}

}  // namespace drive
