/*
 * Plays the game in a separate driver process through two pipes. Screen calls become command
 * lines, and ask() waits for the one JSON line that answers each, so commands and answers stay in
 * step. Once the driver has failed to start, given an unreadable answer or been finished, gone_
 * makes later commands return null values without touching the pipes. The driver's stderr goes to
 * a temporary file, which takeWarnings() reads and the destructor removes.
 */
#include "tests/support/play/driver_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_program.h"

namespace game::testing {
namespace {

using stage::testing::JsonValue;

// Nine significant digits are enough to bring back a float exactly; a double is rounded, so 1/60
// is sent as 0.0166666667.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::vector<std::string> texts(const JsonValue& array) {
  std::vector<std::string> out;
  for (const JsonValue& item : array.items()) out.push_back(item.text());
  return out;
}

SeenNode seenNode(const JsonValue& node) {
  const auto& box = node["box"].items();
  const auto& scale = node["scale"].items();
  return {.id = int64_t(node["id"].number()),
          .picture = node["picture"].text(),
          .at = {float(node["x"].number()), float(node["y"].number())},
          .box = {{float(box.at(0).number()), float(box.at(1).number())},
                  {float(box.at(2).number()), float(box.at(3).number())}},
          .opacity = int(node["opacity"].number()),
          .visible = node["visible"].boolean(),
          .clipped = node["clipped"].boolean(),
          .scale = {float(scale.at(0).number()), float(scale.at(1).number())},
          .z = int(node["z"].number()),
          .actions = int(node["actions"].number())};
}

}  // namespace

DriverGame::DriverGame(const std::string& program, const std::vector<std::string>& options) {
  // A driver that has died must fail the test, not kill it on the next write.
  std::signal(SIGPIPE, SIG_IGN);
  // The process id keeps apart test programs running at once, and the counter the games within
  // one.
  static int runs = 0;
  stderrFile_ = (std::filesystem::temp_directory_path() /
                 ("driver-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt"))
                    .string();
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    ADD_FAILURE() << "no pipes for the driver";
    gone_ = true;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // These run in the driver after the two dup2 actions. If it kept its own copy of in[1], it would
  // not see its input end when finish() closes commands_.
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  pid_ = stage::testing::spawnProgram(program, options, actions);
  posix_spawn_file_actions_destroy(&actions);
  // With the driver's ends closed here, reading answers_ meets end of file once the driver has
  // gone, instead of blocking.
  close(in[0]);
  close(out[1]);
  commands_ = fdopen(in[1], "w");
  answers_ = fdopen(out[0], "r");
  if (pid_ == -1) {
    ADD_FAILURE() << "cannot start " << program;
    gone_ = true;
  }
}

DriverGame::~DriverGame() {
  finish();
  if (answers_) std::fclose(answers_);
  std::filesystem::remove(stderrFile_);
}

// A second call, such as the destructor's after a test's own, skips both steps and returns the
// stored status.
int DriverGame::finish() {
  if (commands_) {
    // The input must be closed before the wait, since its end is what tells the driver to stop.
    std::fclose(commands_);
    commands_ = nullptr;
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
  }
  gone_ = true;
  return status_;
}

JsonValue DriverGame::ask(const std::string& command) {
  if (gone_) return {};
  std::fputs((command + "\n").c_str(), commands_);
  // Without the flush the command could stay in the stdio buffer while the read below waits for
  // its answer.
  std::fflush(commands_);
  std::string line;
  // An int keeps EOF apart from a byte of value 255.
  for (int c; (c = std::fgetc(answers_)) != EOF && c != '\n';) line += char(c);
  const auto answer = JsonValue::parse(line);
  if (!answer) {
    ADD_FAILURE() << "the driver gave no answer to \"" << command << "\": " << line;
    gone_ = true;
    return {};
  }
  // A refusal leaves gone_ unset, so the next command is still sent.
  if (answer->has("error")) {
    ADD_FAILURE() << "the driver refused \"" << command << "\": " << (*answer)["error"].text();
    return {};
  }
  return *answer;
}

std::string DriverGame::scene() { return ask("scene")["scene"].text(); }

std::vector<SeenNode> DriverGame::find(std::string_view picture) {
  std::vector<SeenNode> seen;
  const JsonValue answer = ask("find " + std::string(picture));
  for (const JsonValue& node : answer["nodes"].items()) seen.push_back(seenNode(node));
  return seen;
}

void DriverGame::finger(const char* what, stage::Vec2 p) {
  ask(std::string(what) + " " + number(p.x) + " " + number(p.y));
}

void DriverGame::wait(double seconds) {
  const JsonValue answer = ask("wait " + number(seconds));
  // time() returns this stored value without asking the driver, so it changes only here; a refused
  // wait leaves it as it was.
  if (answer.has("time")) time_ = answer["time"].number();
}

std::vector<std::string> DriverGame::takeAds() {
  std::vector<std::string> calls;
  const JsonValue answer = ask("ads");
  for (const JsonValue& call : answer["ads"].items()) {
    const JsonValue& arg = call["arg"];
    calls.push_back(arg.isNull() ? call["method"].text()
                                 : call["method"].text() + " " + std::to_string(int64_t(arg.number())));
  }
  return calls;
}

AssetReport DriverGame::assets() {
  const JsonValue answer = ask("assets");
  return {.loaded = texts(answer["loaded"]), .missing = texts(answer["missing"])};
}

std::string DriverGame::takeWarnings() {
  // Reads the file from its start, so each call returns what the driver has written there so far.
  std::ifstream file(stderrFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace game::testing
