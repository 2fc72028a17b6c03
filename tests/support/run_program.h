#pragma once

#include <string>
#include <vector>

namespace stage::testing {

// Runs a program found on PATH with its arguments (no shell) and waits for it; returns its exit status,
// or -1 when it could not be started or did not exit normally.
int runProgram(std::vector<std::string> args);

}  // namespace stage::testing
