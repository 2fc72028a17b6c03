/*
 * Renders synthesized sounds and builds the external command jobs that end in an MP3 for each
 * entry. prepare() writes a synthesized WAV at once, while a spoken one is made only when the
 * job's first step runs, so encoding has to be the last step. A bad entry is skipped and the rest
 * are still prepared.
 */
#include "tools/sprinkle-assets/sound_maker.h"

#include <cstdio>

#include "tools/sprinkle-assets/tone_synth.h"
#include "tools/sprinkle-assets/wav_writer.h"

namespace assets {
namespace {

// 32-bit FNV-1a over the name, so a sound's noise depends on its name and not on its place in the
// manifest.
uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

Command encode(const std::string& wav, const std::string& mp3) {
  return {"lame", "--quiet", "-m", "m", "-b", "64", wav, mp3};
}

Command speak(const std::string& words, const std::string& wav) {
  return {"espeak-ng", "-v", "en-us", "-s", "140", "-w", wav, words};
}

}  // namespace

SoundMaker::SoundMaker(std::string workDir) : workDir_(std::move(workDir)) {}

bool SoundMaker::prepare(const std::vector<const AssetEntry*>& sounds, const std::string& packDir,
                         std::vector<Job>& jobs) {
  bool ok = true;
  int index = 0;
  for (const AssetEntry* entry : sounds) {
    std::string error;
    auto recipe = parseSoundRecipe(entry->recipe, error);
    if (!recipe) {
      std::fprintf(stderr, "sprinkle-assets: manifest line %d (%s): %s\n", entry->line, entry->name.c_str(),
                   error.c_str());
      ok = false;
      continue;
    }
    // The counter advances only for recipes that parsed, and gives each sound of this call its own
    // WAV.
    std::string wav = workDir_ + "/" + std::to_string(index++) + ".wav";
    std::string mp3 = packDir + "/" + entry->relativePath();
    Job job{entry->name, {}};
    if (recipe->type == SoundRecipe::Type::Say) {
      job.steps.push_back(speak(recipe->words, wav));
    } else if (!writeWav(wav, ToneSynth::render(*recipe, seedOf(entry->name)), ToneSynth::kSampleRate)) {
      ok = false;
      continue;
    }
    job.steps.push_back(encode(wav, mp3));
    jobs.push_back(std::move(job));
  }
  return ok;
}

}  // namespace assets
