#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace assets {

// One program run: argv[0] is looked up on PATH; no shell is involved, so arguments are taken literally.
using Command = std::vector<std::string>;

// A chain of commands run one after the other; the chain stops at the first that fails.
struct Job {
  std::string label;  // names the job in messages
  std::vector<Command> steps;
};

// Runs jobs as child processes, a bounded number at a time, and waits for all of them.
class ProcessPool {
 public:
  // Longest a step may run before it is killed and its job fails; no encoder or speaker needs near it.
  static constexpr std::chrono::seconds kStepLimit{120};

  // At most `parallel` (at least 1) children run at once, each for at most `stepLimit`.
  explicit ProcessPool(int parallel, std::chrono::milliseconds stepLimit = kStepLimit);

  // Runs every job to its end; returns the labels of the jobs that failed (each also reported on stderr).
  std::vector<std::string> run(const std::vector<Job>& jobs);

 private:
  int parallel_;
  std::chrono::milliseconds stepLimit_;
};

}  // namespace assets
