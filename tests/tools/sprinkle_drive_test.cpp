// Runs the real sprinkle-drive program on scripts and checks its answers line by line.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

struct DriverRun {
  // Stays -1 when the program cannot be started, and is -1 too when a signal ends it.
  int status = -1;
  std::vector<std::string> lines;
};

// Feeds `script` to the driver's standard input and collects its answers and exit status.
DriverRun runDriver(const std::string& script, const std::vector<std::string>& options = {}) {
  // The process id keeps test processes that run side by side out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("drive-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path in = dir / "in.txt", out = dir / "out.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // driver opens it.
  std::ofstream(in) << script;

  // The child gets files as its standard input and output. Neither side can block on a full pipe,
  // however long the script, and the driver meets end of file after the last command.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  DriverRun run;
  if (const pid_t pid = stage::testing::spawnProgram(SPRINKLE_DRIVE_PATH, options, actions); pid != -1) {
    int status = 0;
    // The answers are read only after the driver has ended, when out.txt is complete.
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream answers(out);
  // Drops the newline but keeps any other byte, so a stray "\r" in an answer would show up in the
  // checks.
  for (std::string line; std::getline(answers, line);) run.lines.push_back(line);
  fs::remove_all(dir);
  return run;
}

struct Exchange {
  const char* command;
  const char* answer;  // a regular expression the answer line must contain
};

// One session, in order: each command's answer, finger errors and bad arguments included.
constexpr Exchange kSession[] = {
    {"scene", R"(^\{"scene": "MainScreen", "transition": false, "paused": false, "time": 0\}$)"},
    {"globals", R"("iSx": 0.8, "iSy": 1, "bgS": 1.25390)"},
    {"bogus 1", R"(^\{"error": "unknown command \\"bogus\\""\}$)"},
    {"", R"(^\{"error": )"},
    {"move 1 2", R"(^\{"error": "no finger is down"\}$)"},
    {"up 1 2", R"(^\{"error": )"},
    {"down 10 10", R"(^\{"ok": true\}$)"},
    {"down 10 10", R"(^\{"error": "a finger is already down"\}$)"},
    {"tap 10 10", R"(^\{"error": )"},
    {"up 10 10", R"(^\{"ok": true\}$)"},
    {"tap x 1", R"(^\{"error": "not a finite number)"},
    {"tap 1 inf", R"(^\{"error": )"},
    {"tap 1", R"(^\{"error": "usage)"},
    {"wait -1", R"(^\{"error": )"},
    {"wait soon", R"(^\{"error": )"},
    {"drag 1 1 2 2 0", R"(^\{"error": )"},
    {"wait 0.5", R"(^\{"time": 0.5\}$)"},
    {"tap -5000 99999", R"(^\{"ok": true\}$)"},
    {"find MainPlay.png", R"("picture": "MainPlay.png", "class": null, "x": 616.8[0-9]*, "y": 177,)"},
    {"find NoSuchPicture.png", R"(^\{"nodes": \[\]\}$)"},
    {"ads", R"(^\{"ads": \[\{"t": 0, "method": "bannerAdTop", "arg": null\}\]\}$)"},
    {"ads", R"(^\{"ads": \[\]\}$)"},
    {"sounds", R"("op": "music", "name": "MAIN SCREEN.mp3", "loop": true)"},
    {"sounds", R"(^\{"sounds": \[\]\}$)"},
    {"background", R"(^\{"ok": true\}$)"},
    {"wait 1", R"(^\{"time": 1.5\}$)"},
    {"scene", R"("scene": "MainScreen", "transition": false, "paused": true, "time": 1.5)"},
    {"foreground", R"(^\{"ok": true\}$)"},
    {"key volume", R"(^\{"ok": true\}$)"},
    {"tap 617 177", R"(^\{"ok": true\}$)"},
    {"wait 0.5", R"(^\{"time": 2\}$)"},
    {"scene", R"("scene": "LevelScreen", "transition": false, "paused": false)"},
    {"globals", R"("ViewNo": 1, "tempNext": 0, "isMainScreen": false, "isSound": true, "SetItem": \[0, 1, )"},
    {"tree",
     R"(^\{"id": [0-9]+, "picture": null, "class": null, .*"type": "Scene", "text": null, "children": \[\{"id": )"},
    {"assets", R"("loaded": \[.*"Level1.png".*\], "missing": \[\]\}$)"},
    {"shot", R"(^\{"error": "usage: shot FILE"\}$)"},
};

// Runs the commands in one session and checks each answer; the driver ends with status 0.
void expectSession(std::span<const Exchange> session) {
  std::string script;
  for (const Exchange& e : session) script += std::string(e.command) + "\n";
  // One process serves the whole session, so the finger, the clock and the logs carry over from
  // command to command.
  const DriverRun run = runDriver(script);
  EXPECT_EQ(run.status, 0);
  // The loop indexes `session` by answer, so the counts must agree first. A missing or extra
  // answer would also shift all later pairs.
  ASSERT_EQ(run.lines.size(), session.size());
  for (size_t i = 0; i < run.lines.size(); ++i) {
    // Matches anywhere in the line; patterns that mean the whole answer carry their own ^ and $.
    EXPECT_THAT(run.lines[i], ContainsRegex(session[i].answer)) << "after: " << session[i].command;
  }
}

// Order matters in this table. Refused waits and drags leave the clock alone, so it reads 0.5,
// then 1.5 after a second in the background, then 2. Reading "ads" or "sounds" empties that log,
// so the repeat gives an empty list. The tap at 617 177 hits the MainPlay.png found earlier at
// 616.8, 177 and leads to LevelScreen.
TEST(SprinkleDrive, AnswersEachCommandWithOneLine) { expectSession(kSession); }

// Only wait and drag let frames pass; in the background the clock runs on but the game stands still
// and keys are dropped. The main screen's back key goes live after 0.5 s of the game's own time.
constexpr Exchange kTimeAndBackground[] = {
    {"background", R"(^\{"ok": true\}$)"},
    {"wait 1", R"(^\{"time": 1\}$)"},
    {"key back", R"(^\{"ok": true\}$)"},
    {"foreground", R"(^\{"ok": true\}$)"},
    {"key back", R"(^\{"ok": true\}$)"},
    {"ads", R"(^\{"ads": \[\{"t": 0, "method": "bannerAdTop", "arg": null\}\]\}$)"},
    {"wait 0.5", R"(^\{"time": 1.5\}$)"},
    {"tap 1 1", R"(^\{"ok": true\}$)"},
    {"drag 10 10 20 20 3", R"(^\{"ok": true\}$)"},
    {"scene", R"("time": 1.566667\}$)"},
    {"background", R"(^\{"ok": true\}$)"},
    {"key back", R"(^\{"ok": true\}$)"},
    {"foreground", R"(^\{"ok": true\}$)"},
    {"ads", R"(^\{"ads": \[\]\}$)"},
    {"key back", R"(^\{"ok": true\}$)"},
    {"ads", R"(^\{"ads": \[\{"t": 1.566667, "method": "hideBanner", "arg": null\}, )"},
};

// The first back key is dropped in the background. The second comes when the clock says 1 but the
// game's own time is still 0, so it does nothing either, and the log holds only the opening
// banner. After 0.5 s in the foreground the key is live, and the last press logs hideBanner. The
// tap adds no time; the drag adds four sixtieths of a second, from 1.5 to 1.566667.
TEST(SprinkleDrive, LetsFramesPassOnlyInWaitAndDragAndPausesTheGameInTheBackground) {
  expectSession(kTimeAndBackground);
}

// Lines as scripts from other programs send them: CRLF ends, stray spaces, NUL bytes, bytes that are
// not UTF-8 and very long lines. Each gets exactly one answer, and every answer is valid UTF-8 JSON.
struct RawExchange {
  // A std::string keeps its length, so a NUL inside the line survives; a plain C string would end
  // there.
  std::string line;
  std::string answer;  // a regular expression the whole answer line must match
};

// The rows share one session: the clock goes from 0 to 0.8 and then, after a wait whose 100000
// leading zeros still spell 1, to 1.8.
TEST(SprinkleDrive, AnswersAnyBytesWithOneValidLine) {
  using namespace std::string_literals;
  const std::vector<RawExchange> exchanges = {
      {"scene\r", R"(^\{"scene": "MainScreen", "transition": false, "paused": false, "time": 0\}$)"},
      {" \t wait 0.8 \t\r", R"(^\{"time": 0.8\}$)"},
      // The ad log is stamped with the same time the clock reports, not with its summing noise.
      {"key back", R"(^\{"ok": true\}$)"},
      {"ads",
       R"(^\{"ads": \[\{"t": 0, "method": "bannerAdTop", "arg": null\}, \{"t": 0.8, )"
       R"("method": "hideBanner", "arg": null\}, \{"t": 0.8, "method": "showRectangleBanner", "arg": 1\}\]\}$)"},
      {"find MainPlay.png\0x"s, R"(^\{"nodes": \[\]\}$)"},
      {"\0scene"s, R"(^\{"error": "unknown command \\"\\u0000scene\\""\}$)"},
      {"fo\xffo", R"(^\{"error": "unknown command \\"fo\\ufffdo\\""\}$)"},
      {"caf\xc3\xa9", "^\\{\"error\": \"unknown command \\\\\"caf\xc3\xa9\\\\\"\"\\}$"},
      {"\xed\xa0\x80!", R"(^\{"error": "unknown command \\"(\\ufffd){3}!\\""\}$)"},
      {"\xf4\x90\x80\x80", R"(^\{"error": "unknown command \\"(\\ufffd){4}\\""\}$)"},
      {"\xc0\x80", R"(^\{"error": "unknown command \\"(\\ufffd){2}\\""\}$)"},
      {"\xe2\x9c", R"(^\{"error": "unknown command \\"(\\ufffd){2}\\""\}$)"},
      {"find Main\xffPlay.png", R"(^\{"nodes": \[\]\}$)"},
      {"tap 1 2\xff", R"(^\{"error": "not a finite number: \\"2\\ufffd\\""\}$)"},
      {"find " + std::string((1 << 20) - 5, 'A'), R"(^\{"nodes": \[\]\}$)"},
      {"wait " + std::string(100000, '0') + "1", R"(^\{"time": 1.8\}$)"},
      {std::string((1 << 20) + 1, 'z'), R"(^\{"error": "line longer than 1048576 bytes"\}$)"},
      {std::string(1 << 20, 'z'), R"(^\{"error": "unknown command \\"z+\\""\}$)"},
      {"tap 1 2 3", R"(^\{"error": "usage: tap X Y"\}$)"},
  };
  std::string script;
  for (const RawExchange& e : exchanges) script += e.line + "\n";
  const DriverRun run = runDriver(script);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), exchanges.size());
  for (size_t i = 0; i < run.lines.size(); ++i) {
    // MatchesRegex must cover the whole answer, unlike ContainsRegex above. The label is cut to 40
    // bytes because some lines are a megabyte long.
    EXPECT_THAT(run.lines[i], ::testing::MatchesRegex(exchanges[i].answer))
        << "after line " << i << ": " << exchanges[i].line.substr(0, 40);
  }
}

TEST(SprinkleDrive, WritesShotsAsWindowSizedPngs) {
  const fs::path file = fs::temp_directory_path() / ("drive-shot-" + std::to_string(getpid()) + ".png");
  // The picture is expected at 1024 by 768 although the device screen asked for is 1920 by 1080.
  const DriverRun run = runDriver("shot " + file.string() + "\n", {"--size", "1920x1080", "--seed", "7"});
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_THAT(run.lines[0], HasSubstr(R"("ok": true, "file": ")" + file.string()));
  std::ifstream png(file, std::ios::binary);
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each, so
  // width lies at 16 and height at 20. The zeros make an unreadable file fail the checks instead
  // of comparing stray memory.
  char header[24] = {};
  png.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  auto be32 = [&](int at) {
    // PNG numbers are big-endian: 00 00 04 00 is 1024. The cast to uint8_t comes first because a
    // signed char of 0x80 or more would spread its sign over the upper bits.
    return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
           (uint32_t(uint8_t(header[at + 2])) << 8) | uint32_t(uint8_t(header[at + 3]));
  };
  EXPECT_EQ(be32(16), 1024u);
  EXPECT_EQ(be32(20), 768u);
  fs::remove(file);
}

TEST(SprinkleDrive, ReportsEndedAppAndFitValue) {
  // A 5:4 screen fits vertically at 0.9375; the back key and Yes on the main screen end the app.
  const DriverRun run =
      runDriver("globals\nwait 0.6\nkey back\ntap 512 60\nwait 0.1\nscene\ntree\n", {"--size", "1280x1024"});
  ASSERT_EQ(run.lines.size(), 7u);
  EXPECT_THAT(run.lines[0], HasSubstr(R"("iSy": 0.9375)"));
  EXPECT_EQ(run.lines[5], R"({"scene": null, "ended": true})");
  EXPECT_EQ(run.lines[6], R"({"error": "no scene is running"})");
}

struct BadOption {
  std::vector<std::string> options;
};

TEST(SprinkleDrive, RefusesBadOptionsWithStatus2) {
  // A size needs two whole numbers above zero. The lone "--size" ends the command line without its
  // value.
  const BadOption cases[] = {
      {{"--size", "0x768"}},  {{"--size", "1024x"}}, {{"--size", "-5x3"}},
      {{"--size", "12.5x3"}}, {{"--size", "abc"}},   {{"--size"}},
      {{"--seed", "x"}},      {{"--colour"}},        {{"--assets", "/nonexistent/pack"}},
  };
  for (const BadOption& c : cases) {
    const DriverRun run = runDriver("scene\n", c.options);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.options);
    // The script holds a valid command, so empty output shows that the driver gave up before
    // answering it.
    EXPECT_TRUE(run.lines.empty());
  }
}

}  // namespace
