/*
 * Builds the whole placeholder pack in one call. generate creates the folders, opens a scratch
 * folder, has the sound jobs prepared and runs them on a second thread while the calling thread
 * paints pictures, writes particle files and copies fonts. A failure in one of these steps does
 * not stop the others, so one run shows all their messages. The thread is joined before the result
 * is formed and before the scratch folder goes away.
 */
#include "tools/sprinkle-assets/pack_generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "tools/sprinkle-assets/particle_writer.h"
#include "tools/sprinkle-assets/picture_painter.h"
#include "tools/sprinkle-assets/process_pool.h"
#include "tools/sprinkle-assets/sound_maker.h"

namespace assets {
namespace fs = std::filesystem;
namespace {

// A private scratch folder, removed with everything in it when the generation ends.
class WorkDir {
 public:
  // mkdtemp replaces the X's in place, hence the writable buffer. On failure path_ stays empty,
  // which generate tests for and the destructor respects.
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "sprinkle-assets-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error is dropped on purpose: a destructor must not throw, and a leftover scratch folder
  // does not spoil the pack.
  ~WorkDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<const AssetEntry*> soundsOf(const AssetManifest& manifest) {
  std::vector<const AssetEntry*> sounds = manifest.ofKind(AssetKind::Sound);
  for (const AssetEntry* music : manifest.ofKind(AssetKind::Music)) sounds.push_back(music);
  return sounds;
}

}  // namespace

// Keeps a reference to the manifest, which must outlive the generator.
PackGenerator::PackGenerator(const AssetManifest& manifest, std::string labelFont)
    : manifest_(manifest), labelFont_(std::move(labelFont)) {}

bool PackGenerator::generate(const std::string& packDir) {
  const std::string root = fs::absolute(packDir).lexically_normal().string();
  std::error_code ec;
  std::set<std::string> folders;
  for (const AssetEntry& e : manifest_.entries()) folders.insert(e.folder);
  for (const std::string& folder : folders) {
    // create_directories also returns false when the folder already exists, so only a set error
    // code counts as failure.
    if (!fs::create_directories(fs::path(root) / folder, ec) && ec) {
      std::fprintf(stderr, "sprinkle-assets: cannot create %s/%s: %s\n", root.c_str(), folder.c_str(),
                   ec.message().c_str());
      return false;
    }
  }
  WorkDir work;
  if (work.path().empty()) {
    std::fprintf(stderr, "sprinkle-assets: cannot create a scratch folder\n");
    return false;
  }

  std::vector<Job> jobs;
  bool ok = SoundMaker(work.path()).prepare(soundsOf(manifest_), root, jobs);
  std::vector<std::string> failedSounds;
  // The thread uses jobs and failedSounds by reference, so neither may be touched until join.
  // hardware_concurrency may return 0 when the count is unknown; the maximum with 2 covers that.
  std::thread encoder([&] {
    failedSounds = ProcessPool(static_cast<int>(std::max(2u, std::thread::hardware_concurrency()))).run(jobs);
  });
  // The call stands before `&& ok`, so it runs even after an earlier failure; the other order
  // would skip it.
  ok = writePictures(root) && ok;
  ok = writeParticles(root, work.path()) && ok;
  ok = copyFonts(root) && ok;
  encoder.join();
  return ok && failedSounds.empty();
}

bool PackGenerator::writePictures(const std::string& packDir) {
  PicturePainter painter(labelFont_);
  bool ok = true;
  for (const AssetEntry* entry : manifest_.ofKind(AssetKind::Picture))
    ok = painter.write(*entry, packDir + "/" + entry->relativePath()) && ok;
  return ok;
}

bool PackGenerator::writeParticles(const std::string& packDir, const std::string& workDir) {
  ParticleWriter writer(workDir);
  bool ok = true;
  for (const AssetEntry* entry : manifest_.ofKind(AssetKind::Particles))
    ok = writer.write(*entry, packDir + "/" + entry->relativePath()) && ok;
  return ok;
}

bool PackGenerator::copyFonts(const std::string& packDir) {
  bool ok = true;
  for (const AssetEntry* entry : manifest_.ofKind(AssetKind::Font)) {
    std::error_code ec;
    // For a font the recipe column is the path of the file to copy. Overwriting lets the generator
    // run again over an existing pack.
    fs::copy_file(entry->recipe, packDir + "/" + entry->relativePath(), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
      std::fprintf(stderr, "sprinkle-assets: cannot copy %s for %s: %s\n", entry->recipe.c_str(),
                   entry->name.c_str(), ec.message().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assets
