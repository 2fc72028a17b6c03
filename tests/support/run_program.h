#pragma once

#include <spawn.h>

#include <string>
#include <vector>

namespace stage::testing {

// Runs a program found on PATH with its arguments (no shell) and waits for it; returns its exit status,
// or -1 when it could not be started or did not exit normally.
int runProgram(std::vector<std::string> args);

// Starts `program` (a path; no PATH search, no shell) with `options` after it and its standard streams
// as `actions` arrange them, without waiting; the child's pid, or -1 when it could not be started.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& options,
                   const posix_spawn_file_actions_t& actions);

}  // namespace stage::testing
