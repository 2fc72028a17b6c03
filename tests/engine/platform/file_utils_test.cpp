/*
 * Runs FileUtils and readFileAtMost against real files written under the test temp directory. The
 * FileSearch fixture builds two roots with the folders Common and Extra, and most of its files
 * contain the place they lie in, so a test learns from the content which copy the search picked.
 * The other two tests make their own directory and remove it at the end. Directory names carry the
 * process id, so test programs running side by side do not share files.
 */
#include "engine/platform/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace stage {
namespace {

namespace fs = std::filesystem;

// Two asset roots, each with two search folders, holding files that tell where they were found.
class FileSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::path(::testing::TempDir()) / ("file_search_" + std::to_string(::getpid()));
    // A run that was cut short may have left files under the same process id, and they would
    // change what the search finds.
    fs::remove_all(base_);
    put("first/Common/shared.png", "first/Common");
    put("first/Extra/only_extra.png", "first/Extra");
    put("second/Common/late.png", "second/Common");
    put("second/Common/shared.png", "second/Common");
    put("first/Common/sub/nested.png", "nested");
    put("first/root.png", "root");
    files_.setRoots({(base_ / "first").string(), (base_ / "second").string()});
    // Two calls instead of one list of two: a later call has to append to the folders, not replace
    // them.
    files_.addSearchFolders({"Common"});
    files_.addSearchFolders({"Extra"});
  }
  void TearDown() override { fs::remove_all(base_); }

  void put(const std::string& relative, const std::string& content) {
    // An ofstream does not create folders; without this it would fail to open and silently write
    // nothing.
    fs::create_directories((base_ / relative).parent_path());
    std::ofstream(base_ / relative) << content;
  }
  std::string found(const std::string& name) {
    const auto bytes = files_.readAsset(name, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
  }

  fs::path base_;
  FileUtils files_;
};

TEST_F(FileSearch, TriesEachRootWithEveryFolderInOrder) {
  struct Case {
    const char* name;
    const char* from;
  };
  constexpr Case kCases[] = {
      {"shared.png", "first/Common"},     // first root, first folder wins over the second root
      {"only_extra.png", "first/Extra"},  // later folder of the first root beats the second root
      {"late.png", "second/Common"},      // falls through to the second root
      {"sub/nested.png", "nested"},       // relative paths inside a folder are fine
      {"missing.png", "<none>"},
      {"Common", "<none>"},    // folders are not files
      {"root.png", "<none>"},  // the root itself is not searched unless "" is a folder
  };
  for (const Case& c : kCases) EXPECT_EQ(found(c.name), c.from) << c.name;
  files_.addSearchFolders({""});
  EXPECT_EQ(found("root.png"), "root");
  EXPECT_EQ(files_.searchFolders(), (std::vector<std::string>{"Common", "Extra", ""}));
}

TEST_F(FileSearch, RefusesNamesThatLeaveTheAssetFolders) {
  // Files really lie where some of the names lead, so a refusal is not just a missing file: from
  // first/Common, "../secret.txt" is this one and "../../outside.png" the next.
  // "sub/../shared.png" would even end inside the folder and is refused all the same.
  put("first/secret.txt", "secret");
  put("outside.png", "outside");
  for (const char* name : {"", "/etc/passwd", "../outside.png", "../../outside.png", "..",
                           "sub/../shared.png", "../Common/shared.png", "../secret.txt"}) {
    EXPECT_FALSE(files_.fullPathFor(name).has_value()) << '"' << name << '"';
    EXPECT_FALSE(files_.readAsset(name, 1 << 20).has_value()) << '"' << name << '"';
  }
  const std::string absolute = (base_ / "first/Common/shared.png").string();
  EXPECT_FALSE(files_.fullPathFor(absolute).has_value());
}

TEST(FileSearchWithoutFolders, LooksInTheRootsThemselves) {
  const fs::path base = fs::path(::testing::TempDir()) / ("file_search_bare_" + std::to_string(::getpid()));
  fs::create_directories(base);
  std::ofstream(base / "a.png") << "a";
  FileUtils files;
  files.setRoots({base.string()});
  // Stops the test here when nothing is found, since the next line dereferences the result.
  ASSERT_TRUE(files.fullPathFor("a.png").has_value());
  EXPECT_EQ(fs::path(*files.fullPathFor("a.png")), base / "a.png");
  fs::remove_all(base);
}

TEST(ReadFileAtMost, ReadsSmallRegularFilesAndNamesWhyNotOthers) {
  const fs::path base = fs::path(::testing::TempDir()) / ("read_at_most_" + std::to_string(::getpid()));
  fs::create_directories(base);
  std::ofstream(base / "small.png") << "1234";
  std::ofstream(base / "large.png") << std::string(3 << 20, 'x');
  // Reading a FIFO without a writer could block and /dev/zero has no end, so these two must be
  // turned down by their type, not by their content.
  mkfifo((base / "fifo.png").c_str(), 0644);
  fs::create_symlink("/dev/zero", base / "zero.png");
  struct Case {
    const char* name;
    const char* problem;  // "" when the file reads
  };
  constexpr Case kCases[] = {
      {"small.png", ""},
      {"large.png", "is 3 MB, more than the 2 MB such a file may be"},
      {"fifo.png", "is not a regular file"},
      {"zero.png", "is not a regular file"},
      {"absent.png", "is not a regular file"},
      {"", "is not a regular file"},  // the folder itself
  };
  for (const Case& c : kCases) {
    std::string problem;
    const auto bytes = readFileAtMost((base / c.name).string(), 2 << 20, &problem);
    EXPECT_EQ(bytes.has_value(), *c.problem == 0) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
  // The limit is inclusive, four bytes pass a limit of 4, and the problem text may be left out.
  EXPECT_EQ(readFileAtMost((base / "small.png").string(), 4), (std::vector<uint8_t>{'1', '2', '3', '4'}));
  fs::remove_all(base);
}

}  // namespace
}  // namespace stage
