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
constexpr int kTextureSide = 32;

struct Rgba {
  float r, g, b, a;
};

// One look of particles; the names are manifest recipes.
struct ParticleStyle {
  const char* recipe;
  int maxParticles;
  float duration;  // seconds; -1 emits for ever
  float lifespan, lifespanVariance;
  float speed, speedVariance;
  float angle, angleVariance;  // degrees, 90 is up
  float gravityX, gravityY;
  float startSize, startSizeVariance, finishSize, finishSizeVariance;
  float sourceVarianceX, sourceVarianceY;
  Rgba startColour, startColourVariance, finishColour, finishColourVariance;
  float rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance;
  int blendSource, blendDestination;
  Shape texture;
  stage::Color4B textureColour;
};

constexpr std::array<ParticleStyle, 5> kStyles = {{
    // A short golden burst in every direction that fades as it falls: the completion sparkle.
    {"burst", 150, 0.3f, 0.9f, 0.3f, 160, 70, 90, 180, 0, -120, 28, 10, 6, 4, 10, 10,
     {1, 0.9f, 0.4f, 1}, {0, 0.1f, 0.4f, 0}, {1, 0.5f, 0.8f, 0}, {0, 0, 0, 0}, 0, 180, 360, 180,
     kSrcAlpha, kOne, Shape::Star, {255, 255, 255, 255}},
    // Stars that appear all over the screen for 2.5 s and fall out of it.
    {"fall", 120, 2.5f, 2.0f, 0.5f, 60, 30, 270, 20, 0, -250, 30, 10, 20, 6, 512, 300,
     {1, 1, 0.5f, 1}, {0, 0, 0.5f, 0}, {1, 0.8f, 0.3f, 0}, {0, 0, 0, 0}, 0, 180, 180, 180,
     kSrcAlpha, kOneMinusSrcAlpha, Shape::Star, {255, 255, 255, 255}},
    // A band of slowly twinkling stars that never stops.
    {"field", 40, -1, 2.5f, 1.0f, 8, 4, 90, 180, 0, 0, 22, 10, 4, 2, 480, 160,
     {1, 1, 1, 0.9f}, {0, 0, 0.2f, 0.1f}, {1, 1, 0.6f, 0}, {0, 0, 0, 0}, 0, 90, 0, 90,
     kSrcAlpha, kOne, Shape::Star, {255, 255, 255, 255}},
    // Soap bubbles that rise from the sponge and grow while they fade, for as long as it is held.
    {"bubbles", 30, -1, 1.2f, 0.4f, 40, 20, 90, 70, 0, 40, 18, 8, 28, 8, 30, 20,
     {1, 1, 1, 0.8f}, {0, 0.1f, 0, 0.1f}, {0.8f, 0.9f, 1, 0}, {0, 0, 0, 0}, 0, 0, 0, 0,
     kSrcAlpha, kOneMinusSrcAlpha, Shape::Round, {255, 255, 255, 128}},
    // A steady jet of water drops from the shower head.
    {"spray", 150, -1, 0.4f, 0.1f, 260, 40, 270, 12, 0, -500, 10, 4, 6, 2, 6, 6,
     {0.7f, 0.85f, 1, 0.9f}, {0, 0, 0, 0.1f}, {0.6f, 0.8f, 1, 0.1f}, {0, 0, 0, 0}, 0, 0, 0, 0,
     kSrcAlpha, kOneMinusSrcAlpha, Shape::Soft, {255, 255, 255, 255}},
}};

void setReal(plist_t dict, const char* key, double value) { plist_dict_set_item(dict, key, plist_new_real(value)); }
void setInt(plist_t dict, const char* key, int value) {
  plist_dict_set_item(dict, key, plist_new_uint(static_cast<uint64_t>(value)));
}

void setColour(plist_t dict, const std::string& prefix, const Rgba& c) {
  setReal(dict, (prefix + "Red").c_str(), c.r);
  setReal(dict, (prefix + "Green").c_str(), c.g);
  setReal(dict, (prefix + "Blue").c_str(), c.b);
  setReal(dict, (prefix + "Alpha").c_str(), c.a);
}

plist_t describe(const ParticleStyle& s, const std::string& textureData) {
  plist_t d = plist_new_dict();
  setInt(d, "maxParticles", s.maxParticles);
  setReal(d, "duration", s.duration);
  setReal(d, "particleLifespan", s.lifespan);
  setReal(d, "particleLifespanVariance", s.lifespanVariance);
  setInt(d, "emitterType", 0);  // gravity
  setReal(d, "speed", s.speed);
  setReal(d, "speedVariance", s.speedVariance);
  setReal(d, "angle", s.angle);
  setReal(d, "angleVariance", s.angleVariance);
  setReal(d, "gravityx", s.gravityX);
  setReal(d, "gravityy", s.gravityY);
  setReal(d, "radialAcceleration", 0);
  setReal(d, "radialAccelVariance", 0);
  setReal(d, "tangentialAcceleration", 0);
  setReal(d, "tangentialAccelVariance", 0);
  setReal(d, "startParticleSize", s.startSize);
  setReal(d, "startParticleSizeVariance", s.startSizeVariance);
  setReal(d, "finishParticleSize", s.finishSize);
  setReal(d, "finishParticleSizeVariance", s.finishSizeVariance);
  setReal(d, "sourcePositionx", 0);
  setReal(d, "sourcePositiony", 0);
  setReal(d, "sourcePositionVariancex", s.sourceVarianceX);
  setReal(d, "sourcePositionVariancey", s.sourceVarianceY);
  setColour(d, "startColor", s.startColour);
  setColour(d, "startColorVariance", s.startColourVariance);
  setColour(d, "finishColor", s.finishColour);
  setColour(d, "finishColorVariance", s.finishColourVariance);
  setReal(d, "rotationStart", s.rotationStart);
  setReal(d, "rotationStartVariance", s.rotationStartVariance);
  setReal(d, "rotationEnd", s.rotationEnd);
  setReal(d, "rotationEndVariance", s.rotationEndVariance);
  setReal(d, "maxRadius", 0);
  setReal(d, "maxRadiusVariance", 0);
  setReal(d, "minRadius", 0);
  setReal(d, "minRadiusVariance", 0);
  setReal(d, "rotatePerSecond", 0);
  setReal(d, "rotatePerSecondVariance", 0);
  setInt(d, "blendFuncSource", s.blendSource);
  setInt(d, "blendFuncDestination", s.blendDestination);
  plist_dict_set_item(d, "textureFileName", plist_new_string(""));
  plist_dict_set_item(d, "textureImageData", plist_new_string(textureData.c_str()));
  return d;
}

}  // namespace

ParticleWriter::ParticleWriter(std::string workDir) : workDir_(std::move(workDir)) {}

bool ParticleWriter::write(const AssetEntry& entry, const std::string& path) {
  auto style = std::find_if(kStyles.begin(), kStyles.end(),
                            [&](const ParticleStyle& s) { return entry.recipe == s.recipe; });
  if (style == kStyles.end()) {
    std::fprintf(stderr, "sprinkle-assets: manifest line %d (%s): unknown particle recipe \"%s\"\n", entry.line,
                 entry.name.c_str(), entry.recipe.c_str());
    return false;
  }
  std::string texturePath = workDir_ + "/" + style->recipe + ".png";
  auto texture = ShapePainter::paint(style->texture, kTextureSide, kTextureSide, style->textureColour, 1);
  if (!stage::writePng(*texture, texturePath)) return false;
  std::ifstream png(texturePath, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());

  plist_t dict = describe(*style, base64(gzipBytes(bytes)));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(dict, &xml, &length);
  plist_free(dict);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(xml, length);
  plist_to_xml_free(xml);
  if (!out) {
    std::fprintf(stderr, "sprinkle-assets: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assets
