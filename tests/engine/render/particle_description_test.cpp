/*
 * Builds particle property lists in memory, parses them and checks the resulting description field
 * by field, along with the warnings printed on the way. Most tests go through `parse`, which names
 * its input "test.plist", and wrap it in `warningsOf` when the number of warnings matters. The
 * last test writes real files and goes through `load` instead. Numbers out of range and bad
 * embedded pictures leave the description valid with one warning, while an unreadable file makes
 * it invalid. Two fixtures supply what plain text cannot: a comma-decimal process locale and the
 * bytes of an encoded PNG.
 */
#include "engine/render/particle_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/particle_plist.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_assets.h"
#include "tests/support/text_lines.h"

namespace stage {
namespace {

using testing::ParticlePlist;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The fixed name matters: tests below search the warnings for it to prove that a message says
// which file it is about.
ParticleDescription parse(const ParticlePlist& plist) {
  return ParticleDescription::parse(bytesOf(plist.xml()), "test.plist");
}

// Warning lines printed on stderr while `body` runs.
template <class Body>
std::vector<std::string> warningsOf(Body body) {
  ::testing::internal::CaptureStderr();
  // Capturing has to start before the body runs and ends when the text is fetched. GoogleTest
  // allows one stderr capture at a time, so a body must not call `warningsOf` or capture stderr
  // itself. Results leave the body through variables it captures by reference.
  body();
  return testing::linesOf(::testing::internal::GetCapturedStderr());
}

TEST(ParticleDescription, ReadsEveryKeyItsEmitterUses) {
  ParticlePlist plist;
  plist.real("duration", 0.75).integer("maxParticles", 120).real("particleLifespan", 1.5);
  plist.real("particleLifespanVariance", 0.25).real("angle", 45).real("angleVariance", 10);
  plist.real("speed", 80).real("speedVariance", 5).real("gravityx", -3).real("gravityy", -200);
  plist.real("radialAcceleration", 7).real("radialAccelVariance", 1).real("tangentialAcceleration", 9);
  plist.real("tangentialAccelVariance", 2).real("startParticleSize", 32).real("startParticleSizeVariance", 4);
  plist.real("finishParticleSize", 12).real("finishParticleSizeVariance", 3).real("rotationStart", 15);
  plist.real("rotationStartVariance", 5).real("rotationEnd", 360).real("rotationEndVariance", 30);
  plist.real("startColorRed", 0.5).real("startColorVarianceGreen", 0.25).real("finishColorAlpha", 0);
  plist.real("finishColorVarianceBlue", 0.125)
      .real("sourcePositionVariancex", 20)
      .real("sourcePositionVariancey", 6);
  const ParticleDescription d = parse(plist);

  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.mode, ParticleDescription::Mode::Gravity);
  EXPECT_EQ(d.maxParticles, 120);
  EXPECT_FLOAT_EQ(d.duration, 0.75f);
  EXPECT_FLOAT_EQ(d.lifespan, 1.5f);
  EXPECT_FLOAT_EQ(d.lifespanVariance, 0.25f);
  // The rate is derived, not read from a key of its own: 120 particles over a lifespan of 1.5
  // seconds make 80 a second.
  EXPECT_FLOAT_EQ(d.emissionRate(), 80);
  EXPECT_FLOAT_EQ(d.angle, 45);
  EXPECT_FLOAT_EQ(d.angleVariance, 10);
  EXPECT_FLOAT_EQ(d.speed, 80);
  EXPECT_FLOAT_EQ(d.speedVariance, 5);
  EXPECT_EQ(d.gravity, (Vec2{-3, -200}));
  EXPECT_FLOAT_EQ(d.radialAcceleration, 7);
  EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 1);
  EXPECT_FLOAT_EQ(d.tangentialAcceleration, 9);
  EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 2);
  EXPECT_FLOAT_EQ(d.startSize, 32);
  EXPECT_FLOAT_EQ(d.startSizeVariance, 4);
  EXPECT_FLOAT_EQ(d.finishSize, 12);
  EXPECT_FLOAT_EQ(d.finishSizeVariance, 3);
  EXPECT_FLOAT_EQ(d.rotationStart, 15);
  EXPECT_FLOAT_EQ(d.rotationStartVariance, 5);
  EXPECT_FLOAT_EQ(d.rotationEnd, 360);
  EXPECT_FLOAT_EQ(d.rotationEndVariance, 30);
  EXPECT_FLOAT_EQ(d.startColor.r, 0.5f);
  // Green is not set above, only red is, so this checks the value a channel has when the test
  // leaves it alone. The texture name at the end is likewise not set by this test.
  EXPECT_FLOAT_EQ(d.startColor.g, 1);
  EXPECT_FLOAT_EQ(d.startColorVariance.g, 0.25f);
  EXPECT_FLOAT_EQ(d.finishColor.a, 0);
  EXPECT_FLOAT_EQ(d.finishColorVariance.b, 0.125f);
  EXPECT_EQ(d.sourcePositionVariance, (Vec2{20, 6}));
  EXPECT_EQ(d.textureFileName, "particle.png");
}

TEST(ParticleDescription, ReadsRadiusMode) {
  ParticlePlist plist;
  // Type 1 is what switches the mode; the test above leaves this key alone and gets gravity mode.
  plist.integer("emitterType", 1).real("maxRadius", 100).real("maxRadiusVariance", 10).real("minRadius", 5);
  plist.real("minRadiusVariance", 1).real("rotatePerSecond", 90).real("rotatePerSecondVariance", 15);
  const ParticleDescription d = parse(plist);
  EXPECT_EQ(d.mode, ParticleDescription::Mode::Radius);
  EXPECT_FLOAT_EQ(d.maxRadius, 100);
  EXPECT_FLOAT_EQ(d.maxRadiusVariance, 10);
  EXPECT_FLOAT_EQ(d.minRadius, 5);
  EXPECT_FLOAT_EQ(d.minRadiusVariance, 1);
  EXPECT_FLOAT_EQ(d.rotatePerSecond, 90);
  EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 15);
}

TEST(ParticleDescription, ReadsNumbersWhateverTheirElement) {
  struct Case {
    const char* element;
    float value;
  };
  const Case kCases[] = {
      {"<real>12.5</real>", 12.5f},
      {"<real>-0.25</real>", -0.25f},
      {"<real>1e2</real>", 100},
      {"<integer>7</integer>", 7},
      {"<integer>-1</integer>", -1},
      {"<integer/>", 0},
      {"<real/>", 0},
      {"<string>3.5</string>", 3.5f},
      {"<true/>", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.element);
    ParticlePlist plist;
    // Both keys are taken out first so that the elements inserted below are their only
    // occurrences. Otherwise the result would depend on which duplicate the parser prefers.
    plist.remove("duration").remove("maxParticles");
    std::string xml = plist.xml();
    const std::string extra = std::string("\t<key>duration</key>\n\t") + c.element +
                              "\n\t<key>maxParticles</key>\n\t" + c.element + "\n";
    // The raw XML goes in just before the first closing dict tag, because the element under test
    // may be one the builder's typed calls would not write, such as an empty `<real/>`. The same
    // element feeds a float field and an integer field.
    xml.insert(xml.find("</dict>"), extra);
    const ParticleDescription d = ParticleDescription::parse(bytesOf(xml), "numbers.plist");
    ASSERT_TRUE(d.valid);
    EXPECT_FLOAT_EQ(d.duration, c.value);
    // The integer field drops the fraction and is held at zero from below: 12.5 gives 12, -0.25
    // gives 0 and -1 gives 0, while the duration keeps -1 as it is.
    EXPECT_EQ(d.maxParticles, std::max(0, int(c.value)));
  }
}

TEST(ParticleDescription, BlendPairsMapToNormalOrAdditive) {
  struct Case {
    int source, destination;
    BlendMode mode;
    bool warns;
  };
  // Only the first four pairs have an exact counterpart. The others are approximated, and in these
  // rows destination 0x303 always ends as Normal and the rest as Additive, with one warning each.
  constexpr Case kCases[] = {
      {1, 0x303, BlendMode::Normal, false},       // premultiplied over
      {0x302, 0x303, BlendMode::Normal, false},   // straight-alpha over
      {0x302, 1, BlendMode::Additive, false},     // glow
      {1, 1, BlendMode::Additive, false},         // pure add
      {0x305, 1, BlendMode::Additive, true},      // keeps the destination: nearer to additive
      {0x302, 0x301, BlendMode::Additive, true},  // screen-like
      {0x306, 0x303, BlendMode::Normal, true},    // multiplies, then covers
      {0, 0x303, BlendMode::Normal, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.source << ", " << c.destination);
    ParticleDescription d;
    const auto warnings = warningsOf([&] {
      d = parse(ParticlePlist()
                    .integer("blendFuncSource", c.source)
                    .integer("blendFuncDestination", c.destination));
    });
    EXPECT_EQ(d.blend, c.mode);
    // The factors are kept as they were read even when the mode is only the nearest match.
    EXPECT_EQ(d.blendSource, uint32_t(c.source));
    EXPECT_EQ(d.blendDestination, uint32_t(c.destination));
    EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
  }
}

TEST(ParticleDescription, NumbersBeyondAnEffectAreHeldAtTheLimitWithOneWarningNamingThem) {
  struct Case {
    ParticlePlist plist;
    const char* key;
    // A plain function pointer suffices because the readers below capture nothing. Integer fields
    // are converted to float so that one table can hold every case; limits such as 2000 are exact
    // in a float.
    float (*read)(const ParticleDescription&);
    float expected;
  };
  const auto count = [](const ParticleDescription& d) { return float(d.maxParticles); };
  const auto startSize = [](const ParticleDescription& d) { return d.startSize; };
  const auto speed = [](const ParticleDescription& d) { return d.speed; };
  const auto source = [](const ParticleDescription& d) { return float(d.blendSource); };
  // 1e30 does not fit an int, so the limit has to apply before any conversion, whereas 2147483647
  // fits and is merely too large. The text rows bring in nan, which ordinary comparisons let
  // through, and an infinity. In the last row the source is held at 0 beside destination 1, and
  // that pair must not add a second warning of its own.
  const Case cases[] = {
      {ParticlePlist().real("maxParticles", 1e30), "maxParticles", count, 2000},
      {ParticlePlist().integer("maxParticles", 2147483647), "maxParticles", count, 2000},
      {ParticlePlist().integer("maxParticles", -5), "maxParticles", count, 0},
      {ParticlePlist().string("maxParticles", "nan"), "maxParticles", count, 0},
      {ParticlePlist().real("startParticleSize", 1e30), "startParticleSize", startSize, 1024},
      {ParticlePlist().string("speed", "-inf"), "speed", speed, -1e6f},
      {ParticlePlist().integer("blendFuncSource", -1).integer("blendFuncDestination", 1), "blendFuncSource",
       source, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ParticleDescription d;
    const auto warnings = warningsOf([&] { d = parse(c.plist); });
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(c.read(d), c.expected);
    // This must be an ASSERT, since the lines after it index the first warning and would read past
    // an empty vector.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"test.plist\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
  }
}

// A locale whose decimal separator is a comma, built into a scratch folder: with it, atof("2.5") is 2.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(assets_.dir() + "/comma.def") << kDefinition;
    // The stream above is a temporary, closed at the end of its statement, so localedef reads a
    // complete file.
    testing::runProgram({"localedef", "-c", "-i", assets_.dir() + "/comma.def", "-f", "UTF-8",
                         assets_.dir() + "/comma.UTF-8"});
    // LOCPATH tells the C library where to look for locales, so it must be set before `setlocale`.
    // Only the numeric category is switched. If the locale cannot be built or loaded, the test
    // body is skipped, but TearDown still runs.
    setenv("LOCPATH", assets_.dir().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "comma.UTF-8")) GTEST_SKIP() << "cannot build a comma-decimal locale";
  }
  void TearDown() override {
    // The locale belongs to the whole process, so a comma left in place would reach the tests that
    // run afterwards.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }

  // Only LC_NUMERIC differs from POSIX: U+002C, the comma, separates decimals and U+002E, the full
  // stop, groups thousands.
  static constexpr const char* kDefinition =
      "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\nLC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
      "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\nLC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
      "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n"
      "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  testing::TempAssets assets_;
};

TEST_F(CommaLocale, RealsReadTheSameWhateverTheProcessLocale) {
  // Without this check a locale that loaded but kept the point would let the test pass while
  // proving nothing.
  ASSERT_EQ(std::atof("2.5"), 2.0) << "the locale should read only the whole part";
  const ParticleDescription d =
      parse(ParticlePlist().real("particleLifespan", 2.5).real("startColorRed", 0.75));
  EXPECT_FLOAT_EQ(d.lifespan, 2.5f);
  EXPECT_FLOAT_EQ(d.startColor.r, 0.75f);
  // Reading correctly by switching the process to another locale and leaving it there would fail
  // here.
  EXPECT_EQ(std::atof("2.5"), 2.0) << "the process locale is left as it was";
}

class EmbeddedTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Width and height differ so that swapping them would show, and opaque red reads back exactly
    // because full alpha makes premultiplying harmless.
    assets_.addPicture("dot.png", 6, 4, Color4B(255, 0, 0, 255));
    png_ = testing::readFile(assets_.dir() + "/dot.png");
  }
  testing::TempAssets assets_;
  std::vector<uint8_t> png_;
};

TEST_F(EmbeddedTexture, GzipOrPlainImageDataDecodes) {
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "gzip" : "plain");
    const ParticleDescription d = parse(ParticlePlist().embed(png_, compressed));
    ASSERT_TRUE(d.embeddedTexture);
    EXPECT_EQ(d.embeddedTexture->width(), 6);
    EXPECT_EQ(d.embeddedTexture->height(), 4);
    EXPECT_EQ(d.embeddedTexture->pixel(2, 2), Color4B(255, 0, 0, 255));
  }
}

TEST_F(EmbeddedTexture, BadImageDataWarnsOnceAndLeavesNoTexture) {
  const std::vector<uint8_t> packed = testing::gzip(png_);
  // Half the stream keeps a valid gzip beginning, so the failure comes while inflating rather than
  // on recognising the format.
  const std::vector<uint8_t> truncated(packed.begin(), packed.begin() + long(packed.size() / 2));
  std::vector<uint8_t> notPicture(64, 'x');
  struct Case {
    const char* what;
    std::string data;
  };
  const Case cases[] = {
      {"truncated gzip", testing::base64(truncated)},
      {"not base64", "%%%% not base64 %%%%"},
      {"neither gzip nor PNG", testing::base64(notPicture)},
      {"gzip of something else", testing::base64(testing::gzip(notPicture))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleDescription d;
    // The file name is removed so that the embedded data is the only picture on offer. A bad
    // picture does not invalidate the numbers, hence `valid` stays true.
    const auto warnings = warningsOf(
        [&] { d = parse(ParticlePlist().remove("textureFileName").string("textureImageData", c.data)); });
    EXPECT_TRUE(d.valid);
    EXPECT_FALSE(d.embeddedTexture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("test.plist"), std::string::npos) << warnings[0];
  }
}

TEST_F(EmbeddedTexture, InflatingStopsAtTheSizeLimit) {
  // 20 << 20 is 20 MiB. Zeros compress to a small fraction of that, so it is the inflated size,
  // not the input's, that passes the limit.
  const std::vector<uint8_t> huge(20u << 20, 0);  // past the 16 MiB that any particle picture fits in
  ParticleDescription d;
  const auto warnings = warningsOf([&] {
    d = parse(ParticlePlist()
                  .remove("textureFileName")
                  .string("textureImageData", testing::base64(testing::gzip(huge))));
  });
  EXPECT_FALSE(d.embeddedTexture);
  ASSERT_EQ(warnings.size(), 1u);
  // Zeros are no picture either, so a missing texture alone would not show that inflating stopped
  // early; the wording tells the two failures apart.
  EXPECT_NE(warnings[0].find("limit"), std::string::npos) << warnings[0];
}

TEST(ParticleDescription, MissingOrCorruptFileEmitsNothingWithOneWarningNamingIt) {
  testing::TempAssets assets;
  const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>";
  struct Case {
    const char* name;
    const char* content;  // null: no file
  };
  // These fail at different stages: no file, XML that ends inside an element, bytes that are not
  // XML, well-formed XML whose root is an array instead of a dict, and a file of zero bytes.
  const Case kCases[] = {
      {"absent.plist", nullptr},
      {"truncated.plist", garbage.c_str()},
      {"binary.plist", "\x89PNG\r\n\x1a\n not a plist"},
      {"array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array></plist>"},
      {"empty.plist", ""},
  };
  FileUtils files;
  files.setRoots({assets.dir()});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.content) std::ofstream(assets.dir() + "/" + c.name) << c.content;
    ParticleDescription d;
    const auto warnings = warningsOf([&] { d = ParticleDescription::load(files, c.name); });
    EXPECT_FALSE(d.valid);
    // A caller that ignores `valid` still gets a description with no particles to emit.
    EXPECT_EQ(d.maxParticles, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.name), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace stage
