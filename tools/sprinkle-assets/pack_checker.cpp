#include "tools/sprinkle-assets/pack_checker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/render/png_codec.h"

namespace assets {
namespace fs = std::filesystem;
namespace {

constexpr double kSizeTolerance = 2.0;

// Every regular file in the pack, as "<folder>/<name>", and the names each search folder holds.
struct PackListing {
  std::set<std::string> files;
  std::map<std::string, std::set<std::string>> byFolder;
};

PackListing listPack(const fs::path& root) {
  PackListing listing;
  std::error_code ec;
  for (const fs::directory_entry& top : fs::directory_iterator(root, ec)) {
    std::string topName = top.path().filename().string();
    if (!top.is_directory(ec)) {
      listing.files.insert(topName);
      continue;
    }
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path(), ec)) {
      if (file.is_directory(ec)) continue;
      std::string relative = fs::relative(file.path(), root, ec).generic_string();
      listing.files.insert(relative);
      if (isSearchFolder(topName) && file.path().parent_path() == top.path())
        listing.byFolder[topName].insert(file.path().filename().string());
    }
  }
  return listing;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool sizeFits(int actual, int planned) {
  return actual * kSizeTolerance >= planned && actual <= planned * kSizeTolerance;
}

void checkPicture(const AssetEntry& entry, const fs::path& path, const std::string& shown,
                  CheckReport& report) {
  auto texture = stage::decodePng(readBytes(path));
  if (!texture) {
    report.corrupt.push_back(shown + " is not a readable PNG");
    return;
  }
  if (!sizeFits(texture->width(), entry.width) || !sizeFits(texture->height(), entry.height))
    report.wrongSize.push_back(shown + " is " + std::to_string(texture->width()) + " x " +
                               std::to_string(texture->height()) + ", the layouts expect about " +
                               std::to_string(entry.width) + " x " + std::to_string(entry.height));
}

}  // namespace

CheckReport PackChecker::check(const AssetManifest& manifest, const std::string& packDir) {
  CheckReport report;
  const fs::path root(packDir);
  PackListing listing = listPack(root);
  std::set<std::string> used;
  for (const AssetEntry& entry : manifest.entries()) {
    ++report.checked;
    auto folder = std::find_if(kSearchFolders.begin(), kSearchFolders.end(), [&](std::string_view f) {
      auto it = listing.byFolder.find(std::string(f));
      return it != listing.byFolder.end() && it->second.count(entry.name);
    });
    if (folder == kSearchFolders.end()) {
      report.missing.push_back(entry.name + " (planned in " + entry.folder + ")");
      continue;
    }
    std::string shown = std::string(*folder) + "/" + entry.name;
    used.insert(shown);
    if (entry.kind == AssetKind::Picture) checkPicture(entry, root / shown, shown, report);
  }
  for (const std::string& file : listing.files) {
    if (used.count(file)) continue;
    std::string name = fs::path(file).filename().string();
    const AssetEntry* entry = manifest.find(name);
    bool inSearchFolder = fs::path(file).parent_path().string().find('/') == std::string::npos &&
                          isSearchFolder(fs::path(file).parent_path().string());
    report.extra.push_back(
        entry && inSearchFolder ? file + " (an earlier search folder holds the one the game uses)" : file);
  }
  return report;
}

void PackChecker::print(const CheckReport& report, std::FILE* out) {
  for (const std::string& s : report.missing) std::fprintf(out, "missing: %s\n", s.c_str());
  for (const std::string& s : report.corrupt) std::fprintf(out, "corrupt: %s\n", s.c_str());
  for (const std::string& s : report.wrongSize) std::fprintf(out, "size: %s\n", s.c_str());
  for (const std::string& s : report.extra) std::fprintf(out, "extra: %s\n", s.c_str());
  std::fprintf(out,
               "checked %zu assets: %zu missing, %zu corrupt, %zu of an unexpected size, %zu extra files\n",
               report.checked, report.missing.size(), report.corrupt.size(), report.wrongSize.size(),
               report.extra.size());
}

}  // namespace assets
