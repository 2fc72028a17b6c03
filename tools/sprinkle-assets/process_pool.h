#pragma once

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
  // At most `parallel` (at least 1) children run at once.
  explicit ProcessPool(int parallel);

  // Runs every job to its end; returns the labels of the jobs that failed (each also reported on stderr).
  std::vector<std::string> run(const std::vector<Job>& jobs);

 private:
  int parallel_;
};

}  // namespace assets
