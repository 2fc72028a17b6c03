/*
 * Starts child processes straight from an argument vector with this process's environment; one
 * function waits for the exit status, the other leaves the pid for its caller to wait on.
 */
#include "tests/support/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace stage::testing {

namespace {

// The argument vector posix_spawn takes, pointing into `args`.
std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // The null entry marks the end of the vector for the spawn calls.
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

int runProgram(std::vector<std::string> args) {
  if (args.empty()) return -1;
  std::vector<char*> argv = argvOf(args);
  pid_t pid = 0;
  // The spawn call returns its error number directly, so anything but 0 means no child to wait
  // for.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

pid_t spawnProgram(const std::string& program, const std::vector<std::string>& options,
                   const posix_spawn_file_actions_t& actions) {
  // A copy of its own, because argv needs writable strings that outlive the call.
  std::vector<std::string> args{program};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv = argvOf(args);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace stage::testing
