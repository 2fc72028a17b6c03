/*
 * Compares a pack folder with the manifest and gathers the findings in one CheckReport. The tree
 * is listed first; then each manifest entry is looked up in that listing, in search folder order,
 * and the file found is loaded with the engine's own decoders. EntryChecker and listPack append to
 * the report directly instead of returning results. Files no entry claimed are reported last,
 * which is why the set of used files must be complete by then.
 */
#include "tools/sprinkle-assets/pack_checker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/platform/file_utils.h"
#include "engine/render/particle_description.h"
#include "engine/render/png_codec.h"
#include "engine/render/text_rasterizer.h"

namespace assets {
namespace fs = std::filesystem;
namespace {

// A factor that applies in both directions, see sizeFits.
constexpr double kSizeTolerance = 2.0;

// Every regular file in the pack, as "<folder>/<name>", and the names each search folder holds.
struct PackListing {
  // Holds files at any depth, while byFolder takes just those lying directly in a search folder. A
  // file in a deeper folder is therefore never matched to an entry, but still shows up as extra.
  std::set<std::string> files;
  std::map<std::string, std::set<std::string>> byFolder;
};

// Names the types that are left once folders and regular files have been dealt with.
const char* typeName(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "of an unknown type";
  }
}

// Lists the pack folder by folder without recursion, following links to folders once each: a link
// back to a folder already listed is a loop. What cannot be listed or is no file gets a line.
PackListing listPack(const fs::path& root, std::vector<std::string>& unreadable) {
  PackListing listing;
  std::set<fs::path> listed;
  // Folders still to visit, each with its path relative to the root, which is empty for the root
  // itself. An explicit stack takes the place of recursion, so depth costs no call stack.
  std::vector<std::pair<fs::path, std::string>> pending{{root, ""}};
  while (!pending.empty()) {
    const auto [dir, relative] = std::move(pending.back());
    pending.pop_back();
    const std::string shownDir = relative.empty() ? dir.string() : relative;
    std::error_code ec;
    // The canonical path has its links resolved, so a folder reached under two names compares
    // equal. A link inside the pack that points to the root resolves to the root's own path, is
    // found in `listed` and is not entered again, which keeps the walk finite.
    const fs::path canonical = fs::canonical(dir, ec);
    if (ec || !listed.insert(canonical).second) {
      unreadable.push_back(shownDir + " leads back to a folder already listed (a loop)");
      continue;
    }
    fs::directory_iterator it(dir, ec);
    if (ec) unreadable.push_back(shownDir + " cannot be listed (" + ec.message() + ")");
    // increment(ec) reports a failed step through ec instead of throwing, and the `!ec` test then
    // ends the walk of this folder; the other pending folders are still visited.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::string shown = relative.empty() ? name : relative + "/" + name;
      std::error_code statusError;
      // status follows links, so a link to a file is listed as a file and a link to a folder is
      // queued like a folder. It has its own error variable because an error in `ec` would end the
      // loop over the whole folder.
      const fs::file_status status = it->status(statusError);
      if (statusError) {
        unreadable.push_back(shown + " cannot be read (" + statusError.message() + ")");
      } else if (fs::is_directory(status)) {
        pending.emplace_back(it->path(), shown);
      } else if (fs::is_regular_file(status)) {
        listing.files.insert(shown);
        if (isSearchFolder(relative)) listing.byFolder[relative].insert(name);
      } else {
        unreadable.push_back(shown + " is " + typeName(status.type()) + ", not a file");
      }
    }
    if (ec) unreadable.push_back(shownDir + " cannot be listed to its end (" + ec.message() + ")");
  }
  return listing;
}

// Both limits are inclusive: a planned 100 accepts 50 to 200. Multiplying instead of dividing
// avoids rounding: for a planned 101, an actual 50 gives 100 and fails, while 51 gives 102 and
// fits.
bool sizeFits(int actual, int planned) {
  return actual * kSizeTolerance >= planned && actual <= planned * kSizeTolerance;
}

// Loads one file as the game would and files what it finds in the report.
class EntryChecker {
 public:
  // One instance serves all entries, so the audio engine is set up once per check. The report is
  // held by reference and must outlive the checker.
  EntryChecker(CheckReport& report, const fs::path& root)
      : report_(report), audio_(files_, stage::SdlAudio::Output::Dummy) {
    files_.setRoots({root.string()});
    files_.addSearchFolders({kSearchFolders.begin(), kSearchFolders.end()});
  }

  void check(const AssetEntry& entry, const fs::path& path, const std::string& shown) {
    switch (entry.kind) {
      case AssetKind::Picture:
        return checkPicture(entry, path, shown);
      case AssetKind::Sound:
      case AssetKind::Music:
        return checkSound(entry.kind == AssetKind::Music, path, shown);
      case AssetKind::Particles:
        return checkDescription(path, shown);
      case AssetKind::Font:
        if (std::string problem = stage::TextRasterizer::fontProblem(path.string()); !problem.empty())
          report_.corrupt.push_back(shown + " " + problem);
        return;
    }
  }

 private:
  // Files the problem itself and returns nothing, so callers can simply return. The size limit
  // belongs to the kind of file, and the problem text is worded to follow the file's name.
  std::optional<std::vector<uint8_t>> read(const fs::path& path, size_t maxBytes, const std::string& shown) {
    std::string problem;
    auto bytes = stage::readFileAtMost(path.string(), maxBytes, &problem);
    if (!bytes) report_.corrupt.push_back(shown + " " + problem);
    return bytes;
  }

  void checkPicture(const AssetEntry& entry, const fs::path& path, const std::string& shown) {
    const auto bytes = read(path, stage::kMaxPngFileBytes, shown);
    if (!bytes) return;
    auto texture = stage::decodePng(*bytes);
    if (!texture) {
      report_.corrupt.push_back(shown + " is not a readable PNG");
      return;
    }
    if (!sizeFits(texture->width(), entry.width) || !sizeFits(texture->height(), entry.height))
      report_.wrongSize.push_back(shown + " is " + std::to_string(texture->width()) + " x " +
                                  std::to_string(texture->height()) + ", the layouts expect about " +
                                  std::to_string(entry.width) + " x " + std::to_string(entry.height));
  }

  // Sounds and music share this path; the flag goes on to the decoder check.
  void checkSound(bool music, const fs::path& path, const std::string& shown) {
    const auto bytes = read(path, stage::kMaxSoundFileBytes, shown);
    if (!bytes) return;
    if (std::string problem = audio_.decodeProblem(*bytes, music); !problem.empty())
      report_.corrupt.push_back(shown + " " + problem);
  }

  void checkDescription(const fs::path& path, const std::string& shown) {
    const auto bytes = read(path, stage::ParticleDescription::kMaxDescriptionBytes, shown);
    if (!bytes) return;
    std::string warning;
    // Each message overwrites the one before it, so the last one is what gets reported. `shown` is
    // passed in as the description's name.
    const auto description = stage::ParticleDescription::parse(
        *bytes, shown, [&](const std::string& message) { warning = message; });
    // print puts its own label before each finding, so the prefix is cut to avoid "warning:
    // warning: ...".
    constexpr std::string_view kPrefix = "warning: ";
    if (warning.starts_with(kPrefix)) warning.erase(0, kPrefix.size());
    if (!description.valid) {
      report_.corrupt.push_back(warning);
      return;
    }
    if (!warning.empty()) report_.warnings.push_back(warning);
    // An embedded picture makes the file name irrelevant, so the search folders are consulted only
    // without one.
    if (!description.embeddedTexture && !description.textureFileName.empty())
      checkTexture(description.textureFileName, shown);
  }

  // A description's picture, found and read as the emitter does.
  void checkTexture(const std::string& name, const std::string& description) {
    const std::string shown = name + " (the texture of " + description + ")";
    std::string problem;
    // Looks the texture up through files_ by name, not through the pack listing, so the engine's
    // own search decides which file is read.
    const auto bytes = files_.readAsset(name, stage::kMaxPngFileBytes, &problem);
    // The exact text from FileUtils tells an absent file from one that cannot be read. If that
    // wording changed, absent textures would be filed as corrupt.
    if (!bytes && problem == "is missing") {
      report_.missing.push_back(shown);
    } else if (!bytes) {
      report_.corrupt.push_back(shown + " " + problem);
    } else if (!stage::decodePng(*bytes)) {
      report_.corrupt.push_back(shown + " is not a readable PNG");
    }
  }

  CheckReport& report_;
  // The pack's search folders, as the game searches them.
  stage::FileUtils files_;
  // Receives files_ in its constructor, so it must stay declared after it: members are built in
  // declaration order.
  stage::SdlAudio audio_;
};

}  // namespace

CheckReport PackChecker::check(const AssetManifest& manifest, const std::string& packDir) {
  CheckReport report;
  const fs::path root(packDir);
  // Unreadable entries go straight into the report, while the listing keeps only regular files.
  PackListing listing = listPack(root, report.unreadable);
  EntryChecker loader(report, root);
  std::set<std::string> used;
  for (const AssetEntry& entry : manifest.entries()) {
    ++report.checked;
    // The folder column of the manifest plays no part in the search: a file planned in one folder
    // but present in an earlier one is checked there. The column appears just in the message for a
    // missing file.
    auto folder = std::find_if(kSearchFolders.begin(), kSearchFolders.end(), [&](std::string_view f) {
      auto it = listing.byFolder.find(std::string(f));
      return it != listing.byFolder.end() && it->second.count(entry.name);
    });
    if (folder == kSearchFolders.end()) {
      report.missing.push_back(entry.name + " (planned in " + entry.folder + ")");
      continue;
    }
    std::string shown = std::string(*folder) + "/" + entry.name;
    // Recorded before loading, so a corrupt or wrongly sized file is not reported as extra too.
    used.insert(shown);
    loader.check(entry, root / shown, shown);
  }
  for (const std::string& file : listing.files) {
    if (used.count(file)) continue;
    std::string name = fs::path(file).filename().string();
    const AssetEntry* entry = manifest.find(name);
    // A parent without a slash that is a search folder means the file could have been picked. If
    // the manifest also knows its name, the search above must have stopped at an earlier folder,
    // so this copy is shadowed; a file two levels down is plain excess.
    bool inSearchFolder = fs::path(file).parent_path().string().find('/') == std::string::npos &&
                          isSearchFolder(fs::path(file).parent_path().string());
    report.extra.push_back(
        entry && inSearchFolder ? file + " (an earlier search folder holds the one the game uses)" : file);
  }
  return report;
}

// Missing and corrupt come first; they are the two groups that make passed() false, while the rest
// are for information.
void PackChecker::print(const CheckReport& report, std::FILE* out) {
  for (const std::string& s : report.missing) std::fprintf(out, "missing: %s\n", s.c_str());
  for (const std::string& s : report.corrupt) std::fprintf(out, "corrupt: %s\n", s.c_str());
  for (const std::string& s : report.unreadable) std::fprintf(out, "unreadable: %s\n", s.c_str());
  for (const std::string& s : report.warnings) std::fprintf(out, "warning: %s\n", s.c_str());
  for (const std::string& s : report.wrongSize) std::fprintf(out, "size: %s\n", s.c_str());
  for (const std::string& s : report.extra) std::fprintf(out, "extra: %s\n", s.c_str());
  std::fprintf(out,
               "checked %zu assets: %zu missing, %zu corrupt, %zu unreadable, %zu with warnings, "
               "%zu of an unexpected size, %zu extra files\n",
               report.checked, report.missing.size(), report.corrupt.size(), report.unreadable.size(),
               report.warnings.size(), report.wrongSize.size(), report.extra.size());
}

}  // namespace assets
