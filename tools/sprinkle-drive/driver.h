#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/headless_game_session.h"
#include "tools/sprinkle-drive/json_writer.h"

namespace drive {

// Answers the automation protocol's commands, one line of JSON for each, on a headless game session.
class Driver {
 public:
  explicit Driver(tools::HeadlessGameSession& session);

  // Runs one command line and returns its answer (one line of JSON, no newline).
  std::string handle(std::string_view line);

 private:
  struct Command {
    const char* name;
    // Takes the words after the name and the rest of the line after the name.
    void (Driver::*run)(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  };
  static const Command kCommands[];

  void wait(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void down(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void move(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void up(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void tap(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void drag(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void key(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void background(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void foreground(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void scene(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void find(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void tree(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void sounds(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void ads(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void globals(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void assets(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);
  void shot(const std::vector<std::string>& args, std::string_view rest, JsonWriter& out);

  // Moves the finger with the finger rules; `what` is down, move or up.
  void finger(std::string_view what, const std::vector<std::string>& args, JsonWriter& out);
  // Copies new audio calls into the driver's own log and looks their files up, so that `assets`
  // lists sounds as well as pictures.
  void absorbAudio();
  stage::Node* runningLayer() const;

  tools::HeadlessGameSession& session_;
  bool fingerDown_ = false;
  std::vector<stage::AudioCall> audioLog_;
};

// A protocol error: the command's answer becomes {"error": message}.
struct CommandError {
  std::string message;
};

}  // namespace drive
