#include "tests/support/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace stage::testing {

int runProgram(std::vector<std::string> args) {
  if (args.empty()) return -1;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace stage::testing
