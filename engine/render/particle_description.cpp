#include "engine/render/particle_description.h"

#include <locale.h>
#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/embedded_image.h"

namespace stage {
namespace {

using Description = ParticleDescription;

constexpr float kMaxParticleSize = Description::kMaxParticleSize;
constexpr float kMaxMagnitude = Description::kMaxMagnitude;
// A description is one dictionary of numbers and strings. libplist frees nested containers
// recursively, so a file holding far more of them than any real one is refused before it is parsed.
constexpr size_t kMaxContainers = 64;

// A plist key and the number it fills.
struct NumberKey {
  const char* key;
  float& (*field)(Description&);
  float ceiling = kMaxMagnitude;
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
    {"startParticleSize", FIELD(startSize), kMaxParticleSize},
    {"startParticleSizeVariance", FIELD(startSizeVariance), kMaxParticleSize},
    {"finishParticleSize", FIELD(finishSize), kMaxParticleSize},
    {"finishParticleSizeVariance", FIELD(finishSizeVariance), kMaxParticleSize},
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

size_t countOf(std::string_view text, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size()))
    ++count;
  return count;
}

// An upper bound of the containers the XML can hold (an opening tag may also sit inside a comment).
size_t containerCount(const std::vector<uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return countOf(text, "<array") + countOf(text, "<dict");
}

std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// Reads the values of a description's dictionary, noting what is out of range or corrupt so that a
// file gets one warning however many of its values are wrong.
class DictionaryReader {
 public:
  explicit DictionaryReader(plist_t dict) : dict_(dict) {}

  // The string of `key`; empty when absent or not a string. An embedded NUL makes the file corrupt.
  std::string string(const char* key) { return stringOf(plist_dict_get_item(dict_, key), key); }

  // The number of `key` whatever its element: <real>, <integer> (read as unsigned 64-bit), <true/>, or a
  // string.
  std::optional<double> number(const char* key) {
    plist_t node = plist_dict_get_item(dict_, key);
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
        const std::string text = stringOf(node, key);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end == text.data()) return std::nullopt;
        return value;
      }
      default:
        return std::nullopt;
    }
  }

  // The number of `key` brought into [low, high] (not a number counts as 0), noting a value outside.
  std::optional<double> bounded(const char* key, double low, double high) {
    const auto value = number(key);
    if (!value) return std::nullopt;
    if (*value >= low && *value <= high) return value;
    outOfRange_.push_back(std::string(key) + " " + shortNumber(*value) + " (allowed: " + shortNumber(low) +
                          " to " + shortNumber(high) + ")");
    return std::isnan(*value) ? std::clamp(0.0, low, high) : std::clamp(*value, low, high);
  }

  // Notes a value held at a limit that follows from other values.
  void noteHeld(const std::string& what) { outOfRange_.push_back(what); }

  bool corrupt() const { return !corruption_.empty(); }
  // What makes the file unusable, or else what was brought into range; empty when all is well.
  std::string problem() const {
    if (corrupt()) return corruption_;
    if (outOfRange_.empty()) return {};
    std::string text = "has numbers beyond what an effect can use, held at the nearest limit:";
    for (size_t i = 0; i < outOfRange_.size(); ++i) text += (i ? ", " : " ") + outOfRange_[i];
    return text;
  }

 private:
  std::string stringOf(plist_t node, const char* key) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (!text) return {};
    std::string value(text, size_t(length));
    if (value.find('\0') == std::string::npos) return value;
    if (corruption_.empty())
      corruption_ = std::string("is corrupt: the string of ") + key + " holds a NUL byte";
    return {};
  }

  plist_t dict_;
  std::string corruption_;
  std::vector<std::string> outOfRange_;
};

// What a frame must draw at most is the particles alive at once times the area of the largest: few
// large particles or many small ones, never many large ones.
void capCoverage(Description& d, DictionaryReader& dict) {
  const float largest = std::max(std::abs(d.startSize) + std::abs(d.startSizeVariance),
                                 std::abs(d.finishSize) + std::abs(d.finishSizeVariance));
  const double area = double(largest) * largest;
  if (area * d.maxParticles <= Description::kMaxCoverage) return;
  const int allowed = std::max(1, int(Description::kMaxCoverage / area));
  dict.noteHeld("maxParticles " + std::to_string(d.maxParticles) + " of up to " + shortNumber(largest) +
                " units across (allowed: " + std::to_string(allowed) + " of that size)");
  d.maxParticles = allowed;
}

void readBlend(Description& d, DictionaryReader& dict, std::vector<std::string>& problems) {
  // Blend factors are GL enums: 32-bit unsigned.
  constexpr double kMaxFactor = UINT32_MAX;
  if (auto source = dict.bounded("blendFuncSource", 0, kMaxFactor)) d.blendSource = uint32_t(*source);
  if (auto destination = dict.bounded("blendFuncDestination", 0, kMaxFactor))
    d.blendDestination = uint32_t(*destination);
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
  problems.push_back(text);
}

void readTexture(Description& d, DictionaryReader& dict, std::vector<std::string>& problems) {
  d.textureFileName = dict.string("textureFileName");
  const std::string data = dict.string("textureImageData");
  if (!data.empty()) {
    std::string problem;
    d.embeddedTexture = decodeEmbeddedImage(data, problem);
    if (d.embeddedTexture) return;
    if (d.textureFileName.empty()) problems.push_back("has an unreadable texture: " + problem);
    return;
  }
  if (d.textureFileName.empty()) problems.push_back("names no texture");
}

// Parses XML plist bytes into a dictionary; null when they hold none.
PlistPtr parseDictionary(const std::vector<uint8_t>& bytes) {
  plist_t raw = nullptr;
  if (!bytes.empty()) {
    CNumericLocale locale;
    plist_from_xml(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &raw);
  }
  PlistPtr root(raw);
  if (!raw || plist_get_node_type(raw) != PLIST_DICT) return nullptr;
  return root;
}

}  // namespace

void ParticleDescription::printWarning(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

ParticleDescription ParticleDescription::parse(const std::vector<uint8_t>& bytes, const std::string& name,
                                               const Warn& warn) {
  Description d;
  if (bytes.size() > kMaxDescriptionBytes) {
    report(warn, name,
           "is larger than a description may be (" + std::to_string(kMaxDescriptionBytes >> 20) + " MB)");
    return d;
  }
  if (containerCount(bytes) > kMaxContainers) {
    report(warn, name, "nests more arrays and dictionaries than a description holds");
    return d;
  }
  const PlistPtr root = parseDictionary(bytes);
  if (!root) {
    report(warn, name, "is not a readable plist");
    return d;
  }
  DictionaryReader dict(root.get());
  for (const NumberKey& key : kNumberKeys) {
    if (const auto value = dict.bounded(key.key, -key.ceiling, key.ceiling)) key.field(d) = float(*value);
  }
  if (const auto value = dict.bounded("maxParticles", 0, Description::kMaxParticles))
    d.maxParticles = int(*value);
  capCoverage(d, dict);
  if (const auto value = dict.number("emitterType")) d.mode = *value == 1 ? Mode::Radius : Mode::Gravity;
  std::vector<std::string> problems;
  readBlend(d, dict, problems);
  readTexture(d, dict, problems);
  if (dict.corrupt()) {
    report(warn, name, dict.problem());
    return Description{};
  }
  if (const std::string range = dict.problem(); !range.empty()) problems.insert(problems.begin(), range);
  d.valid = true;
  if (!problems.empty()) {
    std::string text = problems[0];
    for (size_t i = 1; i < problems.size(); ++i) text += "; " + problems[i];
    report(warn, name, text);
  }
  return d;
}

ParticleDescription ParticleDescription::load(const FileUtils& files, const std::string& name,
                                              const Warn& warn) {
  std::string problem;
  const auto bytes = files.readAsset(name, kMaxDescriptionBytes, &problem);
  if (!bytes) {
    report(warn, name, problem);
    return {};
  }
  return parse(*bytes, name, warn);
}

}  // namespace stage
