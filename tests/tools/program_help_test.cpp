// The game's programs explain their options when asked, and the help is all they do then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Output {
  int status = -1;
  std::string text;
};

// Runs `command` through the shell and collects its standard output.
Output run(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct HelpCase {
  const char* program;
  std::vector<std::string> explains;  // each option with its value, and words of what it does
  std::vector<std::string> absent;    // options of the other program
};

const HelpCase kHelpCases[] = {
    {SPRINKLE_DRIVE_PATH,
     {"usage: sprinkle-drive [--assets DIR] [--size WxH] [--seed N] [--help]", "--assets DIR", "asset pack",
      "--size WxH", "device screen", "--seed N", "repeats", "--help", "find PICTURE"},
     {"--fullscreen"}},
    {SPRINKLE_PATH,
     {"usage: sprinkle [--assets DIR] [--size WxH] [--fullscreen] [--help]", "--assets DIR", "--size WxH",
      "--fullscreen", "resizable window", "back key"},
     {"--seed"}},
};

TEST(ProgramHelp, SaysWhatEachOptionDoesAndExitsWithoutStarting) {
  for (const HelpCase& c : kHelpCases) {
    for (const char* flag : {" --help", " -h", " --size 800x600 --help"}) {
      // Were the game to start, the driver would wait for commands on its standard input.
      const Output out = run(std::string(c.program) + flag + " </dev/null 2>/dev/null");
      EXPECT_EQ(out.status, 0) << c.program << flag;
      for (const std::string& words : c.explains)
        EXPECT_THAT(out.text, HasSubstr(words)) << c.program << flag;
      for (const std::string& words : c.absent)
        EXPECT_THAT(out.text, Not(HasSubstr(words))) << c.program << flag;
    }
  }
}

TEST(ProgramHelp, ABadOptionNamesItselfAndTheUsageWithStatus2) {
  const Output out = run(std::string(SPRINKLE_DRIVE_PATH) + " --colour 2>&1 </dev/null");
  EXPECT_EQ(out.status, 2);
  EXPECT_THAT(out.text, HasSubstr("unknown option \"--colour\""));
  EXPECT_THAT(out.text, HasSubstr("usage: sprinkle-drive [--assets DIR]"));
}

}  // namespace
