#include "engine/render/particle_description.h"

#include <locale.h>
#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/embedded_image.h"

namespace stage {
namespace {

using Description = ParticleDescription;

// A plist key and the number it fills.
struct NumberKey {
  const char* key;
  float& (*field)(Description&);
};

#define FIELD(expr) [](Description& d) -> float& { return d.expr; }
constexpr NumberKey kNumberKeys[] = {
    {"duration", FIELD(duration)},
    {"particleLifespan", FIELD(lifespan)},
    {"particleLifespanVariance", FIELD(lifespanVariance)},
    {"angle", FIELD(angle)},
    {"angleVariance", FIELD(angleVariance)},
    {"sourcePositionVariancex", FIELD(sourcePositionVariance.x)},
    {"sourcePositionVariancey", FIELD(sourcePositionVariance.y)},
    {"speed", FIELD(speed)},
    {"speedVariance", FIELD(speedVariance)},
    {"gravityx", FIELD(gravity.x)},
    {"gravityy", FIELD(gravity.y)},
    {"radialAcceleration", FIELD(radialAcceleration)},
    {"radialAccelVariance", FIELD(radialAccelerationVariance)},
    {"tangentialAcceleration", FIELD(tangentialAcceleration)},
    {"tangentialAccelVariance", FIELD(tangentialAccelerationVariance)},
    {"maxRadius", FIELD(maxRadius)},
    {"maxRadiusVariance", FIELD(maxRadiusVariance)},
    {"minRadius", FIELD(minRadius)},
    {"minRadiusVariance", FIELD(minRadiusVariance)},
    {"rotatePerSecond", FIELD(rotatePerSecond)},
    {"rotatePerSecondVariance", FIELD(rotatePerSecondVariance)},
    {"startParticleSize", FIELD(startSize)},
    {"startParticleSizeVariance", FIELD(startSizeVariance)},
    {"finishParticleSize", FIELD(finishSize)},
    {"finishParticleSizeVariance", FIELD(finishSizeVariance)},
    {"rotationStart", FIELD(rotationStart)},
    {"rotationStartVariance", FIELD(rotationStartVariance)},
    {"rotationEnd", FIELD(rotationEnd)},
    {"rotationEndVariance", FIELD(rotationEndVariance)},
    {"startColorRed", FIELD(startColor.r)},
    {"startColorGreen", FIELD(startColor.g)},
    {"startColorBlue", FIELD(startColor.b)},
    {"startColorAlpha", FIELD(startColor.a)},
    {"startColorVarianceRed", FIELD(startColorVariance.r)},
    {"startColorVarianceGreen", FIELD(startColorVariance.g)},
    {"startColorVarianceBlue", FIELD(startColorVariance.b)},
    {"startColorVarianceAlpha", FIELD(startColorVariance.a)},
    {"finishColorRed", FIELD(finishColor.r)},
    {"finishColorGreen", FIELD(finishColor.g)},
    {"finishColorBlue", FIELD(finishColor.b)},
    {"finishColorAlpha", FIELD(finishColor.a)},
    {"finishColorVarianceRed", FIELD(finishColorVariance.r)},
    {"finishColorVarianceGreen", FIELD(finishColorVariance.g)},
    {"finishColorVarianceBlue", FIELD(finishColorVariance.b)},
    {"finishColorVarianceAlpha", FIELD(finishColorVariance.a)},
};
#undef FIELD

constexpr uint32_t kGlZero = 0, kGlOne = 1, kGlSrcAlpha = 0x302, kGlOneMinusSrcAlpha = 0x303,
                   kGlOneMinusSrcColor = 0x301;

struct BlendPair {
  uint32_t source, destination;
  BlendMode mode;
};
constexpr BlendPair kExactBlends[] = {
    {kGlOne, kGlOneMinusSrcAlpha, BlendMode::Normal},
    {kGlSrcAlpha, kGlOneMinusSrcAlpha, BlendMode::Normal},
    {kGlSrcAlpha, kGlOne, BlendMode::Additive},
    {kGlOne, kGlOne, BlendMode::Additive},
};

// Other pairs: those that keep the destination whole (or nearly) brighten like additive blending; the
// rest cover what is below, as normal blending does.
BlendMode nearestBlend(uint32_t destination) {
  return destination == kGlOne || destination == kGlOneMinusSrcColor ? BlendMode::Additive
                                                                     : BlendMode::Normal;
}

// Hands one warning line naming the description to `warn`.
void report(const Description::Warn& warn, const std::string& name, const std::string& problem) {
  warn("warning: particle description \"" + name + "\" " + problem);
}

// libplist reads reals with atof, which follows LC_NUMERIC: parse under the "C" locale on this thread.
class CNumericLocale {
 public:
  CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = nullptr;
};

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

std::string stringValue(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
  char* text = nullptr;
  plist_get_string_val(node, &text);
  std::string value = text ? text : "";
  std::free(text);
  return value;
}

// A number whatever its element: <real>, <integer> (read as unsigned 64-bit), <true/>, or a string.
std::optional<double> numberValue(plist_t node) {
  if (!node) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return value;
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return double(int64_t(value));
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return value ? 1.0 : 0.0;
    }
    case PLIST_STRING: {
      const std::string text = stringValue(node);
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end == text.data()) return std::nullopt;
      return value;
    }
    default:
      return std::nullopt;
  }
}

void readBlend(Description& d, plist_t root, const std::string& name, const Description::Warn& warn) {
  if (auto source = numberValue(plist_dict_get_item(root, "blendFuncSource")))
    d.blendSource = uint32_t(*source);
  if (auto destination = numberValue(plist_dict_get_item(root, "blendFuncDestination"))) {
    d.blendDestination = uint32_t(*destination);
  }
  for (const BlendPair& pair : kExactBlends) {
    if (pair.source == d.blendSource && pair.destination == d.blendDestination) {
      d.blend = pair.mode;
      return;
    }
  }
  d.blend = nearestBlend(d.blendDestination);
  char text[128];
  std::snprintf(text, sizeof text, "blends with (0x%x, 0x%x), which is drawn as %s", d.blendSource,
                d.blendDestination, d.blend == BlendMode::Additive ? "additive" : "normal");
  report(warn, name, text);
}

void readTexture(Description& d, plist_t root, const std::string& name, const Description::Warn& warn) {
  d.textureFileName = stringValue(plist_dict_get_item(root, "textureFileName"));
  const std::string data = stringValue(plist_dict_get_item(root, "textureImageData"));
  if (!data.empty()) {
    std::string problem;
    d.embeddedTexture = decodeEmbeddedImage(data, problem);
    if (d.embeddedTexture) return;
    if (d.textureFileName.empty()) report(warn, name, "has an unreadable texture: " + problem);
    return;
  }
  if (d.textureFileName.empty()) report(warn, name, "names no texture");
}

}  // namespace

void ParticleDescription::printWarning(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

ParticleDescription ParticleDescription::parse(const std::vector<uint8_t>& bytes, const std::string& name,
                                               const Warn& warn) {
  Description d;
  plist_t raw = nullptr;
  if (!bytes.empty()) {
    CNumericLocale locale;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &raw);
  }
  const PlistPtr root(raw);
  if (!raw || plist_get_node_type(raw) != PLIST_DICT) {
    report(warn, name, "is not a readable plist");
    return d;
  }
  d.valid = true;
  for (const NumberKey& key : kNumberKeys) {
    if (const auto value = numberValue(plist_dict_get_item(raw, key.key))) key.field(d) = float(*value);
  }
  if (const auto value = numberValue(plist_dict_get_item(raw, "maxParticles"))) {
    d.maxParticles = std::max(0, int(*value));
  }
  if (const auto value = numberValue(plist_dict_get_item(raw, "emitterType"))) {
    d.mode = *value == 1 ? Mode::Radius : Mode::Gravity;
  }
  readBlend(d, raw, name, warn);
  readTexture(d, raw, name, warn);
  return d;
}

ParticleDescription ParticleDescription::load(const FileUtils& files, const std::string& name,
                                              const Warn& warn) {
  const auto bytes = files.readAsset(name);
  if (!bytes) {
    report(warn, name, "is missing");
    return {};
  }
  return parse(*bytes, name, warn);
}

}  // namespace stage
