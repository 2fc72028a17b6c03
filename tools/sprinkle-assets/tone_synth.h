#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// A sound to make, read from a manifest recipe:
//   say WORDS            spoken by the speech synthesizer
//   tone HZ SECONDS      a plucked tone
//   sweep HZ HZ SECONDS  a glide from one pitch to another
//   chime HZ SECONDS     a bell with inharmonic partials
//   noise SECONDS SMOOTHNESS [WOBBLE_HZ]  filtered noise (0 hiss .. 0.95 rumble), optionally pulsing
//   notes SECONDS HZ...  a tune of equal notes; it loops cleanly, each note ending in silence
struct SoundRecipe {
  enum class Type { Say, Tone, Sweep, Chime, Noise, Notes };
  Type type = Type::Tone;
  std::string words;           // Say
  std::vector<float> numbers;  // the rest, in the order written
};

// Reads a recipe; nullopt with `error` set when it is malformed.
std::optional<SoundRecipe> parseSoundRecipe(std::string_view text, std::string& error);

// Synthesizes the recipes that are not speech into 16-bit mono samples.
class ToneSynth {
 public:
  static constexpr int kSampleRate = 22050;

  // `seed` makes the noise of each sound its own and the pack repeatable.
  static std::vector<int16_t> render(const SoundRecipe& recipe, uint32_t seed);
};

}  // namespace assets
