/*
 * Runs chains of commands as child processes from one thread, by polling. run() fills the free
 * places with first steps, then looks for one child that has ended, overrun its limit or can no
 * longer be waited for, and either starts that job's next step or records its label. The map from
 * pid to job, step and deadline tells what is under way, and its size is what bounds the number of
 * children.
 */
#include "tools/sprinkle-assets/process_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace assets {
namespace {

// Starts a command with stdin from /dev/null; returns its pid, or -1 with a message.
pid_t spawn(const Command& command) {
  // The pointers borrow the strings of `command`, which outlive the call; the array must end with
  // a null.
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "sprinkle-assets: cannot start %s: %s\n", argv[0], std::strerror(error));
    return -1;
  }
  return pid;
}

}  // namespace

ProcessPool::ProcessPool(int parallel, std::chrono::milliseconds stepLimit)
    : parallel_(std::max(1, parallel)), stepLimit_(stepLimit) {}

std::vector<std::string> ProcessPool::run(const std::vector<Job>& jobs) {
  using Clock = std::chrono::steady_clock;
  struct Running {
    size_t job;
    size_t step;
    Clock::time_point deadline;
  };
  std::map<pid_t, Running> running;
  std::vector<std::string> failed;
  size_t nextJob = 0;

  // Starts step `step` of job `job`, or records the job's failure when it cannot start.
  auto start = [&](size_t job, size_t step) {
    // Past its last step a job is done and frees its place; a job without steps succeeds at once.
    if (step == jobs[job].steps.size()) return;
    pid_t pid = spawn(jobs[job].steps[step]);
    if (pid < 0) {
      failed.push_back(jobs[job].label);
      return;
    }
    // The limit starts afresh with each step, so it bounds a step and not the whole job.
    running[pid] = {job, step, Clock::now() + stepLimit_};
  };

  while (true) {
    while (static_cast<int>(running.size()) < parallel_ && nextJob < jobs.size()) start(nextJob++, 0);
    // A failed start takes no place, so the loop above moves on to the next job, and an empty map
    // here means that no jobs remain.
    if (running.empty()) break;
    // Only our own children are waited for, and none longer than its limit.
    int status = 0;
    pid_t pid = 0;
    bool timedOut = false, lost = false;
    for (const auto& [child, info] : running) {
      // The exit is asked for before the deadline is checked, so a child that has already ended is
      // judged by its status even when noticed late.
      pid_t reaped = waitpid(child, &status, WNOHANG);
      if (reaped < 0 && errno == EINTR) reaped = 0;
      lost = reaped < 0;
      if (reaped == 0 && Clock::now() >= info.deadline) {
        kill(child, SIGKILL);
        // SIGKILL cannot be caught, so a blocking wait will do; it also collects the child, which
        // would otherwise stay a zombie.
        reaped = waitpid(child, &status, 0);
        timedOut = true;
      }
      if (reaped != 0) {
        pid = child;
        break;
      }
    }
    if (pid == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    Running done = running.at(pid);
    // Erased only after the search, since erasing inside that loop would invalidate its iterator.
    running.erase(pid);
    const Job& job = jobs[done.job];
    if (timedOut) {
      std::fprintf(stderr, "sprinkle-assets: %s took longer than %lld ms for %s and was stopped\n",
                   job.steps[done.step][0].c_str(), static_cast<long long>(stepLimit_.count()),
                   job.label.c_str());
      failed.push_back(job.label);
    } else if (lost) {
      std::fprintf(stderr, "sprinkle-assets: lost %s for %s: %s\n", job.steps[done.step][0].c_str(),
                   job.label.c_str(), std::strerror(errno));
      failed.push_back(job.label);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // The next step takes the place just freed, ahead of jobs that have not begun.
      start(done.job, done.step + 1);
    } else {
      std::fprintf(stderr, "sprinkle-assets: %s failed for %s (%s %d)\n", job.steps[done.step][0].c_str(),
                   job.label.c_str(), WIFEXITED(status) ? "exit status" : "signal",
                   WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
      failed.push_back(job.label);
    }
  }
  return failed;
}

}  // namespace assets
