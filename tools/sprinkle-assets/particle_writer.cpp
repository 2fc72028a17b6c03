/*
 * Writes particle descriptions as XML property lists from a fixed table of looks. write finds the
 * look named by the entry's recipe, paints its small texture, passes the PNG through the scratch
 * folder, and packs the bytes as gzip and base64 text. describe then puts the numbers and that
 * text into one dictionary, which is turned into XML and saved. The result carries its own
 * picture, so no texture file has to be placed in the pack.
 */
#include "tools/sprinkle-assets/particle_writer.h"

#include <plist/plist.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/png_codec.h"
#include "tools/sprinkle-assets/byte_encoding.h"
#include "tools/sprinkle-assets/shape_painter.h"

namespace assets {
namespace {

// OpenGL blend factors as particle tools store them.
constexpr int kSrcAlpha = 770, kOne = 1, kOneMinusSrcAlpha = 771;
// Width and height of the painted texture in pixels; the size a particle is drawn at comes from
// the style's startSize and finishSize instead.
constexpr int kTextureSide = 32;

// Channels run from 0 to 1 here, unlike the 0 to 255 of stage::Color4B used for the texture.
struct Rgba {
  float r, g, b, a;
};

// A value and how far each particle may stray from it.
struct Spread {
  // The range reaches `variance` to either side: the burst's lifespan {0.9, 0.3} means 0.6 to 1.2
  // seconds.
  float value, variance;
};

// Serves both as a direction (gravity) and as a spread along each axis (sourceVariance).
struct Pair {
  float x, y;
};

// One look of particles; the names are manifest recipes.
struct ParticleStyle {
  // Compared with the manifest's recipe column and also used as the scratch file name of the
  // texture, so it must be unique and valid as a file name.
  const char* recipe;
  int maxParticles;
  float duration;  // seconds; -1 emits for ever
  Spread lifespan, speed;
  // A variance of 180 covers the full circle, as in "burst"; the spray's {270, 12} is a narrow
  // downward cone from 258 to 282.
  Spread angle;  // degrees, 90 is up
  // Follows the same axes as the angle, so a negative y pulls down: -120 makes the burst fall,
  // while +40 makes the bubbles speed up as they rise.
  Pair gravity;
  Spread startSize, finishSize;
  Pair sourceVariance;
  // The finish alpha is 0 in four of the looks, so their particles fade out instead of vanishing
  // abruptly; the spray ends at 0.1.
  Rgba startColour, startColourVariance, finishColour, finishColourVariance;
  Spread rotationStart, rotationEnd;
  // With kOne as destination, overlapping particles add up and glow ("burst", "field"); with
  // kOneMinusSrcAlpha they cover what lies behind them.
  int blendSource, blendDestination;
  Shape texture;
  stage::Color4B textureColour;
};

// Used for textures whose particles get their hue from the start and finish colours.
constexpr stage::Color4B kWhite{255, 255, 255, 255};
// No variance at all, so every particle of a look ends on exactly the finish colour.
constexpr Rgba kSteady{0, 0, 0, 0};

// The array size must match the number of rows. A size too large would compile but leave an entry
// with a null recipe, which write would then compare with a string. Designated initialisers must
// also keep the member order of ParticleStyle.
constexpr std::array<ParticleStyle, 5> kStyles = {{
    // A short golden burst in every direction that fades as it falls: the completion sparkle.
    {.recipe = "burst",
     .maxParticles = 150,
     .duration = 0.3f,
     .lifespan = {0.9f, 0.3f},
     .speed = {160, 70},
     .angle = {90, 180},
     .gravity = {0, -120},
     .startSize = {28, 10},
     .finishSize = {6, 4},
     .sourceVariance = {10, 10},
     .startColour = {1, 0.9f, 0.4f, 1},
     .startColourVariance = {0, 0.1f, 0.4f, 0},
     .finishColour = {1, 0.5f, 0.8f, 0},
     .finishColourVariance = kSteady,
     .rotationStart = {0, 180},
     .rotationEnd = {360, 180},
     .blendSource = kSrcAlpha,
     .blendDestination = kOne,
     .texture = Shape::Star,
     .textureColour = kWhite},
    // Stars that appear all over the screen for 2.5 s and fall out of it.
    {.recipe = "fall",
     .maxParticles = 120,
     .duration = 2.5f,
     .lifespan = {2.0f, 0.5f},
     .speed = {60, 30},
     .angle = {270, 20},
     .gravity = {0, -250},
     .startSize = {30, 10},
     .finishSize = {20, 6},
     .sourceVariance = {512, 300},
     .startColour = {1, 1, 0.5f, 1},
     .startColourVariance = {0, 0, 0.5f, 0},
     .finishColour = {1, 0.8f, 0.3f, 0},
     .finishColourVariance = kSteady,
     .rotationStart = {0, 180},
     .rotationEnd = {180, 180},
     .blendSource = kSrcAlpha,
     .blendDestination = kOneMinusSrcAlpha,
     .texture = Shape::Star,
     .textureColour = kWhite},
    // A band of slowly twinkling stars that never stops.
    {.recipe = "field",
     .maxParticles = 40,
     .duration = -1,
     .lifespan = {2.5f, 1.0f},
     .speed = {8, 4},
     .angle = {90, 180},
     .gravity = {0, 0},
     .startSize = {22, 10},
     .finishSize = {4, 2},
     .sourceVariance = {480, 160},
     .startColour = {1, 1, 1, 0.9f},
     .startColourVariance = {0, 0, 0.2f, 0.1f},
     .finishColour = {1, 1, 0.6f, 0},
     .finishColourVariance = kSteady,
     .rotationStart = {0, 90},
     .rotationEnd = {0, 90},
     .blendSource = kSrcAlpha,
     .blendDestination = kOne,
     .texture = Shape::Star,
     .textureColour = kWhite},
    // Soap bubbles that rise from the sponge and grow while they fade, for as long as it is held.
    {.recipe = "bubbles",
     .maxParticles = 30,
     .duration = -1,
     .lifespan = {1.2f, 0.4f},
     .speed = {40, 20},
     .angle = {90, 70},
     .gravity = {0, 40},
     .startSize = {18, 8},
     .finishSize = {28, 8},
     .sourceVariance = {30, 20},
     .startColour = {1, 1, 1, 0.8f},
     .startColourVariance = {0, 0.1f, 0, 0.1f},
     .finishColour = {0.8f, 0.9f, 1, 0},
     .finishColourVariance = kSteady,
     .rotationStart = {0, 0},
     .rotationEnd = {0, 0},
     .blendSource = kSrcAlpha,
     .blendDestination = kOneMinusSrcAlpha,
     .texture = Shape::Round,
     .textureColour = {255, 255, 255, 128}},
    // A steady jet of water drops from the shower head.
    {.recipe = "spray",
     .maxParticles = 150,
     .duration = -1,
     .lifespan = {0.4f, 0.1f},
     .speed = {260, 40},
     .angle = {270, 12},
     .gravity = {0, -500},
     .startSize = {10, 4},
     .finishSize = {6, 2},
     .sourceVariance = {6, 6},
     .startColour = {0.7f, 0.85f, 1, 0.9f},
     .startColourVariance = {0, 0, 0, 0.1f},
     .finishColour = {0.6f, 0.8f, 1, 0.1f},
     .finishColourVariance = kSteady,
     .rotationStart = {0, 0},
     .rotationEnd = {0, 0},
     .blendSource = kSrcAlpha,
     .blendDestination = kOneMinusSrcAlpha,
     .texture = Shape::Soft,
     .textureColour = kWhite},
}};

// The dictionary takes ownership of the new node, so freeing the dictionary later frees the values
// too.
void setReal(plist_t dict, const char* key, double value) {
  plist_dict_set_item(dict, key, plist_new_real(value));
}
// The cast would turn a negative number into a huge one, so this is for values from 0 up. The
// endless duration of -1 goes through setReal.
void setInt(plist_t dict, const char* key, int value) {
  plist_dict_set_item(dict, key, plist_new_uint(static_cast<uint64_t>(value)));
}

// Adds the channel to the prefix: "startColor" gives startColorRed, startColorGreen,
// startColorBlue and startColorAlpha.
void setColour(plist_t dict, const std::string& prefix, const Rgba& c) {
  setReal(dict, (prefix + "Red").c_str(), c.r);
  setReal(dict, (prefix + "Green").c_str(), c.g);
  setReal(dict, (prefix + "Blue").c_str(), c.b);
  setReal(dict, (prefix + "Alpha").c_str(), c.a);
}

// Returns a dictionary the caller must free. The keys belong to the file format and are not
// spelled uniformly (radialAcceleration beside radialAccelVariance, gravityx in lower case), so
// they must not be tidied up.
plist_t describe(const ParticleStyle& s, const std::string& textureData) {
  plist_t d = plist_new_dict();
  setInt(d, "maxParticles", s.maxParticles);
  setReal(d, "duration", s.duration);
  setReal(d, "particleLifespan", s.lifespan.value);
  setReal(d, "particleLifespanVariance", s.lifespan.variance);
  setInt(d, "emitterType", 0);  // gravity
  setReal(d, "speed", s.speed.value);
  setReal(d, "speedVariance", s.speed.variance);
  setReal(d, "angle", s.angle.value);
  setReal(d, "angleVariance", s.angle.variance);
  setReal(d, "gravityx", s.gravity.x);
  setReal(d, "gravityy", s.gravity.y);
  // None of the looks pulls particles towards or around the source, so these four are written as
  // zeros.
  setReal(d, "radialAcceleration", 0);
  setReal(d, "radialAccelVariance", 0);
  setReal(d, "tangentialAcceleration", 0);
  setReal(d, "tangentialAccelVariance", 0);
  setReal(d, "startParticleSize", s.startSize.value);
  setReal(d, "startParticleSizeVariance", s.startSize.variance);
  setReal(d, "finishParticleSize", s.finishSize.value);
  setReal(d, "finishParticleSizeVariance", s.finishSize.variance);
  // The source sits at the origin and the variance spreads it: "fall" starts its stars up to 512
  // to either side and 300 up or down.
  setReal(d, "sourcePositionx", 0);
  setReal(d, "sourcePositiony", 0);
  setReal(d, "sourcePositionVariancex", s.sourceVariance.x);
  setReal(d, "sourcePositionVariancey", s.sourceVariance.y);
  setColour(d, "startColor", s.startColour);
  setColour(d, "startColorVariance", s.startColourVariance);
  setColour(d, "finishColor", s.finishColour);
  setColour(d, "finishColorVariance", s.finishColourVariance);
  setReal(d, "rotationStart", s.rotationStart.value);
  setReal(d, "rotationStartVariance", s.rotationStart.variance);
  setReal(d, "rotationEnd", s.rotationEnd.value);
  setReal(d, "rotationEndVariance", s.rotationEnd.variance);
  // The radius and rotatePerSecond keys belong to the radial emitter type, so they stay zero for
  // the gravity type set above.
  setReal(d, "maxRadius", 0);
  setReal(d, "maxRadiusVariance", 0);
  setReal(d, "minRadius", 0);
  setReal(d, "minRadiusVariance", 0);
  setReal(d, "rotatePerSecond", 0);
  setReal(d, "rotatePerSecondVariance", 0);
  setInt(d, "blendFuncSource", s.blendSource);
  setInt(d, "blendFuncDestination", s.blendDestination);
  plist_dict_set_item(d, "textureFileName", plist_new_string(""));
  // Base64 keeps the compressed bytes valid as the text of an XML string.
  plist_dict_set_item(d, "textureImageData", plist_new_string(textureData.c_str()));
  return d;
}

}  // namespace

ParticleWriter::ParticleWriter(std::string workDir) : workDir_(std::move(workDir)) {}

bool ParticleWriter::write(const AssetEntry& entry, const std::string& path) {
  // The recipe must match exactly, including case. `entry.recipe` is a std::string, so the
  // comparison is by text, not by pointer.
  auto style = std::find_if(kStyles.begin(), kStyles.end(),
                            [&](const ParticleStyle& s) { return entry.recipe == s.recipe; });
  if (style == kStyles.end()) {
    // entry.line was stored by the manifest reader, so the message points to the line to correct.
    std::fprintf(stderr, "sprinkle-assets: manifest line %d (%s): unknown particle recipe \"%s\"\n",
                 entry.line, entry.name.c_str(), entry.recipe.c_str());
    return false;
  }
  // writePng writes to a path, so the picture takes a detour through the scratch folder. Two
  // entries with the same recipe reuse the name, which does no harm as each is read back before
  // the next is painted.
  std::string texturePath = workDir_ + "/" + style->recipe + ".png";
  auto texture = ShapePainter::paint(style->texture, kTextureSide, kTextureSide, style->textureColour, 1);
  if (!stage::writePng(*texture, texturePath)) return false;
  std::ifstream png(texturePath, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());

  // Compression has to come first: base64 turns every 3 bytes into 4 characters, so the text grows
  // by a third of whatever it is given.
  plist_t dict = describe(*style, base64(gzipBytes(bytes)));
  char* xml = nullptr;
  uint32_t length = 0;
  // The XML lands in a buffer allocated by libplist, independent of the dictionary. That is why
  // the dictionary can be freed at once, while the buffer lives until it is written and needs
  // plist_to_xml_free.
  plist_to_xml(dict, &xml, &length);
  plist_free(dict);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(xml, length);
  plist_to_xml_free(xml);
  // A file that could not be opened leaves the stream in a failed state and is caught here too.
  // The XML buffer is already released, so both ways out leave nothing behind.
  if (!out) {
    std::fprintf(stderr, "sprinkle-assets: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assets
