/*
 * Hands small manifest texts to ManifestReader::parse and checks both outcomes: a faulty line
 * gives a message with the file, the line and the problem, while a good text gives entries that
 * are looked up by name. Most texts sit behind the reader's own header, so the line numbers in the
 * checks count from there. The last test reads the shipped manifest from the source tree and looks
 * up the file names that a table of number patterns spells out. No test depends on another.
 */
#include "tools/sprinkle-assets/manifest_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_paths.h"

namespace assets {
namespace {

std::string withHeader(const std::string& lines) {
  return std::string(ManifestReader::kHeader) + "\n" + lines;
}

struct BadLine {
  // Goes in last and without a newline, so the parser must also take an unended final line.
  const char* line;
  const char* complaint;  // part of the message
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadLine's namespace; a
// failing case then prints its line.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }

class ManifestReaderRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(ManifestReaderRejects, NamesTheLineAndTheProblem) {
  // Header, comment, bad line: the comment is skipped but still counted, hence "m.tsv:3" below.
  ManifestReadResult read =
      ManifestReader::parse(withHeader(std::string("# a comment\n") + GetParam().line), "m.tsv");
  EXPECT_FALSE(read.manifest);
  // Exactly one message: a bad line must not set off follow-on complaints. The assertion also
  // guards errors[0].
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_NE(read.errors[0].find("m.tsv:3: "), std::string::npos) << read.errors[0];
  EXPECT_NE(read.errors[0].find(GetParam().complaint), std::string::npos) << read.errors[0];
}

// The columns are name, folder, kind, width, height, colour, shape and recipe, with "-" where one
// does not apply. "#FFFFF" is a digit short, while "#FFFFFG" has the right length but a digit that
// is not hexadecimal. The last two lines split into seven columns and one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ManifestReaderRejects,
    ::testing::Values(BadLine{"../up.png\tCommon\tpicture\t10\t10\t#FFFFFF\trect\t-",
                              "not a plain file name"},
                      BadLine{"a/b.png\tCommon\tpicture\t10\t10\t#FFFFFF\trect\t-", "not a plain file name"},
                      BadLine{"..\tCommon\tfont\t-\t-\t-\t-\tx", "not a plain file name"},
                      BadLine{"a.png\tLevels\tpicture\t10\t10\t#FFFFFF\trect\t-", "unknown folder"},
                      BadLine{"a.png\tCommon\timage\t10\t10\t#FFFFFF\trect\t-", "unknown kind"},
                      BadLine{"a.jpg\tCommon\tpicture\t10\t10\t#FFFFFF\trect\t-", "must end in .png"},
                      BadLine{"a.mp3\tCommon\tparticles\t-\t-\t-\t-\tburst", "must end in .plist"},
                      BadLine{"a.png\tCommon\tpicture\t0\t10\t#FFFFFF\trect\t-", "picture size"},
                      BadLine{"a.png\tCommon\tpicture\t10\t5000\t#FFFFFF\trect\t-", "picture size"},
                      BadLine{"a.png\tCommon\tpicture\t10x\t10\t#FFFFFF\trect\t-", "picture size"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\t#FFFFF\trect\t-", "colour"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\tpink\trect\t-", "colour"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\t#FFFFFG\trect\t-", "colour"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\t#FFFFFF\theart\t-", "unknown shape"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\t#FFFFFF\trect\tburst", "takes no recipe"},
                      BadLine{"a.mp3\tCommon\tsound\t10\t10\t-\t-\ttone 440 1", "only pictures have a size"},
                      BadLine{"a.mp3\tCommon\tsound\t-\t-\t-\t-\t-", "needs a recipe"},
                      BadLine{"a.png\tCommon\tpicture\t10\t10\t#FFFFFF\trect", "8 tab-separated columns"},
                      BadLine{"a.png Common picture 10 10 #FFFFFF rect -", "8 tab-separated columns"}));

TEST(ManifestReader, RejectsATwiceListedNameAndAMissingHeader) {
  ManifestReadResult twice =
      ManifestReader::parse(withHeader("a.png\tCommon\tpicture\t1\t1\t#000000\trect\t-\na."
                                       "png\tFaceSpa\tpicture\t1\t1\t#000000\trect\t-\n"),
                            "m.tsv");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_NE(twice.errors[0].find("m.tsv:3: \"a.png\" is listed twice"), std::string::npos) << twice.errors[0];

  ManifestReadResult headless =
      ManifestReader::parse("a.png\tCommon\tpicture\t1\t1\t#000000\trect\t-\n", "m.tsv");
  EXPECT_FALSE(headless.manifest);
  EXPECT_FALSE(ManifestReader::parse("# only comments\n\n", "m.tsv").manifest);
}

TEST(ManifestReader, ReadsEachColumnAndFindsByName) {
  ManifestReadResult read =
      ManifestReader::parse(withHeader("b.png\tFaceSpa\tpicture\t30\t20\t#10203080\tpair\t-\r\n\n"
                                       "Tap Button New.mp3\tCommon\tsound\t-\t-\t-\t-\ttone 880 0.08\n"),
                            "m.tsv");
  ASSERT_TRUE(read.manifest) << (read.errors.empty() ? "" : read.errors[0]);
  const AssetEntry* picture = read.manifest->find("b.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->relativePath(), "FaceSpa/b.png");
  EXPECT_EQ(picture->kind, AssetKind::Picture);
  EXPECT_EQ(picture->width, 30);
  EXPECT_EQ(picture->height, 20);
  // Eight digits carry alpha in the last pair; the six-digit form is used elsewhere in these
  // tests.
  EXPECT_EQ(picture->colour, (stage::Color4B{0x10, 0x20, 0x30, 0x80}));
  EXPECT_EQ(picture->shape, Shape::Pair);
  const AssetEntry* sound = read.manifest->find("Tap Button New.mp3");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->recipe, "tone 880 0.08");
  EXPECT_EQ(sound->line, 4);
  // Lookup needs the whole name, extension included.
  EXPECT_FALSE(read.manifest->contains("b"));
}

// The pictures and sounds the game forms from "%d" patterns or names as ranges, with the numbers it uses.
struct NumberedName {
  const char* pattern;
  int firstFrom, firstTo;
  // With 0, 0 the inner loop of the test still runs once, and only the first number is printed.
  int secondFrom, secondTo;  // 0, 0 for a single number
};

// Both ends of a range count, and the numbers join without a separator: the first row runs from
// MVthumb11.png to MVthumb610.png, 60 names.
constexpr NumberedName kNumberedNames[] = {
    {"MVthumb%d%d.png", 1, 6, 1, 10},    {"MV%d%d.png", 1, 6, 1, 10},
    {"DVthumb%d%d.png", 1, 6, 1, 10},    {"DV%d%d.png", 1, 6, 1, 10},
    {"CandyThumb%d%d.png", 1, 5, 1, 5},  {"Candy%d%d.png", 1, 5, 1, 5},
    {"VanThumb%d%d.png", 1, 3, 1, 5},    {"Van%d%d.png", 1, 3, 1, 5},
    {"MVAnimation1%d.png", 1, 17, 0, 0}, {"MVAnimation4%d.png", 1, 27, 0, 0},
    {"CandyUp3%d.png", 1, 5, 0, 0},      {"Sparkle %d.mp3", 1, 4, 0, 0},
    {"CMcolo%d.png", 1, 5, 0, 0},        {"CMcolorBottle%d.png", 1, 5, 0, 0},
    {"CMwaterJugAni%d.png", 1, 6, 0, 0}, {"CMpanAni%d.png", 1, 3, 0, 0},
    {"CSchar%d.png", 1, 3, 0, 0},        {"CSthinking%d.png", 1, 4, 0, 0},
    {"Level%d.png", 1, 8, 0, 0},         {"FStool%d.png", 1, 5, 0, 0},
    {"TChammerFix%d.png", 1, 7, 0, 0},   {"TCtool%d.png", 1, 3, 0, 0},
    {"FSeyeBro%d%d.png", 1, 2, 1, 6},    {"CScandy%d.png", 1, 4, 0, 0},
    {"CSbowl%d.png", 1, 4, 0, 0},        {"MVBtn%d.png", 1, 6, 0, 0},
    {"DVbtn%d.png", 1, 6, 0, 0},         {"CandyBtn%d.png", 1, 5, 0, 0},
    {"VanBtn%d.png", 1, 3, 0, 0},
};

TEST(ShippedManifest, ReadsCleanlyAndListsEveryNumberedName) {
  ManifestReadResult read = ManifestReader::readFile(stage::testing::sourceDir() + "/assets/manifest.tsv");
  // Reports every message before the assertion below can end the test.
  for (const std::string& error : read.errors) ADD_FAILURE() << error;
  ASSERT_TRUE(read.manifest);
  for (const NumberedName& n : kNumberedNames) {
    for (int a = n.firstFrom; a <= n.firstTo; ++a) {
      for (int b = n.secondFrom; b <= n.secondTo; ++b) {
        char name[64];
        if (n.secondTo == 0)
          std::snprintf(name, sizeof name, n.pattern, a);
        else
          std::snprintf(name, sizeof name, n.pattern, a, b);
        EXPECT_TRUE(read.manifest->contains(name)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace assets
