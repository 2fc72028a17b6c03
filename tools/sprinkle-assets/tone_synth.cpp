/*
 * Parses a recipe's text into numbers and turns those numbers into 16-bit samples.
 * parseSoundRecipe() checks how many numbers there are and their ranges; ToneSynth::render()
 * indexes them without checking again, so it relies on a recipe that passed the parser. Each
 * generator returns floats at kSampleRate, and render() clamps them, fades both ends and scales
 * the result.
 */
#include "tools/sprinkle-assets/tone_synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace assets {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxSeconds = 10;
// Loudest sample, 70% of the 16-bit range: a clamped 1.0 becomes 22937, so the conversion to
// int16_t cannot overflow.
constexpr float kPeak = 0.7f * 32767;

struct RecipeShape {
  std::string_view word;
  SoundRecipe::Type type;
  size_t minNumbers;
  size_t maxNumbers;
};

// The limits count only the numbers after the word, so notes takes one duration and 1 to 63
// pitches.
constexpr std::array<RecipeShape, 5> kNumericRecipes = {{
    {"tone", SoundRecipe::Type::Tone, 2, 2},
    {"sweep", SoundRecipe::Type::Sweep, 3, 3},
    {"chime", SoundRecipe::Type::Chime, 2, 2},
    {"noise", SoundRecipe::Type::Noise, 2, 3},
    {"notes", SoundRecipe::Type::Notes, 2, 64},
}};

// Rounds to the nearest sample: 0.5 s gives 11025. A duration under half a sample gives 0 and so
// an empty sound.
size_t sampleCount(float seconds) {
  return static_cast<size_t>(std::lround(seconds * ToneSynth::kSampleRate));
}

// A short fade at both ends so no sound starts or stops with a click.
float edgeFade(size_t i, size_t n) {
  // 5 ms, or 110.25 samples. The first sample is scaled by 0 and the last, where n - i is 1, by
  // about 0.009.
  constexpr float kFade = 0.005f * ToneSynth::kSampleRate;
  return std::min({1.0f, i / kFade, (n - i) / kFade});
}

std::vector<float> tone(float hz, float seconds) {
  std::vector<float> out(sampleCount(seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / ToneSynth::kSampleRate;
    float decay = std::exp(-4.0f * t / seconds);
    // The octave adds at most 0.3, so dividing by 1.3 keeps the sum within -1..1. The decay is
    // relative to the length: a note of any duration ends near exp(-4), about 0.018.
    out[i] = decay * (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(2 * kTwoPi * hz * t)) / 1.3f;
  }
  return out;
}

std::vector<float> sweep(float from, float to, float seconds) {
  std::vector<float> out(sampleCount(seconds));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float f = static_cast<float>(i) / out.size();
    // The phase is accumulated because multiplying a changing pitch by the time would bend the
    // glide. The pitch moves by equal ratios, so 200 to 800 Hz passes 400 Hz halfway; this needs a
    // nonzero start, which the parser ensures.
    phase += kTwoPi * from * std::pow(to / from, f) / ToneSynth::kSampleRate;
    out[i] = std::sin(phase) * (1 - 0.6f * f);
  }
  return out;
}

std::vector<float> chime(float hz, float seconds) {
  constexpr std::array<float, 3> kPartials = {1.0f, 2.76f, 5.4f};
  std::vector<float> out(sampleCount(seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / ToneSynth::kSampleRate, v = 0;
    // Higher partials are weaker (1, 1/2, 1/3) and die faster (exponents 3, 6, 9). The weights sum
    // to about 1.83, so any slight excess over 1 after the division is left to the clamp in
    // render().
    for (size_t p = 0; p < kPartials.size(); ++p)
      v += std::sin(kTwoPi * hz * kPartials[p] * t) * std::exp(-(3.0f + 3.0f * p) * t / seconds) / (p + 1);
    out[i] = v / 1.8f;
  }
  return out;
}

std::vector<float> noise(float seconds, float smoothness, float wobbleHz, uint32_t seed) {
  std::vector<float> out(sampleCount(seconds));
  // The xorshift below would stay at 0 forever from a zero state, so the low bit is forced on.
  // Seeds 6 and 7 therefore give the same noise.
  uint32_t state = seed | 1;
  float low = 0, peak = 1e-6f;
  for (size_t i = 0; i < out.size(); ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    float white = state / 2147483648.0f - 1.0f;
    // One-pole low-pass: at smoothness 0 the white noise passes unchanged, and at 1 nothing would
    // get through, which is why the parser demands less than 1.
    low = smoothness * low + (1 - smoothness) * white;
    float t = static_cast<float>(i) / ToneSynth::kSampleRate;
    // The pulse swings the level between 0.1 and 1.0.
    float pulse = wobbleHz > 0 ? 0.55f + 0.45f * std::sin(kTwoPi * wobbleHz * t) : 1.0f;
    out[i] = low * pulse;
    peak = std::max(peak, std::abs(out[i]));
  }
  // Filtering lowers the level, so the sound is rescaled to a peak of 1. The tiny starting peak
  // keeps this from dividing by zero.
  for (float& v : out) v /= peak;
  return out;
}

std::vector<float> notes(float noteSeconds, const std::vector<float>& pitches) {
  std::vector<float> out;
  for (float hz : pitches) {
    std::vector<float> note = tone(hz, noteSeconds);
    // Each note is faded by itself, because render() fades only the two ends of the whole tune and
    // the joins would click.
    for (size_t i = 0; i < note.size(); ++i) note[i] *= edgeFade(i, note.size());
    out.insert(out.end(), note.begin(), note.end());
  }
  return out;
}

}  // namespace

std::optional<SoundRecipe> parseSoundRecipe(std::string_view text, std::string& error) {
  SoundRecipe recipe;
  size_t space = text.find(' ');
  std::string_view word = text.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  if (word == "say") {
    // The words go to the speech program as one argument; one that looked like an option would be
    // taken as one.
    if (rest.empty() || rest[0] == '-') {
      error = "\"say\" needs words that do not start with '-'";
      return std::nullopt;
    }
    recipe.type = SoundRecipe::Type::Say;
    recipe.words = rest;
    return recipe;
  }
  auto shape = std::find_if(kNumericRecipes.begin(), kNumericRecipes.end(),
                            [&](const RecipeShape& s) { return s.word == word; });
  if (shape == kNumericRecipes.end()) {
    error = "unknown sound recipe \"" + std::string(word) + "\"";
    return std::nullopt;
  }
  recipe.type = shape->type;
  std::istringstream in{std::string(rest)};
  for (std::string token; in >> token;) {
    float value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // Noise may be unfiltered and steady (smoothness and wobble 0); every other number is a pitch or a
    // duration.
    bool zeroAllowed = recipe.type == SoundRecipe::Type::Noise && !recipe.numbers.empty();
    // The end check refuses trailing text such as "440Hz"; from_chars also accepts "inf" and
    // "nan", which isfinite() refuses.
    bool parsed = ec == std::errc() && end == token.data() + token.size() && std::isfinite(value);
    if (!parsed || value < 0 || (value == 0 && !zeroAllowed)) {
      error = "\"" + token + "\" is not a positive number";
      return std::nullopt;
    }
    recipe.numbers.push_back(value);
  }
  if (recipe.numbers.size() < shape->minNumbers || recipe.numbers.size() > shape->maxNumbers) {
    error = "\"" + std::string(word) + "\" takes " + std::to_string(shape->minNumbers) +
            (shape->maxNumbers > shape->minNumbers ? " or more" : "") + " numbers";
    return std::nullopt;
  }
  // Must follow the count check, which guarantees the elements read here. The length of "notes
  // 0.25 262 330 392" is 0.25 * 3 = 0.75 s.
  float seconds = recipe.type == SoundRecipe::Type::Notes   ? recipe.numbers[0] * (recipe.numbers.size() - 1)
                  : recipe.type == SoundRecipe::Type::Noise ? recipe.numbers[0]
                                                            : recipe.numbers.back();
  if (seconds > kMaxSeconds) {
    error = "a placeholder sound lasts at most " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
    return std::nullopt;
  }
  if (recipe.type == SoundRecipe::Type::Noise && recipe.numbers[1] >= 1) {
    error = "noise smoothness must be below 1";
    return std::nullopt;
  }
  return recipe;
}

std::vector<int16_t> ToneSynth::render(const SoundRecipe& recipe, uint32_t seed) {
  const std::vector<float>& n = recipe.numbers;
  std::vector<float> wave;
  switch (recipe.type) {
    case SoundRecipe::Type::Say:
      return {};
    case SoundRecipe::Type::Tone:
      wave = tone(n[0], n[1]);
      break;
    case SoundRecipe::Type::Sweep:
      wave = sweep(n[0], n[1], n[2]);
      break;
    case SoundRecipe::Type::Chime:
      wave = chime(n[0], n[1]);
      break;
    case SoundRecipe::Type::Noise:
      // A wobble left out becomes 0, which noise() treats as a steady level.
      wave = noise(n[0], n[1], n.size() > 2 ? n[2] : 0, seed);
      break;
    case SoundRecipe::Type::Notes:
      wave = notes(n[0], std::vector<float>(n.begin() + 1, n.end()));
      break;
  }
  std::vector<int16_t> samples(wave.size());
  for (size_t i = 0; i < wave.size(); ++i)
    samples[i] = static_cast<int16_t>(
        std::lround(std::clamp(wave[i], -1.0f, 1.0f) * edgeFade(i, wave.size()) * kPeak));
  return samples;
}

}  // namespace assets
