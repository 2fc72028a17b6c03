/*
 * Keeps the entries in manifest order and finds names by binary search in a separate list of
 * indices, so that sorting never moves an entry.
 */
#include "tools/sprinkle-assets/asset_manifest.h"

#include <algorithm>

namespace assets {

AssetManifest::AssetManifest(std::vector<AssetEntry> entries) : entries_(std::move(entries)) {
  byName_.resize(entries_.size());
  for (size_t i = 0; i < byName_.size(); ++i) byName_[i] = i;
  std::sort(byName_.begin(), byName_.end(),
            [this](size_t a, size_t b) { return entries_[a].name < entries_[b].name; });
}

const AssetEntry* AssetManifest::find(std::string_view name) const {
  auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                             [this](size_t i, std::string_view n) { return entries_[i].name < n; });
  // lower_bound gives the first name not below the one asked for, which may be a different name,
  // hence the second test. The pointer returned points into entries_.
  if (it == byName_.end() || entries_[*it].name != name) return nullptr;
  return &entries_[*it];
}

std::vector<const AssetEntry*> AssetManifest::ofKind(AssetKind kind) const {
  std::vector<const AssetEntry*> result;
  for (const AssetEntry& e : entries_)
    if (e.kind == kind) result.push_back(&e);
  return result;
}

bool isSearchFolder(std::string_view folder) {
  return std::find(kSearchFolders.begin(), kSearchFolders.end(), folder) != kSearchFolders.end();
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 3 keeps the NUL in the set; without it the literal would end there.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace assets
